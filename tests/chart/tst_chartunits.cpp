/*
 * Checks the arithmetic behind the chart without drawing anything: values to chart units by
 * logarithm, chart units to device positions and back, the clipping of segments to a box, and the
 * conversion of design twips. Most tests are pairs in which the _data method fills a table and the
 * method of the same name runs once per row. Expected values are written as multiples of ln 10 or
 * as decimals worked out separately.
 */
#include "chartunits.h"
#include "testmain.h"

#include <QTest>

#include <cmath>

// The log-log mapping of values and the mapping between client area and chart units.
class TestChartUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offsetsAreTheLogarithms()
    {
        QCOMPARE(ChartUnits::EnergyOffset, -std::log(1.0E-8));
        QCOMPARE(ChartUnits::KermaOffset, -std::log(1.0E-20));
    }

    void energyToX_data()
    {
        QTest::addColumn<double>("mev");
        QTest::addColumn<float>("x");
        const double ln10 = std::log(10.0);
        QTest::newRow("1 MeV is eight decades in") << 1.0 << ChartUnits::toSingle(8 * ln10);
        // QCOMPARE on floats allows a relative error, which shrinks to nothing when zero is
        // expected, so the frame edge has to map to exactly 0.
        QTest::newRow("1.0E-8 MeV is the left frame edge") << 1.0E-8 << 0.0f;
        QTest::newRow("1.0E+2 MeV is the right frame edge") << 1.0E+2 << ChartUnits::toSingle(10 * ln10);
        QTest::newRow("below the range lies left of the frame") << 1.0E-9 << ChartUnits::toSingle(-ln10);
    }
    void energyToX()
    {
        QFETCH(double, mev);
        QFETCH(float, x);
        QCOMPARE(ChartUnits::toSingle(ChartUnits::energyToX(mev)), x);
    }

    void kermaToY_data()
    {
        QTest::addColumn<double>("gym2");
        QTest::addColumn<float>("y");
        const double ln10 = std::log(10.0);
        QTest::newRow("1.0E-15 is five decades up") << 1.0E-15 << ChartUnits::toSingle(5 * ln10);
        QTest::newRow("1.0E-20 is the bottom frame edge") << 1.0E-20 << 0.0f;
        QTest::newRow("1.0E-13 is the top frame edge") << 1.0E-13 << ChartUnits::toSingle(7 * ln10);
    }
    void kermaToY()
    {
        QFETCH(double, gym2);
        QFETCH(float, y);
        QCOMPARE(ChartUnits::toSingle(ChartUnits::kermaToY(gym2)), y);
    }

    void knownValues()
    {
        QVERIFY(std::abs(ChartUnits::energyToX(1.0) - 18.42068) < 5e-6);
        QVERIFY(std::abs(ChartUnits::kermaToY(1.0E-15) - 11.51293) < 5e-6);
    }

    // The logarithm of zero is minus infinity and that of a negative number is not a number;
    // isfinite rejects both, so one test on the result is enough to find a value that cannot be
    // placed.
    void nonPositiveValuesHaveNoPosition()
    {
        QVERIFY(!std::isfinite(ChartUnits::energyToX(0.0)));
        QVERIFY(!std::isfinite(ChartUnits::kermaToY(-1.0E-15)));
    }

    void clientArea_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("device");
        QTest::addColumn<QPointF>("chart");
        // The client area covers 27 units across, from -3.5 to 23.5, and 18 units down, from 16.5
        // to -1.5, so chart y falls as device y grows. The centre is thus -3.5 + 13.5 = 10 and
        // 16.5 - 9 = 7.5 at either size. The 800 by 400 area shows that the axes scale separately.
        for (const QSizeF& area : { QSizeF(605, 605), QSizeF(800, 400) }) {
            const QString size = QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
            QTest::newRow(qPrintable(QStringLiteral("top-left, ") + size))
                << area << QPointF(0, 0) << QPointF(-3.5, 16.5);
            QTest::newRow(qPrintable(QStringLiteral("bottom-right, ") + size))
                << area << QPointF(area.width(), area.height()) << QPointF(23.5, -1.5);
            QTest::newRow(qPrintable(QStringLiteral("centre, ") + size))
                << area << QPointF(area.width() / 2, area.height() / 2) << QPointF(10, 7.5);
        }
    }
    void clientArea()
    {
        QFETCH(QSizeF, area);
        QFETCH(QPointF, device);
        QFETCH(QPointF, chart);
        const QPointF c = ChartUnits::deviceToChart(device, area);
        QVERIFY2(std::abs(c.x() - chart.x()) < 1e-12 && std::abs(c.y() - chart.y()) < 1e-12,
            qPrintable(QStringLiteral("(%1, %2)").arg(c.x()).arg(c.y())));
        const QPointF d = ChartUnits::chartToDevice(chart.x(), chart.y(), area);
        QVERIFY(std::abs(d.x() - device.x()) < 1e-9 && std::abs(d.y() - device.y()) < 1e-9);
    }

    void clipSegment_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QPointF>("clippedA");
        QTest::addColumn<QPointF>("clippedB");
        QTest::newRow("inside stays as it is")
            << QPointF(1, 2) << QPointF(3, 4) << true << QPointF(1, 2) << QPointF(3, 4);
        QTest::newRow("crossing the left edge")
            << QPointF(-20, 5) << QPointF(0, 5) << true << QPointF(-10, 5) << QPointF(0, 5);
        QTest::newRow("crossing two edges")
            << QPointF(-20, -20) << QPointF(20, 20) << true << QPointF(-10, -10) << QPointF(10, 10);
        QTest::newRow("wholly outside") << QPointF(-20, 15) << QPointF(15, 50) << false << QPointF() << QPointF();
        // The line is y = x + 1 and leaves the box at y = 10, where x = 9. In a double, 1.0E22 + 1
        // is just 1.0E22, so the offset of 1 survives at the near end alone and the clipped end
        // has to be worked out from there.
        QTest::newRow("a far-off end keeps the slope")
            << QPointF(0, 1) << QPointF(1.0E22, 1.0E22 + 1) << true << QPointF(0, 1) << QPointF(9, 10);
    }
    void clipSegment()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, visible);
        const QRectF box(-10, -10, 20, 20);
        // Both points are changed in place. For an invisible segment the return value is all that
        // is checked, so the rows give no meaningful end points.
        QCOMPARE(ChartUnits::clipSegment(a, b, box), visible);
        if (!visible)
            return;
        QFETCH(QPointF, clippedA);
        QFETCH(QPointF, clippedB);
        QCOMPARE(a, clippedA);
        QCOMPARE(b, clippedB);
    }

    void designTwips_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // The expected values fit a client area of 9075 twips, which is 605 pixels of 15 twips.
        // For x, 4560 / 9075 * 27 - 3.5 = 10.06694; for y, 16.5 - 193 / 9075 * 18 = 16.11719.
        QTest::newRow("Line1 x, 4560 twips") << ChartUnits::designTwipsToX(4560) << 10.06694;
        QTest::newRow("Line1 top, 193 twips") << ChartUnits::designTwipsToY(193) << 16.11719;
        QTest::newRow("Line1 bottom, 8319 twips") << ChartUnits::designTwipsToY(8319) << -0.00050;
        QTest::newRow("Line2 y, 4200 twips") << ChartUnits::designTwipsToY(4200) << 8.16942;
        QTest::newRow("Line2 left, 1176 twips") << ChartUnits::designTwipsToX(1176) << -0.00116;
        QTest::newRow("Line2 right, 8915 twips") << ChartUnits::designTwipsToX(8915) << 23.02397;
    }
    void designTwips()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // Half a unit of the fifth decimal, the precision to which the expected values are
        // written.
        QVERIFY2(std::abs(value - expected) < 5e-6, qPrintable(QString::number(value, 'f', 6)));
    }
};

FLUVANE_TEST_APPLESS_MAIN(TestChartUnits)
#include "tst_chartunits.moc"
