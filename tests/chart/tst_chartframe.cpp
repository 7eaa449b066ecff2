/*
 * Draws the chart frame and curves on an off-screen canvas and compares single pixels, ink rows
 * and colour counts with places computed from chart units. Each test builds its own ChartCanvas,
 * because the canvas carries font size, line width, current position and display list from one
 * call to the next. The curve tests fill a ViewState with straightTable, hand it to PlotCurve and
 * find the expected pixels through pixelOfValues. DrawChartFrame wipes an earlier curve, so it has
 * to come before PlotCurve.
 */
#include "chartframe.h"
#include "chartpixels.h"
#include "chartunits.h"
#include "palette.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

// The empty chart and the curve, checked on the pixels of the canvas image.
namespace {

// One decade on either axis is this many chart units, about 2.3026. 1.0E-8 MeV lies at x = 0, so
// 1.0E-6 MeV, two decades on, lies at 2 * Ln10 = 4.605.
const double Ln10 = std::log(10.0);

QPoint pixelOfValues(const QImage& image, double mev, double gym2)
{
    return pixelOf(
        image, ChartUnits::toSingle(ChartUnits::energyToX(mev)), ChartUnits::toSingle(ChartUnits::kermaToY(gym2)));
}

// Lowest row of the area holding a dark pixel, -1 if none.
int lowestInkRow(const QImage& image, const QRect& area)
{
    // Clipping keeps pixel() within the image. An area wholly outside gives an empty rectangle,
    // the loops do not run and the result is -1.
    const QRect r = area & image.rect();
    for (int y = r.bottom(); y >= r.top(); --y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

// Highest row of the area holding a dark pixel, -1 if none.
int topInkRow(const QImage& image, const QRect& area)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

// A table whose 117 points run along a straight line in chart units.
ViewState straightTable(double firstMev, double lastMev, double firstGym2, double lastGym2, qint16 color)
{
    ViewState state;
    state.ColorIndex = color;
    for (int i = 1; i <= TablePointCount; ++i) {
        // t runs from 0 in slot 1 to 1 in slot 117. Equal steps of t multiply by equal factors,
        // which are equal distances on a logarithmic axis: from 1.0E-7 to 1.0E+1 MeV, slot 59 has
        // t = 58/116 = 0.5 and holds 1.0E-3. The first values must not be zero, as they are
        // divisors below.
        const double t = (i - 1) / double(TablePointCount - 1);
        state.EnergyTable[size_t(i)] = firstMev * std::pow(lastMev / firstMev, t);
        state.KermaTable[size_t(i)] = firstGym2 * std::pow(lastGym2 / firstGym2, t);
    }
    return state;
}

}

class TestChartFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framePixels_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<quint32>("rgb");
        const double between = std::log(5.5); // midway between the lines of 5 and 6
        QTest::newRow("background between grid lines") << 2 * Ln10 + between << 3 * Ln10 + between << 0xFFFFFFu;
        QTest::newRow("left margin") << -1.7 << 6.0 << 0xFFFFFFu;
        QTest::newRow("grid line of 1.0E-6 MeV") << 2 * Ln10 << 3 * Ln10 + between << 0xB4B4B4u;
        QTest::newRow("grid line of 3.0E-5 MeV") << 3 * Ln10 + std::log(3.0) << 3 * Ln10 + between << 0xB4B4B4u;
        QTest::newRow("grid line of 1.0E-17 Gy m2") << 2 * Ln10 + between << 3 * Ln10 << 0xB4B4B4u;
        QTest::newRow("frame, left edge") << 0.0 << 8.0 << 0x000000u;
        // The frame ends after ten decades of energy, 10 * Ln10 = 23.0259, and seven of kerma, 7 *
        // Ln10 = 16.1181.
        QTest::newRow("frame, right edge") << 23.0259 << 8.0 << 0x000000u;
        QTest::newRow("frame, bottom edge") << 11.0 << 0.0 << 0x000000u;
        QTest::newRow("frame, top edge") << 11.0 << 16.1181 << 0x000000u;
        QTest::newRow("grid stops at the frame") << 2 * Ln10 << 16.35 << 0xFFFFFFu;
    }
    void framePixels()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(quint32, rgb);
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        QCOMPARE(rgbAt(canvas.image(), pixelOf(canvas.image(), x, y)), rgb);
    }

    void frameIsTwoPixelsAndLeavesItsState()
    {
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        const QImage& image = canvas.image();
        const QPoint left = pixelOf(image, 0, 8);
        // A strip of nine pixels centred on the edge. Only pure black counts, so a grey grid line
        // in that row does not disturb the result.
        QCOMPARE(countColor(image, 0x000000, QRect(left.x() - 4, left.y(), 9, 1)), 2);
        // These settings outlive the call, so a second DrawChartFrame starts from 16 pt and not
        // from the size of a new canvas.
        QCOMPARE(canvas.lineWidth(), 2);
        QCOMPARE(canvas.fontSize(), 16.0);
    }

    void axisTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("axis title Energy  MeV") << 11.0 << -0.8;
        QTest::newRow("label 1.0E-8") << -1.0 << -0.1;
        QTest::newRow("label 1.0E+0") << 16.8 << -0.1;
        QTest::newRow("unit Gy m") << -2.8 << 13.1;
        QTest::newRow("label 1.0E-13") << -3.3 << 16.4;
        QTest::newRow("label 1.0E-20") << -3.3 << 0.5;
    }
    void axisTexts()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        const QPoint top = pixelOf(canvas.image(), ChartUnits::toSingle(x), ChartUnits::toSingle(y));
        // The text hangs from its top: ink starts a few rows below it and goes on down.
        const int first = topInkRow(canvas.image(), QRect(top, QSize(40, 26)));
        // A blank area gives -1, which fails the lower bound, so missing text is caught here as
        // well.
        QVERIFY2(first >= top.y() && first <= top.y() + 8, qPrintable(QStringLiteral("%1 %2").arg(first).arg(top.y())));
        QVERIFY(lowestInkRow(canvas.image(), QRect(top, QSize(40, 26))) > top.y() + 12);
    }

    void unitExponentIsRaised()
    {
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        const QImage& image = canvas.image();

        ChartCanvas probe(Client); // where "Gy m" ends at the size it was drawn in
        // After text() the current position stands at the end of the string, where the exponent
        // starts. A separate canvas keeps extra ink off the image under test.
        probe.setCurrentPosition(-2.8f, 13.1f);
        probe.text(QStringLiteral("Gy m"), false);
        const QPoint end = pixelOf(image, probe.currentPosition().x(), 13.1f);
        const int baseline = lowestInkRow(image, QRect(end.x() - 8, end.y(), 6, 30)); // foot of the "m"
        // The twelve columns from the end of the "m" onwards hold the exponent; the strip for the
        // "m" stops short of them.
        const int exponent = lowestInkRow(image, QRect(end.x(), end.y(), 12, 30));
        // A blank strip gives -1, and for the exponent that would otherwise pass the comparison
        // below.
        QVERIFY(baseline > 0 && exponent > 0);
        QVERIFY2(exponent < baseline - 3, qPrintable(QStringLiteral("%1 %2").arg(exponent).arg(baseline)));
    }

    void secondCallRepeatsTheChart()
    {
        ChartCanvas canvas(Client);
        QCOMPARE(canvas.fontSize(), 15.75); // the first call's energy texts use the design size
        DrawChartFrame(canvas);
        const QImage first = canvas.image().copy();
        PlotCurve(canvas, straightTable(1.0E-8, 1.0E+2, 1.0E-19, 1.0E-14, ColorIndexes::Red));
        DrawChartFrame(canvas);
        const QImage& second = canvas.image();
        QCOMPARE(countColor(second, 0xFF0000, second.rect()), 0); // the curve is gone
        // The data area with grid and frame, and the kerma labels above and below
        // the unit "Gy m" (those are at 16 pt both times).
        const QRect frame = QRect(pixelOf(first, 0, 16.1181), pixelOf(first, 23.0259, 0)).adjusted(-3, -3, 3, 3);
        // Ends four columns left of the axis, next to the frame area, which was widened by three.
        // The rows between 13.2 and 12.2 hold the unit and are left out, as are the energy texts
        // below the frame: the first call draws those at 15.75 pt, while the second starts from
        // the 16 pt left behind.
        const QRect upperLabels(QPoint(0, 0), pixelOf(first, 0, 13.2) - QPoint(4, 0));
        const QRect lowerLabels(pixelOf(first, -3.5, 12.2), QPoint(frame.left() - 1, frame.bottom()));
        for (const QRect& area : { frame, upperLabels, lowerLabels })
            QCOMPARE(second.copy(area), first.copy(area));
    }

    void curveLiesOnItsPoints()
    {
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        const ViewState state = straightTable(1.0E-7, 1.0E+1, 1.0E-19, 1.0E-14, ColorIndexes::Blue);
        QVERIFY(PlotCurve(canvas, state));
        const QImage& image = canvas.image();
        for (int i : { 1, 40, 117 })
            QCOMPARE(rgbAt(image, pixelOfValues(image, *state.EnergyTable[size_t(i)], *state.KermaTable[size_t(i)])),
                0x0000FFu);
        const QPointF last(
            ChartUnits::toSingle(ChartUnits::energyToX(1.0E+1)), ChartUnits::toSingle(ChartUnits::kermaToY(1.0E-14)));
        QCOMPARE(canvas.currentPosition(), last);
    }

    void curveIsTwoPixelsWide()
    {
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        // This level curve lies right on the grid line of 1.0E-17 Gy m2, so it also has to cover
        // the grey there.
        QVERIFY(PlotCurve(canvas, straightTable(1.0E-7, 1.0E+1, 1.0E-17, 1.0E-17, ColorIndexes::DarkGreen)));
        const QPoint p = pixelOfValues(canvas.image(), 1.0E-3, 1.0E-17);
        QCOMPARE(countColor(canvas.image(), 0x008000, QRect(p.x(), p.y() - 5, 1, 11)), 2);
    }

    void redrawInAnotherColourCoversTheFirst()
    {
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        ViewState state = straightTable(1.0E-8, 1.0E+2, 1.0E-20, 1.0E-13, ColorIndexes::Red);
        // The straight table holds about 1.2E-3 MeV in slot 60; 3.0E-2 sends the curve to the
        // right and back again.
        state.EnergyTable[60] = 3.0E-2; // a kink, so the curve is not just one line
        QVERIFY(PlotCurve(canvas, state));
        const int red = countColor(canvas.image(), 0xFF0000, canvas.image().rect());
        QVERIFY(red > 1000);
        state.ColorIndex = ColorIndexes::Blue;
        QVERIFY(PlotCurve(canvas, state));
        QCOMPARE(countColor(canvas.image(), 0xFF0000, canvas.image().rect()), 0);
        // No red left means that blue covers the whole first curve, and the equal count means that
        // it covers nothing more.
        QCOMPARE(countColor(canvas.image(), 0x0000FF, canvas.image().rect()), red);
    }

    void tableInSlotOrderUnclipped_data()
    {
        QTest::addColumn<double>("mev");
        QTest::addColumn<double>("gym2");
        QTest::newRow("corner of the frame, 1.0E-8 MeV and 1.0E-20 Gy m2") << 1.0E-8 << 1.0E-20;
        // 150 MeV is at x = 23.43, past the frame's 23.0259, and 1.3E-13 Gy m2 is at y = 16.38,
        // past 16.1181. Both still lie on the canvas, so their pixels can be read.
        QTest::newRow("right of the frame, 150 MeV") << 150.0 << 1.0E-16;
        QTest::newRow("above the frame, 1.3E-13 Gy m2") << 1.0E-3 << 1.3E-13;
    }
    void tableInSlotOrderUnclipped()
    {
        QFETCH(double, mev);
        QFETCH(double, gym2);
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        // Descending energies: drawn as they stand, the last slot is the left end.
        ViewState state = straightTable(1.0E+1, 1.0E-6, 1.0E-15, 1.0E-18, ColorIndexes::Red);
        state.EnergyTable[117] = mev;
        state.KermaTable[117] = gym2;
        QVERIFY(PlotCurve(canvas, state));
        const QImage& image = canvas.image();
        QCOMPARE(rgbAt(image, pixelOfValues(image, mev, gym2)), 0xFF0000u);
        QCOMPARE(rgbAt(image, pixelOfValues(image, 1.0E+1, 1.0E-15)), 0xFF0000u);
        // From 1.0E+1 down to 1.0E-2 MeV is 3 of the 7 decades, so kerma has fallen by 3/7 of its
        // 3 decades, to about 10^-16.29. That is 49.7 steps from slot 1, between slots 50 and 51.
        QCOMPARE(
            rgbAt(image, pixelOfValues(image, 1.0E-2, std::pow(10.0, -15 - 3.0 * 3 / 7))), 0xFF0000u); // between slots
    }

    void unplottableTableIsRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("energy");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty energy in slot 1") << 1 << true << 0.0 << true;
        QTest::newRow("empty kerma in slot 117") << 117 << false << 0.0 << true;
        QTest::newRow("zero energy in slot 50") << 50 << true << 0.0 << false;
        // A bad value in the last slot shows that the whole table is checked before the first
        // segment is drawn.
        QTest::newRow("negative kerma in slot 117") << 117 << false << -1.0E-15 << false;
        QTest::newRow("infinite energy") << 30 << true << double(INFINITY) << false;
        QTest::newRow("kerma not a number") << 2 << false << double(NAN) << false;
    }
    void unplottableTableIsRefused()
    {
        QFETCH(int, slot);
        QFETCH(bool, energy);
        QFETCH(double, value);
        QFETCH(bool, empty);
        ChartCanvas canvas(Client);
        DrawChartFrame(canvas);
        ViewState state = straightTable(1.0E-7, 1.0E+1, 1.0E-19, 1.0E-14, ColorIndexes::Red);
        Table& table = energy ? state.EnergyTable : state.KermaTable;
        table[size_t(slot)] = empty ? TableSlot() : TableSlot(value);
        // Taken after the frame is drawn, so the comparisons below see only what PlotCurve does.
        const QPointF position = canvas.currentPosition();
        const int entries = canvas.displayListSize();
        QSignalSpy spy(&canvas, &ChartCanvas::changed);
        QVERIFY(!PlotCurve(canvas, state));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(canvas.displayListSize(), entries);
        QCOMPARE(canvas.currentPosition(), position);
        QCOMPARE(countColor(canvas.image(), 0xFF0000, canvas.image().rect()), 0);
    }

    // Slot 0 lies before the first plotted point. An empty energy or a negative kerma is refused
    // in the plotted slots, yet here the curve is accepted.
    void slotZeroIsNotRead()
    {
        ChartCanvas canvas(Client);
        ViewState state = straightTable(1.0E-7, 1.0E+1, 1.0E-19, 1.0E-14, ColorIndexes::Red);
        state.EnergyTable[0].reset();
        state.KermaTable[0] = -1.0;
        QVERIFY(PlotCurve(canvas, state));
    }
};

FLUVANE_TEST_MAIN(TestChartFrame)
#include "tst_chartframe.moc"
