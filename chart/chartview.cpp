#include "chartview.h"

#include "chartunits.h"
#include "controls.h"
#include "paintbands.h"
#include "rastersurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

float designX(double twips) { return ChartUnits::toSingle(ChartUnits::designTwipsToX(twips)); }

float designY(double twips) { return ChartUnits::toSingle(ChartUnits::designTwipsToY(twips)); }

}

LineOverlay::LineOverlay(ChartView* view, float x1, float y1, float x2, float y2)
    : m_view(view)
    , m_x1(x1)
    , m_y1(y1)
    , m_x2(x2)
    , m_y2(y2)
{
}

void LineOverlay::setX(float x) { setLine(x, m_y1, x, m_y2); }

void LineOverlay::setY(float y) { setLine(m_x1, y, m_x2, y); }

void LineOverlay::setLine(float x1, float y1, float x2, float y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (x1 == m_x1 && y1 == m_y1 && x2 == m_x2 && y2 == m_y2)
        return;
    const QRect before = m_view->overlayRect(*this);
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    if (m_visible)
        m_view->overlayMoved(before, *this);
}

void LineOverlay::setColor(quint32 rgb)
{
    rgb &= 0xFFFFFFu;
    if (rgb == m_rgb)
        return;
    m_rgb = rgb;
    if (m_visible)
        m_view->update(m_view->overlayRect(*this));
}

void LineOverlay::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_view->update(m_view->overlayRect(*this));
}

ChartView::ChartView(QWidget* parent)
    : QFrame(parent)
    , m_canvas(QSize(1, 1))
    // Design geometry in twips over the 9075-twip client area.
    , m_line1(this, designX(4560), designY(193), designX(4560), designY(8319))
    , m_line2(this, designX(1176), designY(4200), designX(8915), designY(4200))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The border and the image cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitCanvas();
    connect(&m_canvas, &ChartCanvas::changed, this, &ChartView::canvasChanged);
}

// A curve or a frame is hundreds of small changes: they are repainted as their
// bounding rectangle, which keeps the pending update region a single rectangle.
void ChartView::canvasChanged(const QRect& logicalRect)
{
    const QRect r = logicalRect.translated(contentsRect().topLeft());
    if (m_pendingCanvasRect.contains(r))
        return;
    m_pendingCanvasRect |= r;
    update(m_pendingCanvasRect);
}

ChartView::~ChartView() = default;

ChartCanvas& ChartView::canvas()
{
    fitCanvas();
    return m_canvas;
}

const ChartCanvas& ChartView::canvas() const
{
    fitCanvas();
    return m_canvas;
}

void ChartView::fitCanvas() const { m_canvas.resize(contentsRect().size(), devicePixelRatioF()); }

void ChartView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitCanvas();
}

void ChartView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    fitCanvas(); // the screen, and so the pixel ratio, is known now
}

QRect ChartView::overlayRect(const LineOverlay& line) const
{
    const QRect client = contentsRect();
    const QSizeF size(client.size());
    const QPointF a = ChartUnits::chartToDevice(double(line.m_x1), double(line.m_y1), size);
    const QPointF b = ChartUnits::chartToDevice(double(line.m_x2), double(line.m_y2), size);
    const qreal m = line.m_width + 2;
    const QRectF strip = QRectF(a, b).normalized().adjusted(-m, -m, m, m) & QRectF(QPointF(), size);
    if (strip.isEmpty())
        return QRect();
    return strip.toAlignedRect().translated(client.topLeft());
}

void ChartView::overlayMoved(const QRect& before, const LineOverlay& line)
{
    update(before);
    update(overlayRect(line));
}

void ChartView::drawOverlays(QPainter& painter, const QSizeF& client) const
{
    for (const LineOverlay* line : { &m_line1, &m_line2 })
        drawOverlay(painter, *line, client);
}

std::optional<QLineF> ChartView::deviceLine(const LineOverlay& line, const QSizeF& client)
{
    QPointF a { double(line.m_x1), double(line.m_y1) };
    QPointF b { double(line.m_x2), double(line.m_y2) };
    if (!ChartUnits::clipSegment(a, b, ChartUnits::guardBox())) // far-off ends are cut, as on the canvas
        return std::nullopt;
    return QLineF(ChartUnits::chartToDevice(a.x(), a.y(), client), ChartUnits::chartToDevice(b.x(), b.y(), client));
}

void ChartView::drawOverlay(QPainter& painter, const LineOverlay& line, const QSizeF& client) const
{
    if (!line.m_visible)
        return;
    const std::optional<QLineF> drawn = deviceLine(line, client);
    if (!drawn)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(rgbColor(line.m_rgb), line.m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(*drawn);
}

void ChartView::paintEvent(QPaintEvent* event)
{
    fitCanvas(); // follows a change of screen and pixel ratio
    m_pendingCanvasRect = QRect();
    const QRect client = contentsRect();
    // The crosshair's strips lie inside the client area: the border is drawn
    // only when the repainted region reaches it.
    if (!client.contains(event->region().boundingRect()))
        QFrame::paintEvent(event);

    const QImage& image = m_canvas.image();
    const qreal ratio = image.devicePixelRatio();
    QPainter painter(this);
    const PlainRasterWriter writer(painter);
    if (m_byCopying && writer.copies(image)) {
        paintByCopying(writer, event->region(), client);
        return;
    }
    for (const QRect& r : event->region()) {
        PaintBands::forEachBand(r & client, [&](const QRect& area) {
            const QRect local = area.translated(-client.topLeft());
            painter.drawImage(area, image,
                QRectF(local.x() * ratio, local.y() * ratio, local.width() * ratio, local.height() * ratio));
        });
    }
    // Each line over the part of its strip to repaint, band by band: the
    // vertical one is as tall as the chart. The second is drawn after the
    // first, so it lies on top where they cross, as when drawn together.
    const QRect dirty = event->region().boundingRect() & client;
    painter.translate(client.topLeft());
    // On a plain raster surface a line is filled as the rectangles its
    // stroke covers (the pen draws without antialiasing, so each pixel is
    // the line's colour or untouched), found once for each place of the line
    // between pixels: the same pixels as stroking it in every band.
    const bool plain = plainRasterTarget(painter) != nullptr;
    for (const LineOverlay* line : { &m_line1, &m_line2 }) {
        const QRect whole = overlayRect(*line).translated(-client.topLeft());
        const QRect strip = whole & dirty.translated(-client.topLeft());
        if (strip.isEmpty() || !line->m_visible)
            continue;
        if (plain) {
            const QColor colour = rgbColor(line->m_rgb);
            const QVector<QRect>& covered = lineRects(*line, whole, QSizeF(client.size()));
            PaintBands::forEachBand(strip, [&](const QRect& band) {
                for (const QRect& r : covered) {
                    const QRect part = r.translated(whole.topLeft()) & band;
                    if (!part.isEmpty())
                        painter.fillRect(part, colour);
                }
            });
            continue;
        }
        PaintBands::forEachBand(strip, [&](const QRect& band) {
            painter.setClipRect(band);
            drawOverlay(painter, *line, QSizeF(client.size()));
        });
    }
}

void ChartView::paintByCopying(const PlainRasterWriter& writer, const QRegion& region, const QRect& client) const
{
    // The same pixels as painting: the canvas copied, then each line's
    // covered rectangles filled, the second line over the first. Every
    // write stays inside the region to repaint.
    const QImage& image = m_canvas.image();
    for (const QRect& r : region) {
        const QRect area = r & client;
        if (!area.isEmpty())
            writer.copy(image, area.translated(-client.topLeft()), area.topLeft());
    }
    for (const LineOverlay* line : { &m_line1, &m_line2 }) {
        const QRect whole = overlayRect(*line);
        if (!line->m_visible || !region.intersects(whole))
            continue;
        const QRgb colour = rgbColor(line->m_rgb).rgb();
        const QVector<QRect>& covered = lineRects(*line, whole.translated(-client.topLeft()), QSizeF(client.size()));
        for (const QRect& r : region) {
            const QRect area = r & whole;
            if (area.isEmpty())
                continue;
            for (const QRect& c : covered) {
                const QRect part = c.translated(whole.topLeft()) & area;
                if (!part.isEmpty())
                    writer.fill(part, colour);
            }
        }
    }
}

const QVector<QRect>& ChartView::lineRects(const LineOverlay& line, const QRect& strip, const QSizeF& client) const
{
    // The stroke depends only on the line's ends relative to the strip's
    // corner (whole pixels apart draw alike), its width and the strip's size.
    static const QVector<QRect> none;
    const std::optional<QLineF> drawn = deviceLine(line, client);
    if (!drawn)
        return none;
    const QLineF at = drawn->translated(-QPointF(strip.topLeft()));
    const LineKey key { at.x1(), at.y1(), at.x2(), at.y2(), line.m_width, strip.size(), client };
    const auto kept = m_lineRects.constFind(key);
    if (kept != m_lineRects.constEnd())
        return *kept;
    QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(-strip.topLeft());
        drawOverlay(p, line, client);
    }
    // Rows of the same covered runs, one rectangle a run.
    QVector<QRect> rects;
    QVector<std::pair<int, int>> previous;
    QVector<int> open; // rects[open[k]] continues previous[k]
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QVector<std::pair<int, int>> runs;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            if (!runs.isEmpty() && runs.last().second == x)
                runs.last().second = x + 1;
            else
                runs.append({ x, x + 1 });
        }
        if (runs == previous) {
            for (const int k : open)
                rects[k].setBottom(y);
        } else {
            open.clear();
            for (const auto& [from, to] : runs) {
                open.append(int(rects.size()));
                rects.append(QRect(from, y, to - from, 1));
            }
            previous = runs;
        }
    }
    if (m_lineRects.size() >= MaxLinePlaces)
        m_lineRects.clear();
    return *m_lineRects.insert(key, rects);
}

size_t qHash(const ChartView::LineKey& key, size_t seed)
{
    return qHashMulti(seed, key.ax, key.ay, key.bx, key.by, key.width, key.strip.width(), key.strip.height(),
        key.client.width(), key.client.height());
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QRect client = contentsRect();
    const QPointF pos = event->position() - QPointF(client.topLeft());
    // The border is not part of the chart; while a button holds the pointer,
    // moves beyond the client area are reported too.
    const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < client.width() && pos.y() < client.height();
    if (!inside && event->buttons() == Qt::NoButton) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPointF chart = ChartUnits::deviceToChart(pos, QSizeF(client.size()));
    Q_EMIT pointerMoved(
        event->buttons(), event->modifiers(), ChartUnits::toSingle(chart.x()), ChartUnits::toSingle(chart.y()));
}

void ChartView::replay(QPainter& painter, const QSizeF& targetSize, bool withOverlays, bool cutToClient) const
{
    fitCanvas();
    m_canvas.replay(painter, targetSize, cutToClient);
    if (!withOverlays || targetSize.isEmpty())
        return;
    const QSizeF client(m_canvas.clientSize());
    painter.save();
    painter.setClipRect(QRectF(QPointF(), targetSize));
    painter.scale(targetSize.width() / client.width(), targetSize.height() / client.height());
    drawOverlays(painter, client);
    painter.restore();
}
