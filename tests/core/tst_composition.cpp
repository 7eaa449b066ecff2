// Chemical formulas and lists of mass fractions to compositions: the elements
// in order, their mass fractions, and every refusal with its position.
#include "chemicalformula.h"
#include "massfractions.h"
#include "testmain.h"

#include <QTest>

#include <cmath>

using Fractions = QList<QPair<QString, double>>;

namespace {

// The result is dereferenced without a check, so the symbol must be in the standard table.
double weightOf(const char* symbol) { return *AtomicWeights::standard().weight(QString::fromLatin1(symbol)); }

// Mass fractions from counts, with the table's atomic weights, in the given order.
Fractions fromCounts(const QList<QPair<const char*, double>>& counts)
{
    // The total mass is needed before any share can be worked out. For water, 2 * 1.008 + 15.999 =
    // 18.015, so hydrogen gets 2.016 / 18.015, about 0.1119, and oxygen about 0.8881.
    double total = 0;
    for (const auto& c : counts)
        total += c.second * weightOf(c.first);
    Fractions fractions;
    for (const auto& c : counts)
        fractions.append({ QString::fromLatin1(c.first), c.second * weightOf(c.first) / total });
    return fractions;
}

// Compares symbols first and then values. A failed check returns only from this helper and not
// from the test that called it, so call it as the last step of a test.
void compareFractions(const Composition& composition, const Fractions& expected, double tolerance)
{
    const QList<double> fractions = composition.massFractions();
    QStringList symbols, expectedSymbols;
    for (const CompositionEntry& e : composition.entries)
        symbols << e.symbol;
    for (const auto& e : expected)
        expectedSymbols << e.first;
    // Fixes both the number and the order of the elements, so that index i below means the same
    // element on both sides.
    QCOMPARE(symbols, expectedSymbols);
    // The tolerance is an absolute difference, not one relative to the fraction, so a zero
    // fraction can be compared as well.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(fractions.at(i) - expected.at(i).second) <= tolerance,
            qPrintable(QStringLiteral("%1: %2, expected %3")
                           .arg(expected.at(i).first)
                           .arg(fractions.at(i), 0, 'g', 10)
                           .arg(expected.at(i).second, 0, 'g', 10)));
}

}

// Tests three parsers that work alike: each returns a variant holding either the result or an
// error. For each, one set of rows checks what is accepted, where there is anything to compute,
// and another checks refusals word for word. Accepted compositions all go through
// compareFractions; only its tolerance differs between tests.
class TestComposition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void atomicWeightsCoverTheElements();
    // Qt Test finds the rows of a test by name, so a slot ending in _data must keep the name of
    // its test and be declared as a slot too.
    void atomicWeightTableErrors_data();
    void atomicWeightTableErrors();
    void formula_data();
    void formula();
    void formulaAgainstPublishedFractions_data();
    void formulaAgainstPublishedFractions();
    void formulaRefused_data();
    void formulaRefused();
    void fractions_data();
    void fractions();
    void fractionsRefused_data();
    void fractionsRefused();
};

void TestComposition::atomicWeightsCoverTheElements()
{
    const AtomicWeights& weights = AtomicWeights::standard();
    // With 92 symbols, H first and U last, the table must run through the natural order of the
    // elements up to uranium.
    QCOMPARE(weights.symbols().size(), 92);
    QCOMPARE(weights.symbols().first(), QStringLiteral("H"));
    QCOMPARE(weights.symbols().last(), QStringLiteral("U"));
    // Exact comparison is fine here: the text in the table and the literal should convert to the
    // same double.
    QCOMPARE(*weights.weight(QStringLiteral("H")), 1.008);
    QCOMPARE(*weights.weight(QStringLiteral("O")), 15.999);
    QCOMPARE(*weights.weight(QStringLiteral("Ca")), 40.078);
    // A symbol that is not listed gives an empty result that tests as false, not a weight of 0.
    QVERIFY(!weights.weight(QStringLiteral("Xx")));
}

void TestComposition::atomicWeightTableErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // A row of data in place of the header is refused at once and not read as an element. The t at
    // the start of each message is the source name passed to parse.
    QTest::newRow("no header") << QByteArray("1\tH\t1.008\n")
                               << QStringLiteral("t, line 1: the header must start \"Z<TAB>symbol<TAB>weight\"");
    // The comment line is counted in line numbers though it holds no data: comment 1, header 2,
    // bad row 3.
    QTest::newRow("weight not a number") << QByteArray("# c\nZ\tsymbol\tweight\n1\tH\tx\n")
                                         << QStringLiteral("t, line 3: field 3 is not a positive number");
    // The second entry is reported, not the first, even though both rows are identical.
    QTest::newRow("symbol twice") << QByteArray("Z\tsymbol\tweight\n1\tH\t1\n1\tH\t1\n")
                                  << QStringLiteral("t, line 3: H is listed twice");
    QTest::newRow("not a symbol") << QByteArray("Z\tsymbol\tweight\n1\thh\t1\n")
                                  << QStringLiteral("t, line 2: field 2 is not an element symbol");
    // The header alone is well formed, so there is no line to blame and the message has no line
    // number.
    QTest::newRow("no element") << QByteArray("Z\tsymbol\tweight\n") << QStringLiteral("t: no element listed");
}

void TestComposition::atomicWeightTableErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const auto parsed = AtomicWeights::parse(text, QStringLiteral("t"));
    // Checked before std::get, which would throw on the other alternative and end the test without
    // a clear message.
    QVERIFY(std::holds_alternative<QString>(parsed));
    QCOMPARE(std::get<QString>(parsed), message);
}

void TestComposition::formula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Fractions>("expected");
    QTest::newRow("water") << QStringLiteral("H2O") << fromCounts({ { "H", 2 }, { "O", 1 } });
    QTest::newRow("PMMA monomer") << QStringLiteral("C5H8O2") << fromCounts({ { "C", 5 }, { "H", 8 }, { "O", 2 } });
    // Counts in a group are multiplied and then added up for each element: oxygen is 4 * 6 + 1 * 2
    // = 26. Hydrogen comes last because it first appears in the last group.
    QTest::newRow("hydroxyapatite") << QStringLiteral("Ca10(PO4)6(OH)2")
                                    << fromCounts({ { "Ca", 10 }, { "P", 6 }, { "O", 26 }, { "H", 2 } });
    // Counts multiply through each level: carbon 1 * 2 * 3 = 6, hydrogen 3 * 2 * 3 = 18.
    QTest::newRow("nested parentheses") << QStringLiteral("((CH3)2)3") << fromCounts({ { "C", 6 }, { "H", 18 } });
    QTest::newRow("counts of two and more digits")
        << QStringLiteral("C12H22O11") << fromCounts({ { "C", 12 }, { "H", 22 }, { "O", 11 } });
    // A long count that is still within the limit of 1000000 tested in formulaRefused_data.
    QTest::newRow("count of six digits") << QStringLiteral("C100000H200002")
                                         << fromCounts({ { "C", 100000 }, { "H", 200002 } });
    // Carbon is 1 + 1 and hydrogen 3 + 1. The later atoms are added to the existing entries, so no
    // element is listed twice.
    QTest::newRow("element repeated, order of first appearance")
        << QStringLiteral("CH3COOH") << fromCounts({ { "C", 2 }, { "H", 4 }, { "O", 2 } });
    QTest::newRow("two-letter symbols beside one-letter ones")
        << QStringLiteral("NaCl") << fromCounts({ { "Na", 1 }, { "Cl", 1 } });
    // Letter case alone separates the symbols: a lower-case letter continues a symbol and a
    // capital starts a new one, so Co and C stay two entries.
    QTest::newRow("Co is cobalt, CO is carbon and oxygen")
        << QStringLiteral("CoCO3") << fromCounts({ { "Co", 1 }, { "C", 1 }, { "O", 3 } });
    // A group or symbol with no number after it counts once.
    QTest::newRow("group without a count") << QStringLiteral("(CH2)") << fromCounts({ { "C", 1 }, { "H", 2 } });
    // Blanks and tabs are dropped only at the ends; one inside a formula is refused as a stray
    // character.
    QTest::newRow("blanks around the formula") << QStringLiteral("  H2O\t") << fromCounts({ { "H", 2 }, { "O", 1 } });
    // The weight cancels out, so the fraction is 1 whatever the table says.
    QTest::newRow("one element") << QStringLiteral("U") << fromCounts({ { "U", 1 } });
}

void TestComposition::formula()
{
    QFETCH(QString, formula);
    QFETCH(Fractions, expected);
    const auto parsed = parseChemicalFormula(formula);
    // The message expression can be evaluated even when the check holds, so it must ask which
    // alternative is present before it calls std::get.
    QVERIFY2(std::holds_alternative<Composition>(parsed),
        qPrintable(std::holds_alternative<CompositionError>(parsed) ? std::get<CompositionError>(parsed).message()
                                                                    : QString()));
    // The expected values use the same atomic weights, so only rounding in the arithmetic has to
    // be allowed for.
    compareFractions(std::get<Composition>(parsed), expected, 1e-14);
}

// Against the compositions as a materials database publishes them (other
// atomic weights, rounded to six digits).
void TestComposition::formulaAgainstPublishedFractions_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Fractions>("expected");
    QTest::newRow("water") << QStringLiteral("H2O")
                           << Fractions { { QStringLiteral("H"), 0.111898 }, { QStringLiteral("O"), 0.888102 } };
    QTest::newRow("PMMA") << QStringLiteral("C5H8O2")
                          << Fractions { { QStringLiteral("C"), 0.599840 }, { QStringLiteral("H"), 0.080542 },
                                 { QStringLiteral("O"), 0.319618 } };
    // The count on the group scales both elements alike and cancels out, so 1000 units give the
    // same fractions as one.
    QTest::newRow("polyethylene") << QStringLiteral("(C2H4)1000")
                                  << Fractions { { QStringLiteral("C"), 0.856281 }, { QStringLiteral("H"), 0.143719 } };
    QTest::newRow("polystyrene") << QStringLiteral("C8H8")
                                 << Fractions { { QStringLiteral("C"), 0.922577 }, { QStringLiteral("H"), 0.077423 } };
}

void TestComposition::formulaAgainstPublishedFractions()
{
    QFETCH(QString, formula);
    QFETCH(Fractions, expected);
    const auto parsed = parseChemicalFormula(formula);
    QVERIFY(std::holds_alternative<Composition>(parsed));
    // Wide enough for the different weights: hydrogen in water comes to about 0.111907 here
    // against 0.111898 published, a difference of some 0.000009.
    compareFractions(std::get<Composition>(parsed), expected, 5e-5);
}

void TestComposition::formulaRefused_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    // Positions count from 1 and point at the start of the offending part: H is 1, 2 is 2 and Xx
    // begins at 3.
    QTest::newRow("unknown element") << QStringLiteral("H2Xx")
                                     << QStringLiteral("position 3: unknown element symbol \"Xx\"");
    QTest::newRow("unknown one-letter element")
        << QStringLiteral("QH") << QStringLiteral("position 1: unknown element symbol \"Q\"");
    // A real element, but the table ends at uranium, so it is refused like an invented symbol.
    QTest::newRow("element beyond the table")
        << QStringLiteral("Og") << QStringLiteral("position 1: unknown element symbol \"Og\"");
    QTest::newRow("lower-case start") << QStringLiteral(
        "h2o") << QStringLiteral("position 1: \"h\": element symbols start with a capital letter");
    QTest::newRow("count first") << QStringLiteral("2H2O")
                                 << QStringLiteral("position 1: a count with no element or group before it");
    QTest::newRow("count of 0") << QStringLiteral("H0") << QStringLiteral("position 2: a count of 0");
    // The whole number is judged, so 00 is a count of 0 and not a count starting with 0, as 02 in
    // the next row is.
    QTest::newRow("count of 00 after a group")
        << QStringLiteral("(OH)00") << QStringLiteral("position 5: a count of 0");
    QTest::newRow("count starting with 0")
        << QStringLiteral("CH02") << QStringLiteral("position 3: a count starting with 0: \"02\"");
    // The limit applies to each written count, and the position is that of its first digit.
    QTest::newRow("count too large") << QStringLiteral("H10000001")
                                     << QStringLiteral("position 2: count larger than 1000000");
    // The error is noticed at the end of the text but reported at the bracket that was left open.
    QTest::newRow("unclosed parenthesis")
        << QStringLiteral("Ca10(PO4") << QStringLiteral("position 5: \"(\" is not closed");
    // The closing bracket belongs to the inner group, so the one left open is the outer bracket at
    // position 1.
    QTest::newRow("inner parenthesis unclosed")
        << QStringLiteral("((CH3)2") << QStringLiteral("position 1: \"(\" is not closed");
    QTest::newRow("closing parenthesis without opening")
        << QStringLiteral("H2O)") << QStringLiteral("position 4: \")\" closes no parenthesis");
    QTest::newRow("empty parentheses") << QStringLiteral("H2()O") << QStringLiteral("position 3: empty parentheses");
    QTest::newRow("blank inside") << QStringLiteral("H2 O") << QStringLiteral("position 3: stray character \" \"");
    QTest::newRow("hydrate dot") << QStringLiteral("CuSO4·5H2O") << QStringLiteral("position 6: stray character \"·\"");
    // A control character would be invisible in a message, so its code is shown instead.
    QTest::newRow("control character shown as its code")
        << QStringLiteral("H2\u0007") << QStringLiteral("position 3: stray character \"U+0007\"");
    // This character takes two UTF-16 units. Quoting only the first would put half a surrogate
    // pair into the message.
    QTest::newRow("character outside the BMP quoted whole")
        << QStringLiteral("H\U0001F600") << QStringLiteral("position 2: stray character \"\U0001F600\"");
    QTest::newRow("empty") << QString() << QStringLiteral("the formula is empty");
    QTest::newRow("blanks only") << QStringLiteral(" \t ") << QStringLiteral("the formula is empty");
    // Of the 65 opening brackets the last one, at position 65, goes past the limit of 64. All are
    // closed, so depth is the only error.
    QTest::newRow("nested too deep") << QString(
        QStringLiteral("(").repeated(65) + QStringLiteral("H") + QStringLiteral(")").repeated(65))
                                     << QStringLiteral("position 65: parentheses nested deeper than 64");
    // Each written count is allowed, but 999999 to the power 60 is about 1E360, beyond the largest
    // double of about 1.8E308. The position is that of H, after 60 brackets.
    QTest::newRow("counts multiplying past any number")
        << QString(QStringLiteral("(").repeated(60) + QStringLiteral("H") + QStringLiteral(")999999").repeated(60))
        << QStringLiteral("position 61: the count of H is too large");
    // 999999^51 is a number, but not its mass in uranium.
    QTest::newRow("count whose mass is past any number")
        << QString(QStringLiteral("(").repeated(51) + QStringLiteral("U") + QStringLiteral(")999999").repeated(51))
        << QStringLiteral("position 52: the count of U is too large");
}

void TestComposition::formulaRefused()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    const auto parsed = parseChemicalFormula(formula);
    QVERIFY(std::holds_alternative<CompositionError>(parsed));
    // The text is compared whole, so changing the wording or a position in the parser means
    // changing the row here.
    QCOMPARE(std::get<CompositionError>(parsed).message(), message);
}

void TestComposition::fractions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fractions>("expected");
    // Shared by the rows that write the same list with different separators and number formats;
    // these fractions already sum to 1, so normalising leaves them as they are.
    const Fractions water { { QStringLiteral("H"), 0.111898 }, { QStringLiteral("O"), 0.888102 } };
    QTest::newRow("colons and a comma") << QStringLiteral("H:0.111898,O:0.888102") << water;
    QTest::newRow("blanks and tabs") << QStringLiteral("H 0.111898\tO\t0.888102") << water;
    QTest::newRow("line ends, CR LF") << QStringLiteral("H 0.111898\r\nO 0.888102\r\n") << water;
    // One separator at the end is allowed, while two in a row are refused in
    // fractionsRefused_data.
    QTest::newRow("colon with blanks, trailing comma") << QStringLiteral(" H : 0.111898 , O: 0.888102, ") << water;
    QTest::newRow("semicolons as in a materials list") << QStringLiteral("H:0.111898;O:0.888102") << water;
    QTest::newRow("exponents and a plus sign") << QStringLiteral("H 1.11898e-1, O +8.88102E-01") << water;
    // Comes to 0.999, within the allowance of 0.005, so the list is accepted and each fraction is
    // divided by this sum.
    const double sum = 0.101 + 0.776 + 0.035 + 0.052 + 0.017 + 0.018;
    QTest::newRow("A-150, rounded, normalised")
        << QStringLiteral("H 0.101, C 0.776, N 0.035, O 0.052, F 0.017, Ca 0.018")
        << Fractions { { QStringLiteral("H"), 0.101 / sum }, { QStringLiteral("C"), 0.776 / sum },
               { QStringLiteral("N"), 0.035 / sum }, { QStringLiteral("O"), 0.052 / sum },
               { QStringLiteral("F"), 0.017 / sum }, { QStringLiteral("Ca"), 0.018 / sum } };
    QTest::newRow("sum 1.005 is accepted and normalised") << QStringLiteral(
        "H 0.5 O 0.505") << Fractions { { QStringLiteral("H"), 0.5 / 1.005 }, { QStringLiteral("O"), 0.505 / 1.005 } };
    // 0.5 + 0.495 is a little below 0.995 in binary: within the allowance all the same.
    QTest::newRow("sum 0.995 is accepted and normalised")
        << QStringLiteral("H 0.5, O 0.495")
        << Fractions { { QStringLiteral("H"), 0.5 / (0.5 + 0.495) }, { QStringLiteral("O"), 0.495 / (0.5 + 0.495) } };
    // The element stays in the result with fraction 0, so the symbols still match the list as
    // written.
    QTest::newRow("a zero fraction is kept")
        << QStringLiteral("H 1, O 0") << Fractions { { QStringLiteral("H"), 1.0 }, { QStringLiteral("O"), 0.0 } };
    QTest::newRow("integer and leading-dot numbers")
        << QStringLiteral("H 1, O .0") << Fractions { { QStringLiteral("H"), 1.0 }, { QStringLiteral("O"), 0.0 } };
}

void TestComposition::fractions()
{
    QFETCH(QString, text);
    QFETCH(Fractions, expected);
    const auto parsed = parseMassFractions(text);
    QVERIFY2(std::holds_alternative<Composition>(parsed),
        qPrintable(std::holds_alternative<CompositionError>(parsed) ? std::get<CompositionError>(parsed).message()
                                                                    : QString()));
    // Tighter than for formulas, as there are no weights involved and at most one division by the
    // sum.
    compareFractions(std::get<Composition>(parsed), expected, 1e-15);
}

void TestComposition::fractionsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("sum too small") << QStringLiteral("H 0.1, O 0.8")
                                   << QStringLiteral("the fractions sum to 0.9, not 1 (within 0.005)");
    // Off by 0.0051, just past the allowance of 0.005, where 1.005 is still accepted in
    // fractions_data.
    QTest::newRow("sum just outside") << QStringLiteral("H 0.5, O 0.5051")
                                      << QStringLiteral("the fractions sum to 1.0051, not 1 (within 0.005)");
    // The sum of 100 brings the extra hint about percentages; the sums of 0.9 and 1.0051 above do
    // not.
    QTest::newRow("percentages")
        << QStringLiteral("H 11.1898, O 88.8102")
        << QStringLiteral(
               "the fractions sum to 100, not 1 (within 0.005); they look like percentages: write 0.101, not 10.1");
    // These two sum to 1, so a check of the sum alone would let them through. The position is that
    // of the minus sign.
    QTest::newRow("negative fraction") << QStringLiteral("H 1.1, O -0.1")
                                       << QStringLiteral("position 10: the fraction of O is negative: -0.1");
    // The fractions again sum to 1. The message gives both places, the repeat at 15 and the first
    // entry at 1.
    QTest::newRow("duplicate element") << QStringLiteral("H 0.5, O 0.3, H 0.2")
                                       << QStringLiteral("position 15: H is listed twice (first at position 1)");
    QTest::newRow("unknown element") << QStringLiteral("H 0.5, Xx 0.5")
                                     << QStringLiteral("position 8: unknown element symbol \"Xx\"");
    QTest::newRow("lower-case symbol") << QStringLiteral(
        "h 0.5, o 0.5") << QStringLiteral("position 1: unknown element symbol \"h\" (did you mean \"H\"?)");
    // The word is taken whole as one symbol; it is not split into W and a remainder as a formula
    // would be.
    QTest::newRow("a word") << QStringLiteral("Water 1")
                            << QStringLiteral("position 1: unknown element symbol \"Water\"");
    // The text is 8 characters long, so position 9 is just past its end, where the number should
    // have been.
    QTest::newRow("symbol without fraction at the end")
        << QStringLiteral("H 0.5, O") << QStringLiteral("position 9: O has no fraction");
    QTest::newRow("symbol without fraction before a comma")
        << QStringLiteral("H, O 1") << QStringLiteral("position 2: H has no fraction");
    QTest::newRow("symbol glued to its number") << QStringLiteral(
        "H0.5 O0.5") << QStringLiteral("position 2: H and its fraction need a blank or a colon between them");
    QTest::newRow("number without symbol")
        << QStringLiteral("0.5 H 0.5") << QStringLiteral("position 1: a number with no element symbol before it");
    // The comma ends the entry H 0, which leaves 111898 at position 5 without a symbol. The hint
    // about decimals distinguishes this from the row above.
    QTest::newRow("decimal comma")
        << QStringLiteral("H 0,111898 O 0,888102")
        << QStringLiteral(
               "position 5: a number with no element symbol before it (write decimals with \".\", not \",\")");
    QTest::newRow("position counts characters, not UTF-16 units") << QStringLiteral("\U0001F600")
            + QStringLiteral(" H 1") << QStringLiteral("position 1: stray character \"\U0001F600\"");
    // The position counts characters: H, blank, 1, blank, comma, blank, and then the stray one as
    // the 7th.
    QTest::newRow("position after a character outside the BMP")
        << QStringLiteral("H 1 , \U0001F600") << QStringLiteral("position 7: stray character \"\U0001F600\"");
    QTest::newRow("two commas") << QStringLiteral("H 0.5,, O 0.5")
                                << QStringLiteral("position 7: an empty entry between two separators");
    // The position is that of the x, where the number breaks off, while the message quotes the
    // entire word.
    QTest::newRow("not a number") << QStringLiteral("H 0.5x, O 0.5")
                                  << QStringLiteral("position 6: the fraction of H is not a number: \"0.5x\"");
    QTest::newRow("a lone dot") << QStringLiteral("H ., O 1")
                                << QStringLiteral("position 3: the fraction of H is not a number");
    // Well formed but too large for a double, so it gets a message of its own and is not called a
    // non-number.
    QTest::newRow("out of range") << QStringLiteral("H 1e999")
                                  << QStringLiteral("position 3: the fraction of H is out of range: 1e999");
    QTest::newRow("stray character") << QStringLiteral("H 0.5 / O 0.5")
                                     << QStringLiteral("position 7: stray character \"/\"");
    QTest::newRow("empty") << QString() << QStringLiteral("the list of mass fractions is empty");
    // Separators without any entry count as an empty list, not as an empty entry between two
    // separators.
    QTest::newRow("separators only") << QStringLiteral(" ,\n\t")
                                     << QStringLiteral("the list of mass fractions is empty");
}

void TestComposition::fractionsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto parsed = parseMassFractions(text);
    QVERIFY(std::holds_alternative<CompositionError>(parsed));
    QCOMPARE(std::get<CompositionError>(parsed).message(), message);
}

// Parsing needs no GUI, so the main without one is enough. The moc file comes last because the
// class with Q_OBJECT is defined above in this source file.
FLUVANE_TEST_GUILESS_MAIN(TestComposition)
#include "tst_composition.moc"
