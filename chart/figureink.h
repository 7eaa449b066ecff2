// What a figure is drawn with: a few primitives (filled and stroked
// rectangles, lines, polylines, texts at a baseline, a cut to a rectangle) in
// logical pixels at 96 dpi, so that one drawing goes to a painter (images,
// PDF) or straight to SVG text. The SVG is written as the primitives come,
// without Qt's SVG library: a polyline per run of a curve, one path per kind
// of grid line, each text as text in the design face.
#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QPainter;

struct FigurePen {
    quint32 rgb = 0;
    qreal width = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QVector<qreal> dashes; // in widths of the pen, as QPen takes them; empty: solid
};

class FigureInk {
public:
    virtual ~FigureInk() = default;
    virtual void fill(const QRectF& rect, quint32 rgb) = 0;
    virtual void lines(const QVector<QLineF>& lines, const FigurePen& pen) = 0;
    virtual void polyline(const QPolygonF& points, const FigurePen& pen) = 0;
    // A rectangle's outline, over its fill when it has one.
    virtual void rect(const QRectF& rect, const FigurePen& pen, std::optional<quint32> fill = std::nullopt) = 0;
    // Text from its baseline's start, `points` at 96 dpi; turned a quarter
    // left about the baseline's start when `turned`.
    virtual void text(const QPointF& baseline, const QString& text, qreal points, quint32 rgb, bool turned = false) = 0;
    // What follows is cut to `rect` until the cut is ended.
    virtual void beginCut(const QRectF& rect) = 0;
    virtual void endCut() = 0;
};

// Primitives onto a painter whose units are the figure's logical pixels;
// point sizes are drawn at the device's resolution. A text with Japanese in
// it is set in runs, each in its face, placed as the figure measured them:
// with the design face's metrics (`designMetrics`) or the installed fonts'.
std::unique_ptr<FigureInk> painterInk(QPainter& painter, bool designMetrics = false);

namespace FigureSvg {

// An SVG document of `size` pixels (its view box the same), with what `draw`
// draws; `title` and `description` are plain text, `family` the face its
// texts were measured in. False, with the reason in
// *error, when the device would not take it.
bool write(QIODevice& device, const QSize& size, const QString& title, const QString& description,
    const QString& family, const std::function<void(FigureInk&)>& draw, QString* error);

}
