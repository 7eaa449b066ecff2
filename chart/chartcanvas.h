// The chart surface without its widget: a persistent image in chart units, the
// drawing state that lasts between calls (current position, line width, font
// size), and a display list of everything drawn since the last clear, so the
// chart can be drawn again at another size or into a vector painter.
#pragma once

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <vector>

class ChartCanvas : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 BackgroundColor = 0xFFFFFF;
    static constexpr quint32 ForegroundColor = 0x000000;
    static constexpr qreal DesignFontSize = 15.75;

    // clientSize in logical pixels; the image has clientSize × devicePixelRatio pixels.
    explicit ChartCanvas(const QSize& clientSize, qreal devicePixelRatio = 1.0, QObject* parent = nullptr);
    ~ChartCanvas() override;

    // The drawing operations. Positions are chart units, colours 0xRRGGBB.
    // A position that is not finite leaves the image and the state unchanged.
    void clear();
    void setLineWidth(int pixels);
    void line(float x1, float y1, float x2, float y2, quint32 rgb);
    void rectangle(float x1, float y1, float x2, float y2);
    void point(float x, float y, quint32 rgb);
    void lineTo(float x, float y, quint32 rgb);
    void setCurrentPosition(float x, float y);
    void setFontSize(qreal points);
    // Text in the foreground colour with its cell's top-left corner at the current
    // position. Afterwards the position is the start of the next line (left edge,
    // one line lower) or, for a text that continues its line, its right-hand end.
    void text(const QString& s, bool endsLine);

    // Curves drawn from now on (a point and the lines that continue from it)
    // belong to the curve plotted series-th, 0 the first; -1: to none.
    void setSeries(int series) { m_series = series; }
    int series() const { return m_series; }
    // Off (the default): every curve solid. On: a curve after the first is drawn
    // in its line style (LineStyles::viewerStyle). A change redraws what the
    // display list holds in the new styles.
    void setSeriesStyles(bool on);
    bool seriesStyles() const { return m_seriesStyles; }
    int styleOfSeries(int series) const;

    // Light bands drawn under everything else (the 1 sd of computed curves):
    // each a closed outline in chart units, filled in its colour at low
    // alpha. Kept apart from the display list; drawn only while shown (off at
    // first), so that without them every pixel is as before. Cleared by clear().
    struct Band {
        quint32 rgb = 0;
        QVector<float> coords; // x,y pairs of the outline
        bool operator==(const Band& other) const { return rgb == other.rgb && coords == other.coords; }
    };
    void setBands(const QVector<Band>& bands);
    const QVector<Band>& bands() const { return m_bands; }
    void setBandsShown(bool on);
    bool bandsShown() const { return m_bandsShown; }
    // The alpha of a band's fill, of 255.
    static constexpr int BandAlpha = 64;

    QPointF currentPosition() const;
    int lineWidth() const { return m_lineWidth; }
    qreal fontSize() const { return m_fontSize; }

    const QImage& image() const;
    QSize clientSize() const { return m_clientSize; }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    // A new client size or pixel ratio: the image is drawn again from the display list.
    void resize(const QSize& clientSize, qreal devicePixelRatio);

    // Draws the background and the display list into targetSize (the painter's
    // units) with the same operations that made the image. Cut to the client
    // area, lines, curves and dots end where the image ends them, while texts
    // are drawn whole (a figure's margin holds them).
    void replay(QPainter& painter, const QSizeF& targetSize, bool cutToClient = false) const;
    // Entries of the display list; a whole polyline or a run of lines is one entry.
    int displayListSize() const { return int(m_entries.size()); }
    // Where the texts drawn reach (their cells and their ink), in logical pixels
    // of the client area; may reach beyond it. Empty when there is no text.
    QRectF textBounds() const;

Q_SIGNALS:
    // The part of the image that changed, in logical pixels of the client area.
    void changed(const QRect& logicalRect);

private:
    enum class Kind : quint8 { Segments, Polyline, Rectangle, Text };
    struct Entry {
        Kind kind = Kind::Segments;
        bool startsWithDot = false; // a polyline that begins with a point
        int series = -1; // of a polyline: the curve it draws
        qreal dashAlong = 0; // of a dashed polyline drawn live: its length so far, client pixels
        int width = 1;
        quint32 rgb = 0;
        qreal fontSize = 0;
        QVector<float> coords; // x,y pairs in chart units
        QString text;
    };
    qreal liveFontScale() const;
    QPainter& painter();
    void endPainting() const;
    void allocateImage();
    Entry& pushEntry(Kind kind, quint32 rgb);
    void dropCoveredEntry();
    static bool sameGeometry(const Entry& a, const Entry& b);
    void drawEntries(QPainter& p, const QSizeF& client, qreal fontScale, bool cutToClient = false) const;
    void drawBands(QPainter& p, const QSizeF& client) const;
    void notify(const QRectF& logical);
    void redrawImage();

    QSize m_clientSize;
    qreal m_devicePixelRatio = 1.0;
    qreal m_dpi = 96.0;
    QImage m_image;
    mutable QPainter m_painter;
    float m_x = 0.0f, m_y = 0.0f;
    int m_lineWidth = 1;
    qreal m_fontSize = DesignFontSize;
    int m_series = -1;
    bool m_seriesStyles = false;
    QVector<Band> m_bands;
    bool m_bandsShown = false;
    std::vector<Entry> m_entries;
};
