/*
 * Drives a ChartCanvas through its drawing calls and checks the result in three places: the
 * current position in chart units, the pixels of image(), and the picture that replay() paints on
 * another surface. Each test builds its own canvas, so no width, font or position carries over
 * from one test or data row to the next. Expected spots are written in chart units and turned into
 * pixels by pixelOf() with the size of the image being read, so one position serves several sizes
 * and pixel ratios. Chart y grows upward while pixel rows grow downward. Colours are compared
 * exactly, which relies on lines being drawn without blended edges.
 */
#include "chartcanvas.h"
#include "chartpixels.h"
#include "chartunits.h"
#include "screenunits.h"
#include "svgmodule.h"
#include "testmain.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

// The canvas: drawing state between calls, aliased lines and dots, transparent
// text, the image at other pixel ratios, and the display list behind replay.
namespace {

// Rows of the area holding dark (text) pixels.
int inkRows(const QImage& image, const QRect& area)
{
    // The area is cut to the image first, so a cell that reaches past the edge is counted only
    // where it exists, and one wholly outside gives 0.
    int rows = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool ink = false;
        // The scan of a row stops at its first dark pixel, because a row counts once however much
        // ink it holds. Grey below 128 counts as ink, so the darker half of a smoothed glyph edge
        // is included.
        for (int x = r.left(); x <= r.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        rows += ink ? 1 : 0;
    }
    return rows;
}

QImage replayed(const ChartCanvas& canvas, const QSize& size)
{
    // Magenta is a colour no test draws. A spot that replay() fails to paint stays magenta and
    // cannot pass for the white chart background.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    QPainter p(&out);
    canvas.replay(p, QSizeF(size));
    return out;
}

using Operation = std::function<void(ChartCanvas&)>;

}
// QTest::addColumn and QFETCH pass the operation through the meta-type system, which has to know
// the type. The macro must stand at global scope, hence after the namespace closes.
Q_DECLARE_METATYPE(Operation)

class TestChartCanvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentPositionAfterEachOperation_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("clear returns to the origin") << Operation([](ChartCanvas& c) {
            c.setCurrentPosition(4, 5);
            c.clear();
        }) << QPointF(0, 0);
        // The coordinates in these rows, such as 3.25 and 4.5, are exact in binary, so the float
        // given to the canvas equals the double expected from it.
        QTest::newRow("line ends at its second point")
            << Operation([](ChartCanvas& c) { c.line(1, 2, 3.25f, 4.5f, 0x0000FF); }) << QPointF(3.25, 4.5);
        QTest::newRow("rectangle ends at its second corner")
            << Operation([](ChartCanvas& c) { c.rectangle(6, 7, 1.5f, 2.5f); }) << QPointF(1.5, 2.5);
        QTest::newRow("point moves to the point")
            << Operation([](ChartCanvas& c) { c.point(9.5f, 3.25f, 0xFF0000); }) << QPointF(9.5, 3.25);
        QTest::newRow("lineTo ends at its point") << Operation([](ChartCanvas& c) {
            c.point(1, 1, 0);
            c.lineTo(2.5f, 8.5f, 0);
        }) << QPointF(2.5, 8.5);
        // One NaN coordinate is enough to drop the whole call: the finite start (0, 0) does not
        // become the position either, and (2, 3) stays.
        QTest::newRow("a position that is not finite is ignored") << Operation([](ChartCanvas& c) {
            c.setCurrentPosition(2, 3);
            c.line(0, 0, float(NAN), 1, 0);
        }) << QPointF(2, 3);
    }
    void currentPositionAfterEachOperation()
    {
        QFETCH(Operation, operation);
        QFETCH(QPointF, position);
        ChartCanvas canvas(Client);
        operation(canvas);
        QCOMPARE(canvas.currentPosition(), position);
    }

    void startState()
    {
        ChartCanvas canvas(Client);
        QCOMPARE(canvas.lineWidth(), 1);
        QCOMPARE(canvas.fontSize(), 15.75);
        QCOMPARE(rgbAt(canvas.image(), QPoint(300, 300)), 0xFFFFFFu);
    }

    void textEndsOrContinuesItsLine()
    {
        ChartCanvas canvas(Client);
        canvas.setFontSize(16);
        canvas.setCurrentPosition(-2.8f, 13.1f);
        canvas.text(QStringLiteral("Gy m"), false);
        const QPointF end = canvas.currentPosition();
        // With false the text stays on its line: only x advances. The expected y is widened from
        // 13.1f because the float nearest to 13.1 differs from the double 13.1.
        QCOMPARE(end.y(), double(13.1f));
        QVERIFY(end.x() > -2.8 + 1.0 && end.x() < -2.8 + 4.0); // some 40 pixels of text

        canvas.setCurrentPosition(5, 10);
        canvas.text(QStringLiteral("1.0E-15"), true);
        // With true the position goes to the left edge of the chart, not back to the x where the
        // text began, and y drops by a line height, which is a decrease because y points up.
        QCOMPARE(canvas.currentPosition().x(), ChartUnits::Left);
        QVERIFY(canvas.currentPosition().y() < 10 - 0.5 && canvas.currentPosition().y() > 10 - 2.0);
    }

    void textHangsFromItsTopAndIsTransparent()
    {
        ChartCanvas canvas(Client);
        canvas.setLineWidth(60);
        // The band is 60 pixels thick and centred on y = 8, so text hung from y = 8.5 has green
        // behind it. An opaque text background would wipe that green out of the cell.
        canvas.line(0, 8, 20, 8, 0x00FF00); // a band under the text
        canvas.setFontSize(16);
        canvas.setCurrentPosition(5, 8.5f);
        canvas.text(QStringLiteral("HHH"), true);
        const QImage& image = canvas.image();
        const QPoint top = pixelOf(image, 5, 8.5);
        const QRect cell(top, QSize(45, 25));
        QVERIFY(countColor(image, 0x000000, cell) > 20); // ink in the cell below and right of the position
        QVERIFY(countColor(image, 0x00FF00, cell) > 200); // between the strokes the band shows
        // This strip covers the rows from 30 to 3 pixels above the position. The two rows just
        // above it are left out as tolerance for rounding.
        QCOMPARE(countColor(image, 0x000000, QRect(top - QPoint(0, 30), QSize(45, 28))), 0); // nothing above it
    }

    void dotIsAsWideAsTheLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1 pixel") << 1;
        QTest::newRow("2 pixels") << 2;
        QTest::newRow("5 pixels") << 5;
    }
    void dotIsAsWideAsTheLine()
    {
        QFETCH(int, width);
        ChartCanvas canvas(Client);
        canvas.setLineWidth(width);
        canvas.point(5, 5, 0xFF0000);
        const QPoint c = pixelOf(canvas.image(), 5, 5);
        // The dot is a filled square, so width 5 must give 25 red pixels. The 17 x 17 window
        // leaves room around the widest dot, so an oversized one would be counted and fail.
        QCOMPARE(countColor(canvas.image(), 0xFF0000, QRect(c - QPoint(8, 8), QSize(17, 17))), width * width);
        QCOMPARE(rgbAt(canvas.image(), c), 0xFF0000u);
    }

    void linesAreAliased()
    {
        ChartCanvas canvas(Client);
        canvas.setLineWidth(2);
        canvas.line(1, 1, 18, 12.3f, 0x0000FF);
        const QImage& image = canvas.image();
        // The corners swap in y: the line's high end, y = 12.3, gives the top of the box and y = 1
        // the bottom. The 3 pixel margin takes in the line's thickness.
        const QRect box = QRect(pixelOf(image, 1, 12.3), pixelOf(image, 18, 1)).adjusted(-3, -3, 3, 3);
        const int blue = countColor(image, 0x0000FF, box);
        QVERIFY(blue > 300);
        // Blue and white together must account for the whole box. A single blended edge pixel
        // would be neither and would break the sum.
        QCOMPARE(blue + countColor(image, 0xFFFFFF, box), box.width() * box.height());
    }

    void imageFollowsThePixelRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("standard density") << qreal(1.0);
        QTest::newRow("double density") << qreal(2.0);
    }
    void imageFollowsThePixelRatio()
    {
        QFETCH(qreal, ratio);
        ChartCanvas canvas(Client, ratio);
        QCOMPARE(canvas.image().size(), Client * ratio);
        QCOMPARE(canvas.image().devicePixelRatio(), ratio);
        canvas.line(5, 0, 5, 16, 0xB4B4B4);
        const QImage& image = canvas.image();
        const QPoint p = pixelOf(image, 5, 8);
        // The strip is one row high and 11 device pixels wide across the line, so the count is the
        // line's thickness: 1 at ratio 1, 2 at ratio 2.
        QCOMPARE(countColor(image, 0xB4B4B4, QRect(p.x() - 5, p.y(), 11, 1)), int(ratio)); // 1 logical pixel

        // Point sizes are meant at the screen's logical DPI whatever the pixel ratio.
        canvas.setFontSize(16);
        canvas.setCurrentPosition(10, 10);
        canvas.text(QStringLiteral("H"), true);
        const QPoint t = pixelOf(canvas.image(), 10, 10);
        // Ink height of a capital at 16 pt: about 0.66 em, some 14 logical pixels at 96 DPI.
        const qreal rows = inkRows(canvas.image(), QRect(t, QSize(40, 40) * ratio)) / ratio;
        // At 96 DPI, 16 pt is 16 * 96 / 72 = 21.33 pixels, and 0.66 of that is 14.08, so 11.1 to
        // 17.1 rows pass. At ratio 2 the measured rows were halved first, so both ratios meet the
        // same expectation.
        const qreal expected = 16 * ScreenUnits::logicalDpi() / 72 * 0.66;
        QVERIFY2(std::abs(rows - expected) < 3, qPrintable(QString::number(rows)));
    }

    void farOffPositionsDrawWhatCanShow_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QPointF>("inside"); // chart position
        QTest::addColumn<quint32>("rgb");
        QTest::newRow("thin line to a far-off point")
            << Operation([](ChartCanvas& c) { c.line(5, 8, 1.0E20f, 8, 0xFF0000); }) << QPointF(20, 8) << 0xFF0000u;
        // The line runs along x = y, so it passes through (10, 10) only if cutting it to the
        // surface keeps its slope. Limiting each coordinate separately could bend it, and 1.0E20
        // does not fit an integer pixel coordinate.
        QTest::newRow("wide line through from far off") << Operation([](ChartCanvas& c) {
            c.setLineWidth(2);
            c.point(-1.0E20f, -1.0E20f, 0xFF0000);
            c.lineTo(1.0E20f, 1.0E20f, 0xFF0000);
        }) << QPointF(10, 10) << 0xFF0000u;
        QTest::newRow("rectangle far around the surface leaves the inside") << Operation([](ChartCanvas& c) {
            c.setLineWidth(2);
            c.rectangle(-1.0E20f, -1.0E20f, 1.0E20f, 1.0E20f);
        }) << QPointF(10, 8) << 0xFFFFFFu;
    }
    void farOffPositionsDrawWhatCanShow()
    {
        QFETCH(Operation, operation);
        QFETCH(QPointF, inside);
        QFETCH(quint32, rgb);
        ChartCanvas canvas(Client);
        operation(canvas);
        const QPoint p = pixelOf(canvas.image(), inside.x(), inside.y());
        QCOMPARE(rgbAt(canvas.image(), p), rgb);
        // The rectangle's outline is black, so any black pixel means that a far-off edge was
        // pulled onto the surface. The line rows draw only red and pass this trivially.
        QCOMPARE(countColor(canvas.image(), 0x000000, canvas.image().rect()), 0); // nothing spilled
    }

    void changedNamesOnlyWhatChanged()
    {
        ChartCanvas canvas(Client);
        QSignalSpy spy(&canvas, &ChartCanvas::changed);
        canvas.line(5, 2, 5, 14, 0xB4B4B4);
        QCOMPARE(spy.count(), 1);
        const QRect r = spy.at(0).at(0).toRect();
        QVERIFY(r.contains(pixelOf(canvas.image(), 5, 8)));
        // The area reported for a thin vertical line must stay narrow, not grow to the 605 pixel
        // width of the surface; only clear() reports everything.
        QVERIFY(r.width() < 20);
        canvas.clear();
        QCOMPARE(spy.at(1).at(0).toRect(), QRect(QPoint(), Client));
    }

    void replayReproducesTheImage_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("same size") << qreal(1.0);
        QTest::newRow("twice the size") << qreal(2.0);
    }
    void replayReproducesTheImage()
    {
        QFETCH(qreal, scale);
        ChartCanvas canvas(Client);
        canvas.line(5, 0, 5, 16, 0xB4B4B4);
        canvas.setLineWidth(2);
        canvas.rectangle(0, 0, 23.0259f, 16.1181f);
        canvas.point(3, 3, 0xFF0000);
        canvas.lineTo(9, 12, 0xFF0000);
        canvas.lineTo(15, 4, 0xFF0000);
        canvas.setCurrentPosition(16, 14);
        canvas.text(QStringLiteral("Text"), true);

        const QImage out = replayed(canvas, Client * scale);
        if (scale == 1.0) {
            // Pixel-for-pixel agreement is asked only at the canvas's own size. At twice the size,
            // the fixed colours below are what is checked.
            for (const QPointF& c :
                { QPointF(5, 8), QPointF(0, 8), QPointF(3, 3), QPointF(12, 8), QPointF(15, 4), QPointF(8, 8) })
                QCOMPARE(rgbAt(out, pixelOf(out, c.x(), c.y())),
                    rgbAt(canvas.image(), pixelOf(canvas.image(), c.x(), c.y())));
        }
        QCOMPARE(rgbAt(out, pixelOf(out, 5, 8)), 0xB4B4B4u);
        QCOMPARE(rgbAt(out, pixelOf(out, 0, 8)), 0x000000u);
        // The red segment from (9, 12) to (15, 4) has its middle at (12, 8). At x = 8 the first
        // segment is at y = 10.5, so (8, 8) is bare background, and its white shows that replay()
        // paints the background itself.
        QCOMPARE(rgbAt(out, pixelOf(out, 12, 8)), 0xFF0000u);
        QCOMPARE(rgbAt(out, pixelOf(out, 8, 8)), 0xFFFFFFu);
        const QPoint t = pixelOf(out, 16, 14);
        // Ink grows with the area, so the least count goes with the square of the scale: 10 pixels
        // at scale 1, 40 at scale 2.
        QVERIFY(countColor(out, 0x000000, QRect(t, QSize(50, 25) * scale)) > 10 * scale * scale);
    }

    void vectorReplayKeepsACurveAsOnePath()
    {
        ChartCanvas canvas(Client);
        canvas.setLineWidth(2);
        canvas.point(1, 1, 0x008000);
        // The starting point and 116 calls of lineTo() make 117 vertices, the number looked for in
        // the polyline. Separate segments would give many elements and break up joins and dashes.
        for (int i = 1; i < 117; ++i)
            canvas.lineTo(1 + i * 0.18f, 1 + i * 0.1f, 0x008000);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY2(SvgModule::write(
                     buffer, Client, 96, QString(), QString(),
                     [&canvas](QPainter& p) { canvas.replay(p, QSizeF(Client)); }, &error),
            qPrintable(error));
        const QString text = QString::fromUtf8(buffer.data());
        const qsizetype at = text.indexOf(QStringLiteral("<polyline"));
        QVERIFY(at > 0);
        QCOMPARE(text.indexOf(QStringLiteral("<polyline"), at + 1), -1);
        const QString element = text.mid(at, text.indexOf(QLatin1Char('>'), at) - at);
        // The pen is the enclosing group's.
        const qsizetype group = text.lastIndexOf(QStringLiteral("<g "), at);
        const QString pen = text.mid(group, text.indexOf(QLatin1Char('>'), group) - group);
        QVERIFY(pen.contains(QStringLiteral("stroke=\"#008000\"")));
        QVERIFY(pen.contains(QStringLiteral("stroke-width=\"2\"")));
        // The 8 skips the characters of points=" so that the slice starts at the first coordinate
        // and ends before the closing quote.
        const qsizetype from = element.indexOf(QStringLiteral("points=\"")) + 8;
        const QString points = element.mid(from, element.indexOf(QLatin1Char('"'), from) - from);
        QCOMPARE(points.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 117);
    }

    void redrawingTheSameCurveKeepsTheListBounded()
    {
        ChartCanvas canvas(Client);
        canvas.setLineWidth(2);
        const auto curve = [&](quint32 rgb, float shift) {
            canvas.point(1, 1 + shift, rgb);
            for (int i = 1; i < 117; ++i)
                canvas.lineTo(1 + i * 0.18f, 1 + shift + i * 0.1f, rgb);
        };
        curve(0x0000FF, 0);
        // The second curve lies 3 units higher and does not overlap the first. It also means that
        // the first curve is no longer the newest entry when its redrawing starts.
        curve(0x008000, 3); // another curve in between
        const int entries = canvas.displayListSize();
        // Even passes draw black and odd ones red, so the last pass, i = 999, leaves red on top.
        // The list may then be at most one entry longer than it was with two curves.
        for (int i = 0; i < 1000; ++i)
            curve(i % 2 ? 0xFF0000 : 0x000000, 0);
        QVERIFY(canvas.displayListSize() <= entries + 1);

        // The dropped copies were covered exactly: replay shows what the image shows.
        const QImage out = replayed(canvas, Client);
        QCOMPARE(countColor(out, 0x0000FF, out.rect()), 0);
        QCOMPARE(countColor(canvas.image(), 0x0000FF, out.rect()), 0);
        // The green curve was never redrawn, so equal counts show that dropping old copies of its
        // neighbour did not take it out of the list.
        QCOMPARE(countColor(out, 0x008000, out.rect()), countColor(canvas.image(), 0x008000, out.rect()));
        QCOMPARE(countColor(out, 0xFF0000, out.rect()), countColor(canvas.image(), 0xFF0000, out.rect()));
        QVERIFY(countColor(out, 0xFF0000, out.rect()) > 500);
    }

    void resizeRedrawsFromTheList()
    {
        ChartCanvas canvas(Client);
        canvas.line(5, 0, 5, 16, 0x0000FF);
        canvas.resize(QSize(400, 300), 1.0);
        QCOMPARE(canvas.image().size(), QSize(400, 300));
        // The pixel is worked out from the new 400 x 300 size, so the line has to be found where
        // the chart's x = 5 now falls. The current position is in chart units and therefore
        // survives the resize unchanged.
        QCOMPARE(rgbAt(canvas.image(), pixelOf(canvas.image(), 5, 8)), 0x0000FFu);
        QCOMPARE(canvas.currentPosition(), QPointF(5, 16));
    }
};

FLUVANE_TEST_MAIN(TestChartCanvas)
#include "tst_chartcanvas.moc"
