#include "chartview.h"

#include "chartunits.h"
#include "controls.h"
#include "paintbands.h"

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

void ChartView::drawOverlay(QPainter& painter, const LineOverlay& line, const QSizeF& client) const
{
    if (!line.m_visible)
        return;
    QPointF a { double(line.m_x1), double(line.m_y1) };
    QPointF b { double(line.m_x2), double(line.m_y2) };
    if (!ChartUnits::clipSegment(a, b, ChartUnits::guardBox())) // far-off ends are cut, as on the canvas
        return;
    a = ChartUnits::chartToDevice(a.x(), a.y(), client);
    b = ChartUnits::chartToDevice(b.x(), b.y(), client);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(rgbColor(line.m_rgb), line.m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(a, b);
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
    for (const LineOverlay* line : { &m_line1, &m_line2 }) {
        const QRect strip = (overlayRect(*line) & dirty).translated(-client.topLeft());
        PaintBands::forEachBand(strip, [&](const QRect& band) {
            painter.setClipRect(band);
            drawOverlay(painter, *line, QSizeF(client.size()));
        });
    }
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
