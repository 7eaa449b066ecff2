// The elemental tables compiled into the program are exactly what the parser
// reads from core/mixtures/elements/kerma-elements.tsv and kerma-elements-cov.tsv.
#include "elementtable.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

// Compares the element tables built into the program with the same tables parsed from the source
// tree at run time. Both sides are ElementTable objects, so they are read through the same
// accessors and compared number by number. In a tree without the text files the built-in side must
// report an error, and the test is then skipped.
class TestEmbeddedElements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arraysEqualTheParsedText();
};

void TestEmbeddedElements::arraysEqualTheParsedText()
{
    const QString folder = QStringLiteral(FLUVANE_SOURCE_DIR "/core/mixtures/elements/");
    QFile factors(folder + QStringLiteral("kerma-elements.tsv"));
    QFile covariance(folder + QStringLiteral("kerma-elements-cov.tsv"));
    const auto embedded = ElementTable::embedded();
    if (!factors.exists() || !covariance.exists()) {
        QVERIFY(std::holds_alternative<ElementTableError>(embedded));
        QSKIP("the tree has no elemental tables");
    }
    const auto parsed = ElementTable::read(factors, factors.fileName(), covariance, covariance.fileName());
    // The message is built only if an error is held; std::get on the wrong alternative would
    // throw.
    QVERIFY2(std::holds_alternative<ElementTable>(parsed),
        qPrintable(
            std::get_if<ElementTableError>(&parsed) ? std::get<ElementTableError>(parsed).message() : QString()));
    QVERIFY2(std::holds_alternative<ElementTable>(embedded),
        qPrintable(
            std::get_if<ElementTableError>(&embedded) ? std::get<ElementTableError>(embedded).message() : QString()));
    const ElementTable& text = std::get<ElementTable>(parsed);
    const ElementTable& arrays = std::get<ElementTable>(embedded);
    // Symbols and energies come first because the loops index both tables by the parsed one's
    // sizes. A mismatch here ends the test before that.
    QCOMPARE(arrays.symbols(), text.symbols());
    QCOMPARE(arrays.energies(), text.energies());
    const int n = int(text.symbols().size());
    int differing = 0;
    for (int p = 0; p < text.pointCount(); ++p) {
        for (int a = 0; a < n; ++a) {
            // The comparison is exact, with no tolerance. Differences are counted, so a bad table
            // gives one failure with a total instead of stopping at the first number.
            differing += arrays.factor(a, p) != text.factor(a, p);
            differing += arrays.sd(a, p) != text.sd(a, p);
            for (int b = 0; b < n; ++b)
                differing += arrays.covariance(a, b, p) != text.covariance(a, b, p);
        }
    }
    QCOMPARE(differing, 0);
}

FLUVANE_TEST_GUILESS_MAIN(TestEmbeddedElements)
#include "tst_embeddedelements.moc"
