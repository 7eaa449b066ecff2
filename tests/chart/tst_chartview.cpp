/*
 * Exercises the chart widget from outside: its border and client area, its two overlay lines and
 * their repaints, its reports of pointer moves, and whether its banded and copying paths give the
 * same pixels as plain drawing. The view holds a canvas with the chart image, while line1 and
 * line2 are painted above it and stay when the canvas is redrawn. Tests place the lines in chart
 * units, find a pixel with widgetPixel and read colours from a grab or a replay. Only the repaint
 * test needs the view on screen.
 */
#include "chartframe.h"
#include "chartunits.h"
#include "chartview.h"
#include "rastersurface.h"
#include "testmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <vector>

#include <cmath>
#include <functional>

// The chart widget: its border and client area, the overlays above the image
// and what they repaint, and pointer moves reported in chart units.
namespace {

const QRect Geometry(0, 0, 609, 609); // 9135 twips at 96 DPI

float designX(double twips) { return ChartUnits::toSingle(ChartUnits::designTwipsToX(twips)); }

float designY(double twips) { return ChartUnits::toSingle(ChartUnits::designTwipsToY(twips)); }

// Widget pixel of a chart position.
QPoint widgetPixel(const ChartView& view, double x, double y)
{
    const QRect client = view.contentsRect();
    const QPointF d = ChartUnits::chartToDevice(x, y, QSizeF(client.size()));
    // floor and not a plain cast, so that positions just left of or above the client area do not
    // fall on its first pixel. Example for a client area of 605 x 605: x = 10 and y = 7.5 give
    // 302.5 each, pixel 302, and with the border 304.
    return client.topLeft() + QPoint(int(std::floor(d.x())), int(std::floor(d.y())));
}

// grab() paints the widget with its overlays even while it is not shown. The mask drops the alpha
// byte, so the result compares with plain RGB values.
quint32 shownAt(ChartView& view, const QPoint& p) { return view.grab().toImage().pixel(p) & 0xFFFFFFu; }

// Collects the regions the view is asked to repaint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++events;
        }
        // Returning false passes the event on, so the view still paints as usual.
        return false;
    }
};

qint64 area(const QRegion& region)
{
    // The rectangles of a QRegion do not overlap, so their areas add up without counting a pixel
    // twice.
    qint64 a = 0;
    for (const QRect& r : region)
        a += qint64(r.width()) * r.height();
    return a;
}

using Change = std::function<void(ChartView&)>;

}
// Makes Change a metatype, which the columns of a test table need. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestChartView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designGeometryAndLook()
    {
        ChartView view;
        view.setGeometry(Geometry);
        QCOMPARE(view.contentsRect(), Geometry.adjusted(2, 2, -2, -2));
        QCOMPARE(view.canvas().clientSize(), QSize(605, 605));
        QCOMPARE(view.cursor().shape(), Qt::CrossCursor);
        QVERIFY(view.hasMouseTracking());

        const LineOverlay& l1 = view.line1();
        // Line1 is vertical and Line2 horizontal, so the coordinate across each line is the same
        // at both ends. The design gives the places in twips; the lines report them as chart units
        // in single precision.
        QCOMPARE(l1.x1(), designX(4560));
        QCOMPARE(l1.x2(), designX(4560));
        QCOMPARE(l1.y1(), designY(193));
        QCOMPARE(l1.y2(), designY(8319));
        const LineOverlay& l2 = view.line2();
        QCOMPARE(l2.y1(), designY(4200));
        QCOMPARE(l2.y2(), designY(4200));
        QCOMPARE(l2.x1(), designX(1176));
        QCOMPARE(l2.x2(), designX(8915));
        for (const LineOverlay* line : { &l1, &l2 }) {
            QCOMPARE(line->color(), 0xFF0000u);
            QCOMPARE(line->width(), 2);
            QVERIFY(line->isVisible());
        }
    }

    void setXAndSetYMoveBothEnds()
    {
        ChartView view;
        view.line1().setX(12.5f);
        view.line2().setY(3.25f);
        QCOMPARE(view.line1().x1(), 12.5f);
        QCOMPARE(view.line1().x2(), 12.5f);
        QCOMPARE(view.line1().y1(), designY(193)); // the extent stays
        QCOMPARE(view.line2().y1(), 3.25f);
        QCOMPARE(view.line2().y2(), 3.25f);
        view.line1().setX(float(INFINITY));
        QCOMPARE(view.line1().x1(), 12.5f);
    }

    void overlaysLieAboveTheImageThroughClear()
    {
        ChartView view;
        view.setGeometry(Geometry);
        DrawChartFrame(view.canvas());
        view.line1().setX(5.0f);
        const QPoint onLine1 = widgetPixel(view, 5.0, 8.0);
        // x = 14 keeps this sample clear of Line1, which stands at 5.
        const QPoint onLine2 = widgetPixel(view, 14.0, view.line2().y1());
        QCOMPARE(shownAt(view, onLine1), 0xFF0000u);
        QCOMPARE(shownAt(view, onLine2), 0xFF0000u);
        const QPoint inImage = onLine1 - view.contentsRect().topLeft();
        QVERIFY((view.canvas().image().pixel(inImage) & 0xFFFFFFu) != 0xFF0000u); // not part of the image

        // Redrawing clears the image, and the overlay has to keep its place and visibility through
        // it.
        DrawChartFrame(view.canvas());
        QVERIFY(view.line1().isVisible());
        QCOMPARE(view.line1().x1(), 5.0f);
        QCOMPARE(shownAt(view, onLine1), 0xFF0000u);

        view.line1().setVisible(false);
        view.line2().setColor(0x008000);
        QCOMPARE(shownAt(view, onLine1), view.canvas().image().pixel(inImage) & 0xFFFFFFu);
        QCOMPARE(shownAt(view, onLine2), 0x008000u);

        view.line2().setLine(-1.0E20f, 5, 1.0E20f, 5); // far-off ends still show the line
        QCOMPARE(shownAt(view, widgetPixel(view, 12, 5)), 0x008000u);
    }

    void overlayChangesRepaintOnlyTheirStrips_data()
    {
        // prepare runs before recording starts and change while it is on, so only the repaints
        // caused by change are counted.
        QTest::addColumn<Change>("prepare");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QPointF>("mustRepaint"); // a chart position inside the repainted strips
        QTest::addColumn<bool>("repaints");
        const Change nothing = [](ChartView&) {};
        QTest::newRow("moving Line1 repaints old and new column")
            << nothing << Change([](ChartView& v) { v.line1().setX(3.0f); }) << QPointF(3.0, 8.0) << true;
        // Line2 moves to y = 2, yet the row asks for its old place: without that repaint a stale
        // line would stay on screen.
        QTest::newRow("moving Line2 repaints its old row")
            << nothing << Change([](ChartView& v) { v.line2().setY(2.0f); }) << QPointF(12.0, double(designY(4200)))
            << true;
        QTest::newRow("recolouring Line2") << nothing << Change([](ChartView& v) { v.line2().setColor(0x0000FF); })
                                           << QPointF(12.0, double(designY(4200))) << true;
        QTest::newRow("hiding Line1") << nothing << Change([](ChartView& v) { v.line1().setVisible(false); })
                                      << QPointF(double(designX(4560)), 4.0) << true;
        QTest::newRow("moving a hidden line repaints nothing")
            << Change([](ChartView& v) { v.line1().setVisible(false); })
            << Change([](ChartView& v) { v.line1().setX(7.0f); }) << QPointF() << false;
        QTest::newRow("setting the same place repaints nothing")
            << nothing << Change([](ChartView& v) { v.line1().setX(v.line1().x1()); }) << QPointF() << false;
    }
    void overlayChangesRepaintOnlyTheirStrips()
    {
        QFETCH(Change, prepare);
        QFETCH(Change, change);
        QFETCH(QPointF, mustRepaint);
        QFETCH(bool, repaints);
        ChartView view;
        view.setGeometry(Geometry);
        view.show();
        // The window system has to expose the widget before it receives regular paint events.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        DrawChartFrame(view.canvas());
        prepare(view);
        // Flushes the paint events still pending from the frame and from prepare. Left in the
        // queue, they would reach the recorder and be taken for the work of change.
        QCoreApplication::processEvents();

        PaintRecorder recorder;
        view.installEventFilter(&recorder);
        change(view);
        QCoreApplication::processEvents();
        view.removeEventFilter(&recorder);

        if (!repaints) {
            QCOMPARE(recorder.events, 0);
            return;
        }
        QVERIFY(recorder.events > 0);
        QVERIFY(recorder.painted.contains(widgetPixel(view, mustRepaint.x(), mustRepaint.y())));
        const qint64 client = qint64(view.contentsRect().width()) * view.contentsRect().height();
        // The client area has 605 * 605 = 366025 pixels and a twentieth is 18301, room for 30 full
        // columns of 605. The strips of an old and a new place fit in; a repaint of the whole area
        // does not.
        QVERIFY2(area(recorder.painted) < client / 20, qPrintable(QString::number(area(recorder.painted))));
    }

    void pointerMovesInChartUnits_data()
    {
        QTest::addColumn<QPointF>("position"); // widget coordinates, border included
        QTest::addColumn<Qt::MouseButtons>("buttons");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QPointF>("chart");
        QTest::newRow("centre of the client area")
            << QPointF(2 + 302.5, 2 + 302.5) << Qt::MouseButtons(Qt::NoButton) << true << QPointF(10, 7.5);
        QTest::newRow("top-left of the client area")
            << QPointF(2, 2) << Qt::MouseButtons(Qt::NoButton) << true << QPointF(-3.5, 16.5);
        // 121 of 605 columns is 0.2 of 27 units, so x = 1.9; 363 of 605 rows is 0.6 of 18 units,
        // so y = 5.7. y falls as the rows go down.
        QTest::newRow("a grid position, button held")
            << QPointF(2 + 121, 2 + 363) << Qt::MouseButtons(Qt::LeftButton) << true
            << QPointF(-3.5 + 27.0 * 121 / 605, 16.5 - 18.0 * 363 / 605);
        // Without a button, a move over the border is not reported. With one held it is, and the
        // scale runs on past the edge: widget column 0 is client column -2, so x = -3.589.
        QTest::newRow("on the border") << QPointF(1, 300) << Qt::MouseButtons(Qt::NoButton) << false << QPointF();
        QTest::newRow("on the border, button held") << QPointF(0, 300) << Qt::MouseButtons(Qt::LeftButton) << true
                                                    << QPointF(-3.5 - 27.0 * 2 / 605, 16.5 - 18.0 * 298 / 605);
    }
    void pointerMovesInChartUnits()
    {
        QFETCH(QPointF, position);
        QFETCH(Qt::MouseButtons, buttons);
        QFETCH(bool, reported);
        QFETCH(QPointF, chart);
        ChartView view;
        view.setGeometry(Geometry);
        QSignalSpy spy(&view, &ChartView::pointerMoved);
        QMouseEvent move(
            QEvent::MouseMove, position, view.mapToGlobal(position), Qt::NoButton, buttons, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&view, &move);
        if (!reported) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        const QList<QVariant> args = spy.takeFirst();
        QCOMPARE(args.at(0).value<Qt::MouseButtons>(), buttons);
        QCOMPARE(args.at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(args.at(2).toFloat(), ChartUnits::toSingle(chart.x()));
        QCOMPARE(args.at(3).toFloat(), ChartUnits::toSingle(chart.y()));
    }

    void replayWithAndWithoutOverlays_data()
    {
        QTest::addColumn<bool>("withOverlays");
        QTest::newRow("with the crosshair") << true;
        QTest::newRow("chart only") << false;
    }
    void replayWithAndWithoutOverlays()
    {
        QFETCH(bool, withOverlays);
        ChartView view;
        view.setGeometry(Geometry);
        DrawChartFrame(view.canvas());
        view.line1().setX(5.0f);
        // Twice the client size, 1210 x 1210, so replay has to scale the chart to the size it is
        // given.
        QImage out(view.canvas().clientSize() * 2, QImage::Format_RGB32);
        {
            // The painter has to end before the pixels are read, hence the block.
            QPainter p(&out);
            view.replay(p, QSizeF(out.size()), withOverlays);
        }
        // For Line1 at x = 5 this gives (5 + 3.5) * 1210 / 27 = 380.9, column 380.
        const QPointF d = ChartUnits::chartToDevice(5.0, 8.0, QSizeF(out.size()));
        const quint32 rgb = out.pixel(int(d.x()), int(d.y())) & 0xFFFFFFu;
        QCOMPARE(rgb == 0xFF0000u, withOverlays);
        const QPointF frame = ChartUnits::chartToDevice(0.0, 8.0, QSizeF(out.size()));
        QCOMPARE(out.pixel(int(frame.x()), int(frame.y())) & 0xFFFFFFu, 0x000000u);
    }

    // The widget fills a line band by band from the rectangles its stroke
    // covers (or strokes it in each band); the pixels must be those of the
    // whole line drawn at once, as the unbanded replay draws it, wherever the
    // line falls between pixels.
    // A repaint onto a raster image is written straight into it: the same
    // pixels as the painter's, inside the region to repaint and nowhere
    // else, at the widget's offset on the surface.
    void copiedRepaintsMatchPaintedOnes()
    {
        ChartView view;
        view.setGeometry(Geometry);
        DrawChartFrame(view.canvas());
        const QRect client = view.contentsRect();
        const auto render = [&](bool byCopying, const QRegion& region) {
            // The surface is larger than the view and filled with one fixed colour, so a write
            // outside the region to repaint leaves a trace.
            QImage surface(Geometry.size() + QSize(20, 12), QImage::Format_RGB32);
            surface.fill(0x123456u);
            view.setPaintsByCopying(byCopying);
            // The flags leave out DrawWindowBackground, so Qt fills in no window background and
            // pixels the view does not paint keep the fill colour.
            view.render(&surface, QPoint(9, 5), region, QWidget::DrawChildren);
            return surface;
        };
        {
            // Such a surface is one the chart writes into.
            QImage surface(Geometry.size(), QImage::Format_RGB32);
            QPainter painter(&surface);
            painter.translate(9, 5);
            // If the writer declined such a surface, both renders would go through the painter and
            // their match would prove nothing.
            QVERIFY(PlainRasterWriter(painter).copies(view.canvas().image()));
        }
        // Whole and fractional positions, some right beside the axes, where the lines lie over the
        // frame.
        const struct {
            float x, y;
            quint32 rgb;
        } places[] = { { 3.0f, 2.0f, 0xFF0000 }, { 3.37f, 6.61f, 0x0000FF }, { 9.9f, 0.02f, 0x008000 },
            { 0.01f, 13.9f, 0x000000 } };
        for (const auto& place : places) {
            view.line1().setX(place.x);
            view.line2().setY(place.y);
            view.line1().setColor(place.rgb);
            view.line2().setColor(place.rgb);
            // The lines' strips, as a move repaints them, with a part of the border.
            const QPoint at = widgetPixel(view, double(place.x), double(place.y));
            const QRegion strips = QRegion(QRect(at.x() - 4, client.top(), 9, client.height()))
                + QRect(client.left(), at.y() - 4, client.width(), 9) + QRect(0, 0, Geometry.width(), 4);
            for (const QRegion& region : { QRegion(client), strips, QRegion(Geometry) }) {
                const QImage painted = render(false, region);
                const QImage copied = render(true, region);
                QCOMPARE(copied, painted);
            }
        }
    }

    void bandedLinesMatchWholeLines()
    {
        ChartView view;
        view.setGeometry(Geometry);
        const QRect client = view.contentsRect();
        const auto linePixels = [](const QImage& image) {
            QRegion red;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u)
                        red += QRect(x, y, 1, 1);
            return red;
        };
        const struct {
            float x1, y1, x2, y2;
        } lines[] = {
            { 3.0f, designY(193), 3.0f, designY(8319) }, // the crosshair's extent
            { 3.37f, designY(193), 3.37f, designY(8319) },
            { 7.91f, designY(8319), 7.91f, designY(193) }, // drawn upwards
            { 4.5f, 6.02f, 4.5f, 6.9f }, // ends inside one band
            { 0.3f, 4.26f, 9.7f, 4.26f }, // horizontal
            { 1.0f, 1.0f, 9.0f, 9.0f }, // slanting
        };
        // And the crosshair's two lines at many places between pixels, each
        // drawn from the rectangles its stroke was found to cover.
        std::vector<std::array<float, 4>> places;
        for (const auto& l : lines)
            places.push_back({ l.x1, l.y1, l.x2, l.y2 });
        for (int i = 0; i < 48; ++i) {
            // Runs from 0.5 to 9.5 in steps of 9/47 = 0.191 units. Across 605 columns that is 4.29
            // pixels, so neighbouring lines fall at different fractions of a pixel.
            const float at = 0.5f + 9.0f * float(i) / 47.0f;
            places.push_back({ at, designY(193), at, designY(8319) });
            places.push_back({ designX(1176), at, designX(8915), at });
        }
        for (int pass = 0; pass < 2; ++pass) // found, then from what was kept
            for (const auto& [x1, y1, x2, y2] : places) {
                view.line1().setLine(x1, y1, x2, y2);
                // Line2 is red by default as well and would mix into the pixels collected for
                // Line1.
                view.line2().setVisible(false);
                const QImage shown = view.grab().toImage().copy(client);
                QImage whole(client.size(), QImage::Format_RGB32);
                {
                    QPainter p(&whole);
                    // Overlays are drawn when the third argument is left out. The target has the
                    // client's size, so pixels can be compared one to one.
                    view.replay(p, QSizeF(whole.size()));
                }
                const QRegion expected = linePixels(whole);
                // Two empty regions would match, so a line that fails to appear is caught first.
                QVERIFY(!expected.isEmpty());
                QCOMPARE(linePixels(shown), expected);
            }
    }
};

FLUVANE_TEST_MAIN(TestChartView)
#include "tst_chartview.moc"
