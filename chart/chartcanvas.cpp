#include "chartcanvas.h"

#include "chartunits.h"
#include "controls.h"
#include "linestyles.h"
#include "screenunits.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>

#include <cmath>

namespace {

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

QPointF toClient(const QSizeF& client, float x, float y)
{
    return ChartUnits::chartToDevice(double(x), double(y), client);
}

// Where a stroke of the given width may reach beyond its geometry.
qreal strokeMargin(int width) { return width + 2; }

// A box in chart units as client pixels. Live drawing cuts dots, rectangles
// and texts to the guard box; a figure cuts what is not text to the client area.
QRectF boxPixels(const QSizeF& client, const QRectF& box)
{
    return QRectF(ChartUnits::chartToDevice(box.left(), box.top(), client),
        ChartUnits::chartToDevice(box.right(), box.bottom(), client))
        .normalized();
}

// A segment in client pixels, cut to the guard box in chart units first.
bool segmentPixels(
    const QSizeF& client, float x1, float y1, float x2, float y2, QPointF& a, QPointF& b, const QRectF& box)
{
    QPointF from { double(x1), double(y1) };
    QPointF to { double(x2), double(y2) };
    if (!ChartUnits::clipSegment(from, to, box))
        return false;
    a = ChartUnits::chartToDevice(from.x(), from.y(), client);
    b = ChartUnits::chartToDevice(to.x(), to.y(), client);
    return true;
}

// A thin vertical or horizontal line on a raster device is filled as a
// one-pixel rectangle: the pixel columns (or rows) its points fall in, ends
// included. The grid is made of them, and filling is several times faster.
bool fillThinLine(QPainter& p, const QSizeF& client, const QPointF& a, const QPointF& b)
{
    QRectF cells;
    if (a.x() == b.x()) {
        const qreal top = std::floor(qMin(a.y(), b.y()));
        cells = QRectF(std::floor(a.x()), top, 1, std::floor(qMax(a.y(), b.y())) - top + 1);
    } else if (a.y() == b.y()) {
        const qreal left = std::floor(qMin(a.x(), b.x()));
        cells = QRectF(left, std::floor(a.y()), std::floor(qMax(a.x(), b.x())) - left + 1, 1);
    } else {
        return false;
    }
    // Only what can show is handed on, so far-off positions stay in range.
    cells &= QRectF(-8, -8, client.width() + 16, client.height() + 16);
    if (!cells.isEmpty())
        p.fillRect(cells, p.pen().color());
    return true;
}

// The drawing primitives below are shared by live drawing and replay, so both
// give the same pixels. Lines and dots are aliased: an exact redraw covers them.
// Each returns the client pixels it may have touched.
QRectF drawSegment(QPainter& p, const QSizeF& client, int width, quint32 rgb, float x1, float y1, float x2, float y2,
    bool raster, const QRectF& box = ChartUnits::guardBox())
{
    QPointF a, b;
    if (!segmentPixels(client, x1, y1, x2, y2, a, b, box))
        return QRectF();
    p.setPen(QPen(rgbColor(rgb), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (!(raster && width == 1 && fillThinLine(p, client, a, b)))
        p.drawLine(a, b);
    const qreal m = strokeMargin(width);
    return QRectF(a, b).normalized().adjusted(-m, -m, m, m);
}

// A segment of a dashed curve. The pattern goes on from `along` client pixels
// into the curve, so that drawn segment by segment, live and on replay, the
// curve is dashed as one stroke. Returns `along` at the segment's end.
qreal drawDashedSegment(QPainter& p, const QSizeF& client, int width, quint32 rgb, const QVector<qreal>& pattern,
    float x1, float y1, float x2, float y2, qreal along, const QRectF& box, QRectF* bounds = nullptr)
{
    const QPointF from = toClient(client, x1, y1);
    const qreal length = QLineF(from, toClient(client, x2, y2)).length();
    QPointF a, b;
    if (segmentPixels(client, x1, y1, x2, y2, a, b, box)) {
        QPen pen(rgbColor(rgb), width, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
        pen.setDashPattern(pattern);
        pen.setDashOffset((along + QLineF(from, a).length()) / width); // in pen widths, as the pattern
        p.setPen(pen);
        p.drawLine(a, b);
        if (bounds) {
            const qreal m = strokeMargin(width);
            *bounds = QRectF(a, b).normalized().adjusted(-m, -m, m, m);
        }
    }
    return along + length;
}

void drawPolyline(QPainter& p, const QSizeF& client, int width, quint32 rgb, const float* coords, qsizetype count,
    const QVector<qreal>& pattern, const QRectF& guard)
{
    bool inside = true;
    QPolygonF polygon;
    polygon.reserve(count / 2);
    for (qsizetype i = 0; i + 1 < count; i += 2) {
        inside = inside && guard.contains(QPointF(double(coords[i]), double(coords[i + 1])));
        polygon << toClient(client, coords[i], coords[i + 1]);
    }
    QPen pen(rgbColor(rgb), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!pattern.isEmpty()) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(pattern);
    }
    p.setPen(pen);
    if (inside) {
        p.drawPolyline(polygon);
        return;
    }
    qreal along = 0;
    for (qsizetype i = 0; i + 3 < count; i += 2) {
        if (pattern.isEmpty())
            drawSegment(p, client, width, rgb, coords[i], coords[i + 1], coords[i + 2], coords[i + 3], false, guard);
        else
            along = drawDashedSegment(
                p, client, width, rgb, pattern, coords[i], coords[i + 1], coords[i + 2], coords[i + 3], along, guard);
    }
}

QRectF drawDot(QPainter& p, const QSizeF& client, int width, quint32 rgb, float x, float y,
    const QRectF& box = ChartUnits::guardBox())
{
    const QPointF c = toClient(client, x, y);
    const qreal half = width / 2.0;
    const QRectF dot = QRectF(c.x() - half, c.y() - half, width, width) & boxPixels(client, box);
    if (!dot.isEmpty())
        p.fillRect(dot, rgbColor(rgb));
    const qreal m = strokeMargin(width);
    return QRectF(c, c).adjusted(-m, -m, m, m);
}

QRectF drawOutline(QPainter& p, const QSizeF& client, int width, quint32 rgb, float x1, float y1, float x2, float y2,
    const QRectF& guard = ChartUnits::guardBox())
{
    const QRectF r = QRectF(toClient(client, x1, y1), toClient(client, x2, y2)).normalized();
    p.setPen(QPen(rgbColor(rgb), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // Edges beyond the box are out of sight either way.
    const QRectF box = boxPixels(client, guard);
    const QRectF shown(QPointF(qBound(box.left(), r.left(), box.right()), qBound(box.top(), r.top(), box.bottom())),
        QPointF(qBound(box.left(), r.right(), box.right()), qBound(box.top(), r.bottom(), box.bottom())));
    p.drawRect(shown);
    const qreal m = strokeMargin(width);
    return r.adjusted(-m, -m, m, m);
}

struct TextExtent {
    QRectF bounds; // client pixels
    qreal advance = 0; // client pixels
    qreal lineSpacing = 0;
};

// fontScale turns the chart's point sizes, meant at the screen's logical DPI,
// into point sizes for the painter's device.
TextExtent drawTextCell(
    QPainter& p, const QSizeF& client, qreal fontScale, qreal points, float x, float y, const QString& s)
{
    const QFont font = uiFont(FontNames::TimesNewRoman, points * fontScale);
    const QFontMetricsF metrics(font, p.device());
    const QPointF topLeft = toClient(client, x, y);
    if (boxPixels(client, ChartUnits::guardBox()).contains(topLeft)) {
        p.setFont(font);
        p.setPen(rgbColor(ChartCanvas::ForegroundColor));
        p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), s);
    }

    TextExtent extent;
    extent.advance = metrics.horizontalAdvance(s);
    extent.lineSpacing = metrics.lineSpacing();
    const QRectF ink = metrics.boundingRect(s).translated(topLeft.x(), topLeft.y() + metrics.ascent());
    extent.bounds = ink.united(QRectF(topLeft, QSizeF(extent.advance, metrics.height()))).adjusted(-2, -2, 2, 2);
    return extent;
}

}

ChartCanvas::ChartCanvas(const QSize& clientSize, qreal devicePixelRatio, QObject* parent)
    : QObject(parent)
    , m_clientSize(clientSize.expandedTo(QSize(1, 1)))
    , m_devicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
    , m_dpi(ScreenUnits::logicalDpi())
{
    allocateImage();
}

ChartCanvas::~ChartCanvas() { endPainting(); }

void ChartCanvas::allocateImage()
{
    const QSize pixels(qMax(1, qRound(m_clientSize.width() * m_devicePixelRatio)),
        qMax(1, qRound(m_clientSize.height() * m_devicePixelRatio)));
    m_image = QImage(pixels, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(m_devicePixelRatio);
    // Fonts resolve against the image's resolution: make it the screen's.
    const int dotsPerMeter = qRound(m_dpi / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    m_image.fill(rgbColor(BackgroundColor));
}

qreal ChartCanvas::liveFontScale() const
{
    const int dpi = m_image.logicalDpiY();
    return dpi > 0 ? m_dpi / dpi : 1.0;
}

QPainter& ChartCanvas::painter()
{
    if (!m_painter.isActive()) {
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return m_painter;
}

void ChartCanvas::endPainting() const
{
    if (m_painter.isActive())
        m_painter.end();
}

const QImage& ChartCanvas::image() const
{
    endPainting();
    return m_image;
}

QPointF ChartCanvas::currentPosition() const { return QPointF(double(m_x), double(m_y)); }

void ChartCanvas::notify(const QRectF& logical)
{
    const QRectF visible = logical & QRectF(QPointF(), QSizeF(m_clientSize));
    if (!visible.isEmpty())
        Q_EMIT changed(visible.toAlignedRect());
}

ChartCanvas::Entry& ChartCanvas::pushEntry(Kind kind, quint32 rgb)
{
    dropCoveredEntry();
    Entry entry;
    entry.kind = kind;
    entry.width = m_lineWidth;
    entry.rgb = rgb;
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

bool ChartCanvas::sameGeometry(const Entry& a, const Entry& b)
{
    return a.kind == b.kind && a.kind != Kind::Text && a.width == b.width && a.startsWithDot == b.startsWithDot
        && a.coords == b.coords;
}

// The last entry is complete once another begins. An earlier entry with exactly
// its geometry and width paints exactly the pixels the last one paints again,
// opaque and aliased, so the earlier one can no longer be seen and is dropped.
// Texts are antialiased and never dropped. This keeps the list bounded when
// the same table is plotted again and again.
void ChartCanvas::dropCoveredEntry()
{
    if (m_entries.size() < 2)
        return;
    Entry& last = m_entries.back();
    if (last.kind == Kind::Text)
        return;
    last.coords.squeeze();
    for (auto it = m_entries.begin(); it + 1 != m_entries.end(); ++it) {
        // A dashed curve covers only a curve dashed the same way.
        if (sameGeometry(*it, last) && styleOfSeries(it->series) == styleOfSeries(last.series)) {
            m_entries.erase(it);
            return; // earlier duplicates were dropped when they were completed
        }
    }
}

void ChartCanvas::clear()
{
    endPainting();
    m_image.fill(rgbColor(BackgroundColor));
    m_entries.clear();
    m_bands.clear();
    m_x = 0.0f;
    m_y = 0.0f;
    notify(QRectF(QPointF(), QSizeF(m_clientSize)));
}

void ChartCanvas::setLineWidth(int pixels) { m_lineWidth = qBound(1, pixels, 32767); }

void ChartCanvas::line(float x1, float y1, float x2, float y2, quint32 rgb)
{
    if (!finite(x1, y1) || !finite(x2, y2))
        return;
    Entry* entry = nullptr;
    if (!m_entries.empty()) {
        Entry& last = m_entries.back();
        if (last.kind == Kind::Segments && last.rgb == rgb && last.width == m_lineWidth)
            entry = &last;
    }
    if (!entry)
        entry = &pushEntry(Kind::Segments, rgb);
    entry->coords << x1 << y1 << x2 << y2;
    const QRectF bounds = drawSegment(painter(), QSizeF(m_clientSize), m_lineWidth, rgb, x1, y1, x2, y2, true);
    m_x = x2;
    m_y = y2;
    notify(bounds);
}

void ChartCanvas::rectangle(float x1, float y1, float x2, float y2)
{
    if (!finite(x1, y1) || !finite(x2, y2))
        return;
    Entry& entry = pushEntry(Kind::Rectangle, ForegroundColor);
    entry.coords << x1 << y1 << x2 << y2;
    const QRectF bounds = drawOutline(painter(), QSizeF(m_clientSize), m_lineWidth, ForegroundColor, x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
    notify(bounds);
}

void ChartCanvas::point(float x, float y, quint32 rgb)
{
    if (!finite(x, y))
        return;
    Entry& entry = pushEntry(Kind::Polyline, rgb);
    entry.startsWithDot = true;
    entry.series = m_series;
    entry.coords << x << y;
    const QRectF bounds = drawDot(painter(), QSizeF(m_clientSize), m_lineWidth, rgb, x, y);
    m_x = x;
    m_y = y;
    notify(bounds);
}

void ChartCanvas::lineTo(float x, float y, quint32 rgb)
{
    if (!finite(x, y))
        return;
    // Continue the last polyline while it ends at the current position.
    Entry* entry = nullptr;
    if (!m_entries.empty()) {
        Entry& last = m_entries.back();
        const qsizetype n = last.coords.size();
        if (last.kind == Kind::Polyline && last.rgb == rgb && last.width == m_lineWidth && last.series == m_series
            && n >= 2 && last.coords[n - 2] == m_x && last.coords[n - 1] == m_y)
            entry = &last;
    }
    if (!entry) {
        entry = &pushEntry(Kind::Polyline, rgb);
        entry->series = m_series;
        entry->coords << m_x << m_y;
    }
    entry->coords << x << y;
    QRectF bounds;
    const int style = styleOfSeries(m_series);
    if (style == LineStyles::Solid)
        bounds = drawSegment(painter(), QSizeF(m_clientSize), m_lineWidth, rgb, m_x, m_y, x, y, true);
    else
        entry->dashAlong = drawDashedSegment(painter(), QSizeF(m_clientSize), m_lineWidth, rgb,
            LineStyles::dashPattern(style), m_x, m_y, x, y, entry->dashAlong, ChartUnits::guardBox(), &bounds);
    m_x = x;
    m_y = y;
    notify(bounds);
}

void ChartCanvas::setCurrentPosition(float x, float y)
{
    if (!finite(x, y))
        return;
    m_x = x;
    m_y = y;
}

void ChartCanvas::setFontSize(qreal points)
{
    if (std::isfinite(points) && points > 0)
        m_fontSize = points;
}

void ChartCanvas::text(const QString& s, bool endsLine)
{
    Entry& entry = pushEntry(Kind::Text, ForegroundColor);
    entry.fontSize = m_fontSize;
    entry.coords << m_x << m_y;
    entry.text = s;
    const QSizeF client(m_clientSize);
    const TextExtent extent = drawTextCell(painter(), client, liveFontScale(), m_fontSize, m_x, m_y, s);
    if (endsLine) {
        m_x = float(ChartUnits::Left);
        m_y = ChartUnits::toSingle(double(m_y) - extent.lineSpacing * ChartUnits::Height / client.height());
    } else {
        m_x = ChartUnits::toSingle(double(m_x) + extent.advance * ChartUnits::Width / client.width());
    }
    notify(extent.bounds);
}

void ChartCanvas::drawEntries(QPainter& p, const QSizeF& client, qreal fontScale, bool cutToClient) const
{
    // Pixels are drawn segment by segment, exactly as they were drawn live; a
    // vector device gets each curve as one path.
    const bool vector = p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster;
    // Cut to the client area, what is not text ends where the screen ends it:
    // pixels by the painter's clip, exactly; vector geometry by cutting it.
    const QRectF box = cutToClient && vector
        ? QRectF(ChartUnits::Left, ChartUnits::Bottom, ChartUnits::Width, ChartUnits::Height)
        : ChartUnits::guardBox();
    const bool clipPixels = cutToClient && !vector;
    if (clipPixels)
        p.setClipRect(QRectF(QPointF(), client));
    if (m_bandsShown)
        drawBands(p, client);
    for (const Entry& e : m_entries) {
        const float* c = e.coords.constData();
        const qsizetype n = e.coords.size();
        if (clipPixels)
            p.setClipping(e.kind != Kind::Text);
        switch (e.kind) {
        case Kind::Segments:
            for (qsizetype i = 0; i + 3 < n; i += 4)
                drawSegment(p, client, e.width, e.rgb, c[i], c[i + 1], c[i + 2], c[i + 3], !vector, box);
            break;
        case Kind::Polyline: {
            if (e.startsWithDot && n >= 2)
                drawDot(p, client, e.width, e.rgb, c[0], c[1], box);
            const QVector<qreal> pattern = LineStyles::dashPattern(styleOfSeries(e.series));
            if (vector && n >= 4) {
                drawPolyline(p, client, e.width, e.rgb, c, n, pattern, box);
            } else if (!pattern.isEmpty()) {
                qreal along = 0;
                for (qsizetype i = 0; i + 3 < n; i += 2)
                    along = drawDashedSegment(
                        p, client, e.width, e.rgb, pattern, c[i], c[i + 1], c[i + 2], c[i + 3], along, box);
            } else {
                for (qsizetype i = 0; i + 3 < n; i += 2)
                    drawSegment(p, client, e.width, e.rgb, c[i], c[i + 1], c[i + 2], c[i + 3], !vector, box);
            }
            break;
        }
        case Kind::Rectangle:
            if (n >= 4)
                drawOutline(p, client, e.width, e.rgb, c[0], c[1], c[2], c[3], box);
            break;
        case Kind::Text:
            if (n >= 2)
                drawTextCell(p, client, fontScale, e.fontSize, c[0], c[1], e.text);
            break;
        }
    }
    if (clipPixels)
        p.setClipping(false);
}

void ChartCanvas::resize(const QSize& clientSize, qreal devicePixelRatio)
{
    const QSize size = clientSize.expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (size == m_clientSize && qFuzzyCompare(ratio, m_devicePixelRatio))
        return;
    endPainting();
    m_clientSize = size;
    m_devicePixelRatio = ratio;
    redrawImage();
}

void ChartCanvas::redrawImage()
{
    endPainting();
    allocateImage();
    {
        QPainter p(&m_image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        drawEntries(p, QSizeF(m_clientSize), liveFontScale());
    }
    notify(QRectF(QPointF(), QSizeF(m_clientSize)));
}

void ChartCanvas::drawBands(QPainter& p, const QSizeF& client) const
{
    // Smoothed edges: a band thinner than a pixel still tints what it covers,
    // in proportion.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (const Band& band : m_bands) {
        QPolygonF outline;
        outline.reserve(band.coords.size() / 2);
        for (qsizetype i = 0; i + 1 < band.coords.size(); i += 2) {
            if (finite(band.coords[i], band.coords[i + 1]))
                outline.append(toClient(client, band.coords[i], band.coords[i + 1]));
        }
        QColor fill = rgbColor(band.rgb);
        fill.setAlpha(BandAlpha);
        p.setBrush(fill);
        p.drawPolygon(outline);
    }
    p.restore();
}

void ChartCanvas::setBands(const QVector<Band>& bands)
{
    if (bands == m_bands)
        return;
    m_bands = bands;
    if (m_bandsShown)
        redrawImage();
}

void ChartCanvas::setBandsShown(bool on)
{
    if (on == m_bandsShown)
        return;
    m_bandsShown = on;
    if (!m_bands.isEmpty())
        redrawImage();
}

void ChartCanvas::setSeriesStyles(bool on)
{
    if (on == m_seriesStyles)
        return;
    m_seriesStyles = on;
    redrawImage();
}

int ChartCanvas::styleOfSeries(int series) const
{
    return series < 0 ? LineStyles::Solid : LineStyles::viewerStyle(series, m_seriesStyles);
}

QRectF ChartCanvas::textBounds() const
{
    endPainting();
    QRectF bounds;
    const QSizeF client(m_clientSize);
    for (const Entry& e : m_entries) {
        if (e.kind != Kind::Text || e.coords.size() < 2)
            continue;
        // Measured as drawn: the canvas's fonts against its own image.
        const QFont font = uiFont(FontNames::TimesNewRoman, e.fontSize * liveFontScale());
        const QFontMetricsF metrics(font, &m_image);
        const QPointF topLeft = toClient(client, e.coords[0], e.coords[1]);
        const QRectF ink = metrics.boundingRect(e.text).translated(topLeft.x(), topLeft.y() + metrics.ascent());
        bounds |= ink.united(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(e.text), metrics.height())));
    }
    return bounds;
}

void ChartCanvas::replay(QPainter& painter, const QSizeF& targetSize, bool cutToClient) const
{
    if (!painter.isActive() || targetSize.isEmpty() || !painter.device())
        return;
    const int dpi = painter.device()->logicalDpiY();
    const QSizeF client(m_clientSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(), targetSize), rgbColor(BackgroundColor));
    painter.scale(targetSize.width() / client.width(), targetSize.height() / client.height());
    drawEntries(painter, client, dpi > 0 ? m_dpi / dpi : 1.0, cutToClient);
    painter.restore();
}
