// The chart widget: a frame with a 2-pixel sunken border whose client area shows
// the chart canvas, with the two line overlays of the crosshair drawn above the
// image. Pointer moves over the client area are reported in chart units.
#pragma once

#include "chartcanvas.h"

#include <QFrame>
#include <QHash>
#include <QLineF>
#include <QVector>

#include <optional>

class ChartView;
class PlainRasterWriter;

// A straight line above the chart image, in chart units; clearing the canvas
// does not touch it. Each change repaints only the strips the line covered and
// covers now.
class LineOverlay {
public:
    LineOverlay(const LineOverlay&) = delete;
    LineOverlay& operator=(const LineOverlay&) = delete;

    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    // x1 = x2 = x, and y1 = y2 = y. A value that is not finite is ignored.
    void setX(float x);
    void setY(float y);
    void setLine(float x1, float y1, float x2, float y2);
    void setColor(quint32 rgb);
    quint32 color() const { return m_rgb; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    int width() const { return m_width; }

private:
    friend class ChartView;
    LineOverlay(ChartView* view, float x1, float y1, float x2, float y2);

    ChartView* m_view;
    float m_x1, m_y1, m_x2, m_y2;
    quint32 m_rgb = 0xFF0000;
    int m_width = 2;
    bool m_visible = true;
};

class ChartView : public QFrame {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // The canvas, sized to the client area first (a hidden widget gets its
    // resize event only when it is shown).
    ChartCanvas& canvas();
    const ChartCanvas& canvas() const;
    LineOverlay& line1() { return m_line1; }
    LineOverlay& line2() { return m_line2; }
    const LineOverlay& line1() const { return m_line1; }
    const LineOverlay& line2() const { return m_line2; }

    // What the chart shows (image from the display list, then the visible
    // overlays when asked) drawn into targetSize in the painter's units; cut
    // to the client area as ChartCanvas::replay cuts it.
    void replay(QPainter& painter, const QSizeF& targetSize, bool withOverlays = true, bool cutToClient = false) const;

    // Whether a repaint onto a plain raster surface is written straight into
    // it (on unless turned off, as a test does to see the painter's pixels).
    void setPaintsByCopying(bool on) { m_byCopying = on; }

Q_SIGNALS:
    // Pointer position in chart units, single precision.
    void pointerMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class LineOverlay;
    QRect overlayRect(const LineOverlay& line) const;
    void overlayMoved(const QRect& before, const LineOverlay& line);
    void drawOverlays(QPainter& painter, const QSizeF& client) const;
    void drawOverlay(QPainter& painter, const LineOverlay& line, const QSizeF& client) const;
    void fitCanvas() const;
    // A line's ends in client pixels, far-off ends cut; none when nothing of it is left.
    static std::optional<QLineF> deviceLine(const LineOverlay& line, const QSizeF& client);
    // The rectangles a line's stroke covers over its strip, from the strip's corner.
    const QVector<QRect>& lineRects(const LineOverlay& line, const QRect& strip, const QSizeF& client) const;
    // A repaint written straight into a plain raster surface.
    void paintByCopying(const PlainRasterWriter& writer, const QRegion& region, const QRect& client) const;
    void canvasChanged(const QRect& logicalRect);

    mutable ChartCanvas m_canvas;
    QRect m_pendingCanvasRect; // canvas changes not painted yet, as one rectangle
    LineOverlay m_line1;
    LineOverlay m_line2;

public:
    // A line's place between pixels, as its stroke's rectangles are kept by.
    struct LineKey {
        double ax = 0, ay = 0, bx = 0, by = 0;
        int width = 0;
        QSize strip;
        QSizeF client;
        bool operator==(const LineKey& o) const
        {
            return ax == o.ax && ay == o.ay && bx == o.bx && by == o.by && width == o.width && strip == o.strip
                && client == o.client;
        }
    };

private:
    static constexpr int MaxLinePlaces = 1024; // beyond it they are found anew
    mutable QHash<LineKey, QVector<QRect>> m_lineRects;
    bool m_byCopying = true;
};

size_t qHash(const ChartView::LineKey& key, size_t seed = 0);
