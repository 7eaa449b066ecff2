// The composition dialog's logic without its window: which syntax a text is
// read in, the density's number, what is wrong with each field and where, and
// the file a ready draft gives.
#include "compositiondraft.h"
#include "kermatablefile.h"

#include "testmain.h"

#include <QTest>

// Each _data() slot fills the table for the test slot of the same name, which Qt Test then runs
// once per row. The tests without a table are single scenarios with their own inputs.
class TestCompositionDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void syntaxIsDetected_data();
    void syntaxIsDetected();
    void decimalNumbers_data();
    void decimalNumbers();
    void problemsNameTheirField_data();
    void problemsNameTheirField();
    void readyDraftGivesTheTableFile();
    void undeterminedElementsWarn();
    void roughTablesAreMarked_data();
    void roughTablesAreMarked();
    void givenSyntaxIsKept_data();
    void givenSyntaxIsKept();
    void characterPositionsToIndexes_data();
    void characterPositionsToIndexes();
};

void TestCompositionDraft::initTestCase()
{
    QString error;
    // A QSKIP in initTestCase() skips the whole class, so a build without the elemental table
    // reports a skip with the reason instead of a failure in each test that computes a mixture.
    if (!ElementTable::embeddedShared(&error))
        QSKIP(qPrintable(QStringLiteral("this build has no elemental table: ") + error));
}

void TestCompositionDraft::syntaxIsDetected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fractions");
    QTest::newRow("water") << "H2O" << false;
    QTest::newRow("hydroxyapatite") << "Ca10(PO4)6(OH)2" << false;
    QTest::newRow("blanks around a formula") << "  C5H8O2\n" << false;
    // Together with "H 1" below this fixes the rule for a lone element: without a blank the number
    // is an atom count, with one it is a mass fraction.
    QTest::newRow("single element, count 1") << "H1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("colon pairs") << "H:0.111898,O:0.888102" << true;
    QTest::newRow("blank pairs") << "H 0.101, C 0.776" << true;
    QTest::newRow("one element, whole number") << "H 1" << true;
    QTest::newRow("tab between entries") << "H\t1" << true;
    QTest::newRow("lines") << "H 0.5\nO 0.5" << true;
    // No blank, comma or colon here: the decimal point is enough to make the text fractions, since
    // an atom count has none.
    QTest::newRow("decimal point alone") << "H.5" << true;
}

void TestCompositionDraft::syntaxIsDetected()
{
    QFETCH(QString, text);
    QFETCH(bool, fractions);
    QCOMPARE(detectCompositionSyntax(text) == CompositionSyntax::MassFractions, fractions);
}

void TestCompositionDraft::decimalNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value"); // NaN: refused
    // NaN can mark a refusal because no row expects it as a parsed value; even "inf" is refused.
    const double refused = qQNaN();
    QTest::newRow("1.05") << "1.05" << 1.05;
    QTest::newRow("blanks around") << " 1.2 " << 1.2;
    QTest::newRow("exponent") << "1e-3" << 1e-3;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("plus sign") << "+2" << 2.0;
    // The parser judges only whether the text is a number. That a density must be above zero is
    // checked by the draft, see the rows "density zero" and "density negative".
    QTest::newRow("negative is a number") << "-1" << -1.0;
    // A comma is refused outright, not read as 1 with the rest dropped and not as 105.
    QTest::newRow("decimal comma") << "1,05" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("trailing text") << "1.05 g" << refused;
    QTest::newRow("infinity") << "inf" << refused;
    // The text is well formed, but the largest double is about 1.8e308, so the value would become
    // infinite.
    QTest::newRow("overflow") << "1e999" << refused;
    QTest::newRow("two signs") << "+-1" << refused;
}

void TestCompositionDraft::decimalNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const auto parsed = parseDecimalNumber(text);
    if (qIsNaN(value)) {
        QVERIFY(!parsed);
        // Leaves before the dereference below, which needs a parsed value.
        return;
    }
    QVERIFY(parsed);
    // QCOMPARE compares doubles with a small relative tolerance, so this is not a test of the last
    // bit.
    QCOMPARE(*parsed, value);
}

void TestCompositionDraft::problemsNameTheirField_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("field"); // the one field with a problem
    // Counted from 1 in characters; 0 means that the problem belongs to the text as a whole and
    // not to one place in it.
    QTest::addColumn<int>("position"); // composition only
    QTest::addColumn<QString>("says");
    // Two blanks count as an empty title, because blanks around a title are dropped.
    QTest::newRow("empty title") << "  "
                                 << "1"
                                 << "H2O"
                                 << "title" << 0 << "empty";
    QTest::newRow("title of dots") << ".."
                                   << "1"
                                   << "H2O"
                                   << "title" << 0 << "nothing to name a file";
    QTest::newRow("title with a line end") << "a\nb"
                                           << "1"
                                           << "H2O"
                                           << "title" << 0 << "line end";
    QTest::newRow("density with a comma") << "W"
                                          << "1,0"
                                          << "H2O"
                                          << "density" << 0 << "not a number";
    // "0" parses as a number, so this reaches the second check; the bound itself is refused.
    QTest::newRow("density zero") << "W"
                                  << "0"
                                  << "H2O"
                                  << "density" << 0 << "positive";
    QTest::newRow("density negative") << "W"
                                      << "-1"
                                      << "H2O"
                                      << "density" << 0 << "positive";
    // H is character 1 and 2 is character 2, so the unknown symbol starts at 3.
    QTest::newRow("unknown symbol") << "W"
                                    << "1"
                                    << "H2Xx"
                                    << "composition" << 3 << "Xx";
    // The position is that of the opening bracket, the fifth character after C, a, 1 and 0, not
    // the end of the text where the closing one is missed.
    QTest::newRow("unclosed group") << "W"
                                    << "1"
                                    << "Ca10(PO4"
                                    << "composition" << 5 << "not closed";
    // 0.5 + 0.4 = 0.9, and the message must state that sum. No single entry is at fault, hence
    // position 0.
    QTest::newRow("fractions short of 1") << "W"
                                          << "1"
                                          << "H 0.5, O 0.4"
                                          << "composition" << 0 << "0.9";
    // U is a valid symbol and the formula reads well; it is refused at the later step that looks
    // up the element's factor.
    QTest::newRow("element without factor") << "W"
                                            << "1"
                                            << "UO2"
                                            << "composition" << 1 << "no elemental kerma factor";
    QTest::newRow("empty composition") << "W"
                                       << "1"
                                       << ""
                                       << "composition" << 0 << "";
}

void TestCompositionDraft::problemsNameTheirField()
{
    QFETCH(QString, title);
    QFETCH(QString, density);
    QFETCH(QString, composition);
    QFETCH(QString, field);
    QFETCH(int, position);
    QFETCH(QString, says);
    const CompositionDraft draft = draftComposition(title, density, composition);
    QVERIFY(!draft.ready());
    // A draft with a problem in one field gives no bytes at all, so a partial file cannot be
    // written from it.
    QVERIFY(draft.fileBytes().isEmpty());
    // These three comparisons together require a problem in the named field and none in the other
    // two.
    QCOMPARE(bool(draft.titleProblem), field == QLatin1String("title"));
    QCOMPARE(bool(draft.densityProblem), field == QLatin1String("density"));
    QCOMPARE(bool(draft.compositionProblem), field == QLatin1String("composition"));
    // The last arm dereferences compositionProblem without a test. That holds because the
    // comparisons above have returned already unless exactly one problem is set.
    const QString message = draft.titleProblem ? *draft.titleProblem
        : draft.densityProblem                 ? *draft.densityProblem
                                               : draft.compositionProblem->message();
    QVERIFY2(message.contains(says), qPrintable(message));
    if (draft.compositionProblem)
        QCOMPARE(draft.compositionProblem->position, position);
    // The other fields are still worked out, for the dialog to show.
    if (field != QLatin1String("composition"))
        QVERIFY(draft.mixture);
}

void TestCompositionDraft::readyDraftGivesTheTableFile()
{
    // The blanks around the title and the trailing zero of the density are there to be normalised:
    // the checks below expect "My water" and "1".
    const CompositionDraft draft
        = draftComposition(QStringLiteral(" My water "), QStringLiteral("1.0"), QStringLiteral("H2O"));
    // Has to come before the checks below, which dereference the mixture.
    QVERIFY(draft.ready());
    QCOMPARE(draft.syntax, CompositionSyntax::Formula);
    QCOMPARE(draft.fileTitle, QStringLiteral("My water (computed)"));
    // The file name is built from the title as typed, without the "(computed)" that the title
    // inside the file carries.
    QCOMPARE(draft.fileName, QStringLiteral("My water.csv"));
    // The parentheses keep the macro from taking the comma inside the braces as one between its
    // own arguments.
    QCOMPARE(draft.mixture->symbols, (QStringList { QStringLiteral("H"), QStringLiteral("O") }));
    // Index 0 is H, as in the symbols above: 2 × 1.00794 / 18.01528 = 0.111898. The tolerance
    // leaves room for slightly different atomic masses.
    QVERIFY(qAbs(draft.mixture->fractions.at(0) - 0.111898) < 1e-5);

    // What is written reads back whole as a table file, with its title and density.
    const QByteArray bytes = draft.fileBytes();
    QVERIFY(bytes.startsWith("My water (computed)\r\n1\r\n"));
    const auto read = parseKermaTable(bytes, QStringLiteral("My water.csv"));
    // The get_if test guards std::get, which would throw if the message were evaluated after a
    // successful read.
    QVERIFY2(std::holds_alternative<KermaTable>(read),
        qPrintable(std::get_if<TableReadError>(&read) ? std::get<TableReadError>(read).message() : QString()));
    QCOMPARE(std::get<KermaTable>(read).title, QStringLiteral("My water (computed)"));
    QCOMPARE(std::get<KermaTable>(read).energies.front(), 2.53e-8);

    // The same material as fractions gives the same table.
    const CompositionDraft asFractions
        = draftComposition(QStringLiteral("My water"), QStringLiteral("1"), QStringLiteral("H:0.111898,O:0.888102"));
    QCOMPARE(asFractions.syntax, CompositionSyntax::MassFractions);
    QVERIFY(asFractions.ready());
    // Only the lengths are compared. The fractions typed are rounded to six decimals, so values
    // computed from them may differ slightly from those of the formula.
    QCOMPARE(asFractions.fileBytes().size(), draft.fileBytes().size());
}

void TestCompositionDraft::undeterminedElementsWarn()
{
    // PTFE: fluorine is not determined by the data and carries the kerma.
    const CompositionDraft ptfe
        = draftComposition(QStringLiteral("PTFE"), QStringLiteral("2.2"), QStringLiteral("C2F4"));
    QVERIFY(ptfe.ready());
    bool anyWarning = false;
    for (const BandAccuracy& band : ptfe.mixture->bands) {
        anyWarning = anyWarning || band.warns();
        // Fluorine must be listed in each band, whether or not that band warns: the list names the
        // elements, while warns() depends on their share of the kerma.
        QCOMPARE(band.undetermined, QStringList { QStringLiteral("F") });
    }
    // One warning band is enough; the test does not say which.
    QVERIFY(anyWarning);
    const CompositionDraft water = draftComposition(QStringLiteral("W"), QStringLiteral("1"), QStringLiteral("H2O"));
    for (const BandAccuracy& band : water.mixture->bands)
        QVERIFY(!band.warns());
}

// Rough: undetermined elements carry more than 1 % of the kerma in a band, or a
// band's 1 sd exceeds 10 %. The title written says so.
void TestCompositionDraft::roughTablesAreMarked_data()
{
    QTest::addColumn<QString>("composition");
    // Both flags are expected over all bands of a draft: true if at least one band exceeds the
    // limit. They are separate so that each cause of roughness is seen on its own.
    QTest::addColumn<bool>("undeterminedShare");
    QTest::addColumn<bool>("largeSd");
    // C-552: 46.5 % fluorine, which the data do not determine.
    QTest::newRow("C-552") << "H 0.02468, C 0.501611, O 0.004527, F 0.465209, Si 0.003973" << true << true;
    // Calcite: every element determined, but calcium only at low energies.
    QTest::newRow("calcite") << "CaCO3" << false << true;
    // Graphite: carbon's physics below 10 keV and the tables above state it within 10 %.
    QTest::newRow("graphite") << "C" << false << false;
    QTest::newRow("water") << "H2O" << false << false;
}

void TestCompositionDraft::roughTablesAreMarked()
{
    QFETCH(QString, composition);
    QFETCH(bool, undeterminedShare);
    QFETCH(bool, largeSd);
    const CompositionDraft draft = draftComposition(QStringLiteral("M"), QStringLiteral("1.5"), composition);
    QVERIFY(draft.ready());
    bool anyShare = false;
    bool anySd = false;
    for (const BandAccuracy& band : draft.mixture->bands) {
        anyShare = anyShare || band.warns();
        // The limit is strict: a band at exactly 10 % is not rough.
        anySd = anySd || band.relativeSd > 0.10;
    }
    QCOMPARE(anyShare, undeterminedShare);
    QCOMPARE(anySd, largeSd);
    // Either cause is enough. Calcite has false and true, so it is rough and its title becomes "M
    // (computed, rough)".
    const bool rough = undeterminedShare || largeSd;
    QCOMPARE(draft.mixture->rough(), rough);
    // The explanation and the flag have to agree: there is text exactly when the table is rough.
    QCOMPARE(draft.mixture->roughness().isEmpty(), !rough);
    const QString title = rough ? QStringLiteral("M (computed, rough)") : QStringLiteral("M (computed)");
    QCOMPARE(draft.fileTitle, title);
    QVERIFY(draft.fileBytes().startsWith((title + QStringLiteral("\r\n1.5\r\n")).toUtf8()));
    // The file name stays the same for rough and other tables; only the title inside tells them
    // apart.
    QCOMPARE(draft.fileName, QStringLiteral("M.csv"));
}

// The command line names the syntax; the text is then read in it, whatever it looks like.
void TestCompositionDraft::givenSyntaxIsKept_data()
{
    QTest::addColumn<QString>("composition");
    QTest::addColumn<bool>("fractions");
    // -1 and not 0 stands for ready, since 0 is itself a possible position of a problem.
    QTest::addColumn<int>("position"); // of the problem; -1: ready
    QTest::newRow("fractions as fractions") << "H 0.111898, O 0.888102" << true << -1;
    QTest::newRow("formula as a formula") << "H2O" << false << -1;
    // The blank is character 3. Blanks are dropped around a formula but not accepted inside it.
    QTest::newRow("blank in a formula") << "H2 O" << false << 3;
    // The same text is ready as a formula two rows above. Read as fractions it fails at character
    // 2, right after the symbol H.
    QTest::newRow("formula as fractions") << "H2O" << true << 2;
}

void TestCompositionDraft::givenSyntaxIsKept()
{
    QFETCH(QString, composition);
    QFETCH(bool, fractions);
    QFETCH(int, position);
    const CompositionSyntax syntax = fractions ? CompositionSyntax::MassFractions : CompositionSyntax::Formula;
    // The fourth argument fixes the syntax; the calls without it leave the choice to detection.
    const CompositionDraft draft = draftComposition(QStringLiteral("W"), QStringLiteral("1"), composition, syntax);
    QCOMPARE(draft.syntax, syntax);
    QCOMPARE(draft.ready(), position < 0);
    // Title and density are valid in each row, so a draft that is not ready has its problem in the
    // composition.
    if (position >= 0)
        QCOMPARE(draft.compositionProblem->position, position);
}

void TestCompositionDraft::characterPositionsToIndexes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << "H2O" << 1 << 0;
    QTest::newRow("third") << "H2O" << 3 << 2;
    // A position beyond the text is held at its length, 3, which is still a valid cursor place.
    QTest::newRow("past the end") << "H2O" << 9 << 3;
    // Positions count characters, indexes count UTF-16 units. The first character takes two units,
    // so H is character 2 at index 2; subtracting 1 would land inside the surrogate pair.
    QTest::newRow("after a character outside the BMP") << QStringLiteral("\U0001D400H") << 2 << 2;
    QTest::newRow("no position") << "H2O" << 0 << 0;
}

void TestCompositionDraft::characterPositionsToIndexes()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, index);
    QCOMPARE(int(indexOfCharacterPosition(text, position)), index);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file,
// so its generated code must be compiled here.
FLUVANE_TEST_GUILESS_MAIN(TestCompositionDraft)
#include "tst_compositiondraft.moc"
