/*
 * Checks the text made from a view state's energy and kerma tables: rows for display in fixed
 * patterns, rows for copying with shortest digits and a tab, and the whole copied table with its
 * title and headings. Most tests fill a state, or take the fixture's loaded one, and compare the
 * returned strings. The table test builds on the others, since it compares its lines with what
 * row() and headings() return. Rows count from 0 while the table slots used here count from 1, so
 * row r reads slot r + 1.
 */
#include "resulttext.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QtTest>

// The data list's rows and the copied table, from a view state alone.
class TestResultText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listRowUsesTheDisplayPatterns_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("kerma");
        QTest::addColumn<QString>("text");
        // The two texts are joined without a separator: the three blanks between them are the ones
        // the kerma pattern starts with.
        QTest::newRow("thermal") << 2.53e-8 << 1.23e-17 << "  2.53E-08   1.23E-17";
        // 19.95 is 1.995E+01 and 3.165 ends in a half at the third decimal, so both go up, to 2.00
        // and 3.17.
        QTest::newRow("rounds half away") << 19.95 << 3.165e-14 << "  2.00E+01   3.17E-14";
        QTest::newRow("exponent zero") << 1.0 << 5.0 << "  1.00E+00   5.00E+00";
    }
    void listRowUsesTheDisplayPatterns()
    {
        QFETCH(double, energy);
        QFETCH(double, kerma);
        QFETCH(QString, text);
        ViewState state;
        // Slot 5 is row 4. Only this slot is filled, so an index off by one would give an empty
        // text.
        state.EnergyTable[5] = energy;
        state.KermaTable[5] = kerma;
        QCOMPARE(ResultText::listRow(state, 4), text);
    }

    void rowsOutsideTheTableHaveNoText_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("before the first") << -1;
        // The last valid row is TablePointCount - 1, so this is the first one past the end.
        QTest::newRow("after the last") << TablePointCount;
        QTest::newRow("far off") << 1000;
    }
    void rowsOutsideTheTableHaveNoText()
    {
        QFETCH(int, row);
        const ViewState state = Fixture::loadedState();
        QCOMPARE(ResultText::listRow(state, row), QString());
        // A copied row outside the table has no text at all, not even the tab that an empty row
        // inside it keeps.
        QCOMPARE(ResultText::row(state, row), QString());
    }

    void emptySlots()
    {
        ViewState state;
        state.KermaTable[1] = 2.0;
        // Shown: nothing, since a row needs both numbers; copied: an empty field.
        QCOMPARE(ResultText::listRow(state, 0), QString());
        // The tab stays when the energy is missing, so the kerma still lands in the second column.
        QCOMPARE(ResultText::row(state, 0), QStringLiteral("\t2"));
        QCOMPARE(ResultText::row(state, 1), QStringLiteral("\t"));
    }

    void numbersHaveTheirShortestDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("three figures") << 2.53e-8 << "2.53e-08";
        QTest::newRow("whole number") << 29.0 << "29";
        QTest::newRow("one figure") << 1e-17 << "1e-17";
        // The sum isn't the double nearest to 0.3, and it takes all 17 digits to read back as the
        // same value.
        QTest::newRow("seventeen figures") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("largest double") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    }
    void numbersHaveTheirShortestDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ResultText::number(value), text);
        // A missing number gives an empty text rather than a zero, which would look like a real
        // value.
        QCOMPARE(ResultText::number(std::nullopt), QString());
    }

    void numbersIgnoreTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma
        // A failing QCOMPARE returns from the function at once. The guard still puts the default
        // locale back, so later tests don't run with the German one.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        ViewState state;
        state.EnergyTable[1] = 0.5;
        state.KermaTable[1] = 1.25e-15;
        QCOMPARE(ResultText::row(state, 0), QStringLiteral("0.5\t1.25e-15"));
        QCOMPARE(ResultText::listRow(state, 0), QStringLiteral("  5.00E-01   1.25E-15"));
    }

    void tableLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("firstLine");
        // rowCount is what the caller asks for, rows is how many come out: a negative count gives
        // 0 and one past the table stops at TablePointCount.
        QTest::addColumn<int>("rows");
        QTest::newRow("whole table") << "Muscle" << TablePointCount << "Muscle" << TablePointCount;
        // Each character is replaced by one blank, so the CR and LF pair leaves two between B and
        // C.
        QTest::newRow("title with tab and line ends") << "A\tB\r\nC" << 3 << "A B  C" << 3;
        QTest::newRow("no rows") << "T" << 0 << "T" << 0;
        QTest::newRow("negative count") << "T" << -5 << "T" << 0;
        QTest::newRow("count past the table") << "T" << TablePointCount + 10 << "T" << TablePointCount;
        // Control characters become blanks: a terminal or a sheet takes none of them as a command.
        QTest::newRow("title with NUL, ESC and DEL")
            << QStringLiteral("A\0B\x1b[31mC\x7f") << 1 << QStringLiteral("A B [31mC ") << 1;
        QTest::newRow("title with C1 controls")
            << QStringLiteral("A\u0085B\u009bC\u0080") << 1 << QStringLiteral("A B C ") << 1;
        QTest::newRow("title with line and paragraph separators")
            << QStringLiteral("A\u2028B\u2029C") << 1 << QStringLiteral("A B C") << 1;
        // A title a sheet would take as a formula is marked as text with an apostrophe.
        QTest::newRow("title starting with =") << "=1+1" << 1 << "'=1+1" << 1;
        QTest::newRow("title starting with +") << "+A1" << 1 << "'+A1" << 1;
        QTest::newRow("title starting with -") << "-2+3" << 1 << "'-2+3" << 1;
        QTest::newRow("title starting with @") << "@SUM(A1:A9)" << 1 << "'@SUM(A1:A9)" << 1;
        // The check looks past leading blanks, but the apostrophe goes in front of them, as the
        // very first character of the line.
        QTest::newRow("formula after blanks") << " \t=HYPERLINK(x)" << 1 << "'  =HYPERLINK(x)" << 1;
        QTest::newRow("formula after a control character") << QStringLiteral("\x1b=x") << 1 << "' =x" << 1;
        // The full-width sign U+FF1D counts as an equals sign too, and stays in the title as it
        // was.
        QTest::newRow("full-width =") << QStringLiteral("\uFF1D1+1") << 1 << QStringLiteral("'\uFF1D1+1") << 1;
        // Only the first character that isn't blank decides, so formula signs further in need no
        // mark.
        QTest::newRow("formula character inside") << "A=B-C" << 1 << "A=B-C" << 1;
        QTest::newRow("empty title") << "" << 1 << "" << 1;
    }
    void tableLines()
    {
        QFETCH(QString, title);
        QFETCH(int, rowCount);
        QFETCH(QString, firstLine);
        QFETCH(int, rows);
        const ViewState state = Fixture::loadedState();
        const QString text = ResultText::table(title, state, rowCount);
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Title, headings, the rows and the empty part: 3 rows split into 6 parts. A line end left
        // in the title would raise the count.
        QCOMPARE(lines.size(), 2 + rows + 1); // the last line end leaves an empty part
        QCOMPARE(lines[0], firstLine);
        QCOMPARE(lines[1], ResultText::headings());
        for (int r = 0; r < rows; ++r)
            QCOMPARE(lines[2 + r], ResultText::row(state, r));
        // Numbers stay numbers: no cell but the title is ever marked.
        for (int r = 2; r < lines.size(); ++r)
            QVERIFY(!lines[r].startsWith(QLatin1Char('\'')));
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestResultText)
#include "tst_resulttext.moc"
