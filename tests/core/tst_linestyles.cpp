// Line styles and the colours of a figure's curves, and the remembered
// line-style switch: the styles that tell curves apart, the default colour
// order, colour names, and a setting that survives a new settings object.
#include "linestyles.h"
#include "palette.h"
#include "viewersettings.h"
#include "viewstate.h"

#include "testmain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Checks the rules that turn a curve's index or a list of colours into style and colour numbers,
// then the stored switch. Style 0 is solid, and the numbers from 1 up select dash patterns that
// repeat after PatternCount. The slots ending in _data fill the rows that Qt Test hands one by one
// to the slot of the same name. Except for the last test, which writes settings into a temporary
// folder, the tests share no state and can run in any order.
class TestLineStyles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void solidHasNoPatternAndEachPatternDiffers()
    {
        QVERIFY(LineStyles::dashPattern(LineStyles::Solid).isEmpty());
        // A number below zero means solid too; it is not counted back from the last pattern.
        QVERIFY(LineStyles::dashPattern(-3).isEmpty());
        QList<QVector<qreal>> seen;
        for (int style = 1; style <= LineStyles::PatternCount; ++style) {
            const QVector<qreal> pattern = LineStyles::dashPattern(style);
            // A pen takes dash-gap pairs of positive lengths.
            QVERIFY(!pattern.isEmpty());
            QCOMPARE(pattern.size() % 2, 0);
            for (qreal v : pattern)
                QVERIFY(v > 0);
            // Whole vectors are compared, so two patterns with equally many dashes still differ if
            // one length does. On failure the style number is printed.
            QVERIFY2(!seen.contains(pattern), qPrintable(QString::number(style)));
            seen.append(pattern);
        }
        // Then the patterns come round again.
        QCOMPARE(LineStyles::dashPattern(LineStyles::PatternCount + 1), LineStyles::dashPattern(1));
    }

    void viewerStyles()
    {
        for (int i = 0; i < 12; ++i)
            QCOMPARE(LineStyles::viewerStyle(i, false), LineStyles::Solid);
        // With the switch on, the index is itself the style, so the first curve stays solid.
        QCOMPARE(LineStyles::viewerStyle(0, true), LineStyles::Solid);
        QCOMPARE(LineStyles::viewerStyle(1, true), 1);
        QCOMPARE(LineStyles::viewerStyle(7, true), 7);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index"); // -1: not a colour
        QTest::newRow("red") << "red" << int(ColorIndexes::Red);
        QTest::newRow("blue") << "blue" << int(ColorIndexes::Blue);
        QTest::newRow("darkgreen") << "darkgreen" << int(ColorIndexes::DarkGreen);
        QTest::newRow("black") << "black" << int(ColorIndexes::Black);
        // Case and surrounding blanks are ignored, but "green" is no short form of "darkgreen" and
        // digits are not read as an index.
        QTest::newRow("capitals and blanks") << " DarkGreen " << int(ColorIndexes::DarkGreen);
        QTest::newRow("green alone") << "green" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("number") << "12" << -1;
    }
    void colours()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        const std::optional<qint16> found = LineStyles::colourIndexByName(name);
        // For a row with -1 both sides are false, and the optional must not be read.
        QCOMPARE(found.has_value(), index >= 0);
        if (found)
            QCOMPARE(int(*found), index);
    }

    void defaultColoursGoRound()
    {
        const QVector<qint16> expected { ColorIndexes::Red, ColorIndexes::Blue, ColorIndexes::DarkGreen,
            ColorIndexes::Black };
        for (int i = 0; i < 10; ++i)
            QCOMPARE(LineStyles::defaultColourIndex(i), expected[i % 4]);
    }

    void figureStyles_data()
    {
        QTest::addColumn<QVector<qint16>>("colours");
        QTest::addColumn<bool>("eachStyled");
        QTest::addColumn<QVector<int>>("styles");
        const qint16 r = ColorIndexes::Red, b = ColorIndexes::Blue, g = ColorIndexes::DarkGreen,
                     k = ColorIndexes::Black;
        QTest::newRow("four colours") << QVector<qint16> { r, b, g, k } << false << QVector<int> { 0, 0, 0, 0 };
        // A curve's style is the number of earlier curves with its colour: the ninth curve is the
        // third red one, so it gets 2.
        QTest::newRow("the colours again")
            << QVector<qint16> { r, b, g, k, r, b, g, k, r } << false << QVector<int> { 0, 0, 0, 0, 1, 1, 1, 1, 2 };
        QTest::newRow("one colour") << QVector<qint16> { k, k, k } << false << QVector<int> { 0, 1, 2 };
        // Here the position gives the style although no colour repeats.
        QTest::newRow("each styled") << QVector<qint16> { r, b, g } << true << QVector<int> { 0, 1, 2 };
        QTest::newRow("none") << QVector<qint16> {} << false << QVector<int> {};
    }
    void figureStyles()
    {
        QFETCH(QVector<qint16>, colours);
        QFETCH(bool, eachStyled);
        QFETCH(QVector<int>, styles);
        QCOMPARE(LineStyles::figureStyles(colours, eachStyled), styles);
    }

    void lineStyleSettingIsRemembered()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // This must come before the first use of ViewerSettings: the path applies to QSettings
        // objects made afterwards, and the test should not touch the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QVERIFY(!ViewerSettings::distinguishByLineStyle()); // off unless set
        QVERIFY(ViewerSettings::setDistinguishByLineStyle(true));
        QVERIFY(ViewerSettings::distinguishByLineStyle());
        // In the one file, under the organisation's folder.
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("fluvane/fluvane.conf"))));
        // Storing false after true shows that the value is read back, not just the presence of the
        // key.
        QVERIFY(ViewerSettings::setDistinguishByLineStyle(false));
        QVERIFY(!ViewerSettings::distinguishByLineStyle());
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestLineStyles)
#include "tst_linestyles.moc"
