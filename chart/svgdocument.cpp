/*
 * Records painting as SVG text. QPainter gets the engine from paintEngine(), reports changes of
 * pen, brush and transform through updateState, and then calls the draw methods, which append
 * finished elements to the engine's body. Coordinates are transformed before they are written, so
 * no element carries a transform of its own. The engine reads the resolution and the font families
 * from the document that owns it, and data() wraps the body in the svg element whenever it is
 * asked.
 */
#include "svgdocument.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>

#include <cmath>

namespace {

// Text for XML: markup escaped, and without the control characters XML refuses.
QString xmlText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Carriage returns are dropped too. The escaping below covers double quotes, so the result
        // also fits inside a quoted attribute.
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            clean += c;
    }
    return clean.toHtmlEscaped();
}

// QString::number ignores the locale, so the decimal separator is a point, as SVG requires.
// Negative zero is written as 0.
QString number(qreal value)
{
    // Nine significant digits: far finer than a pixel over the chart.
    const QString text = QString::number(value, 'g', 9);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString pointList(const QPolygonF& points)
{
    QString list;
    list.reserve(points.size() * 16);
    for (const QPointF& p : points) {
        if (!list.isEmpty())
            list += QLatin1Char(' ');
        list += number(p.x()) + QLatin1Char(',') + number(p.y());
    }
    return list;
}

// Flat caps take the default branch, as butt is SVG's name for them.
const char* capName(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::SquareCap:
        return "square";
    case Qt::RoundCap:
        return "round";
    default:
        return "butt";
    }
}

const char* joinName(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::RoundJoin:
        return "round";
    case Qt::BevelJoin:
        return "bevel";
    default:
        return "miter";
    }
}

// Starts with a space so that it can be appended straight to an element. HexRgb leaves alpha out,
// so a translucent colour needs the second attribute: alpha 128 adds an opacity of about 0.502.
QString colorAttributes(const char* name, const QColor& color)
{
    QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), color.name(QColor::HexRgb));
    if (color.alpha() != 255)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(name), number(color.alphaF()));
    return text;
}

}

class SvgPaintEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass shapes on without emulating anything, which leaves
    // the transform to this class. The document is still under construction here, so only the
    // reference may be stored.
    explicit SvgPaintEngine(const SvgDocument& document)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_document(document)
    {
    }

    QString body;

    // Resets the state but keeps body, so a second painter on the same document adds to what the
    // first one drew.
    bool begin(QPaintDevice*) override
    {
        m_pen = QPen();
        m_brush = QBrush();
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::SVG; }

    // Copies only what is flagged as changed; the rest stays valid from earlier calls, so the
    // members must hold the painter's state between draws.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            writeShape("polyline", QPolygonF { lines[i].p1(), lines[i].p2() }, false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        // A polyline is never filled, whatever the brush. Other modes than OddEvenMode write no
        // fill-rule and so get SVG's default, nonzero.
        if (mode == PolylineMode)
            writeShape("polyline", polygon, false);
        else
            writeShape("polygon", polygon, true, mode == OddEvenMode);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Beyond scaling, a rectangle may no longer be parallel to the axes, so its corners
            // are written as a polygon. Otherwise mapRect gives the rectangle directly: at scale
            // 2, (1, 2) sized 3 by 4 becomes (2, 4) sized 6 by 8. It also keeps sizes positive
            // under a mirroring scale, as SVG allows no negative ones.
            if (m_transform.type() > QTransform::TxScale) {
                writeShape("polygon", QPolygonF(rects[i]), true);
                continue;
            }
            const QRectF r = m_transform.mapRect(rects[i]);
            body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                        .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
            body += fillAttributes(false) + strokeAttributes() + QStringLiteral("/>\n");
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        const bool filled = m_brush.style() != Qt::NoBrush;
        const bool oddEven = path.fillRule() == Qt::OddEvenFill;
        // Already in document units: the transform is applied here.
        const QTransform transform = m_transform;
        m_transform = QTransform();
        // Curves arrive here flattened into straight segments. Without a brush, a closed subpath
        // still becomes a polygon, so that its last corner is joined, while an open one must not
        // gain a closing line.
        for (const QPolygonF& polygon : path.toSubpathPolygons(transform)) {
            if (filled || polygon.isClosed())
                writeShape("polygon", polygon, filled, oddEven);
            else
                writeShape("polyline", polygon, false);
        }
        // Has to be put back, because updateState sets the transform again only when the painter
        // changes it.
        m_transform = transform;
    }

    // Pure virtual in QPaintEngine, so it must be defined; pixmaps add nothing to body.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QFont font = item.font();
        const QPointF at = m_transform.map(origin);
        // pixelSize() is -1 for a font sized in points, which is then converted at the document's
        // resolution: 12 points at 96 dpi are 16 pixels.
        qreal pixels = font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * m_document.m_dpi / 72.0;
        // The scale is the root of the determinant, so stretching by 2 across and 8 down counts as
        // 4.
        pixels *= scale();
        // A family without an entry in m_families keeps its own name.
        const QString family = m_document.m_families.value(font.family(), font.family());
        body += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\"")
                    .arg(number(at.x()), number(at.y()), xmlText(family), number(pixels));
        if (font.italic())
            body += QStringLiteral(" font-style=\"italic\"");
        if (font.weight() >= QFont::DemiBold)
            body += QStringLiteral(" font-weight=\"bold\"");
        // Qt paints text with the pen, so the pen's colour becomes the fill and the brush plays no
        // part.
        body += colorAttributes("fill", m_pen.color());
        // Without xml:space, runs of spaces inside a label would collapse into one.
        body += QStringLiteral(" xml:space=\"preserve\">") + xmlText(text) + QStringLiteral("</text>\n");
    }

private:
    // How much the transform enlarges a length, for pen widths and text sizes.
    qreal scale() const { return std::sqrt(std::abs(m_transform.determinant())); }

    QString strokeAttributes() const
    {
        if (m_pen.style() == Qt::NoPen || m_pen.brush().style() == Qt::NoBrush)
            return QStringLiteral(" stroke=\"none\"");
        // Qt draws a pen of width 0 one pixel wide, and a cosmetic pen ignores the transform. At
        // scale 3 a pen of width 2 is thus written as 6, or as 2 if cosmetic.
        const qreal width = m_pen.widthF() <= 0 ? 1.0 : m_pen.widthF() * (m_pen.isCosmetic() ? 1.0 : scale());
        return colorAttributes("stroke", m_pen.color())
            + QStringLiteral(" stroke-width=\"%1\" stroke-linecap=\"%2\" stroke-linejoin=\"%3\"")
                  .arg(number(width), QLatin1String(capName(m_pen.capStyle())),
                      QLatin1String(joinName(m_pen.joinStyle())));
    }

    QString fillAttributes(bool oddEven) const
    {
        if (m_brush.style() == Qt::NoBrush)
            return QStringLiteral(" fill=\"none\"");
        QString text = colorAttributes("fill", m_brush.color());
        if (oddEven)
            text += QStringLiteral(" fill-rule=\"evenodd\"");
        return text;
    }

    void writeShape(const char* element, const QPolygonF& points, bool filled, bool oddEven = false)
    {
        if (points.isEmpty())
            return;
        body += QLatin1Char('<') + QLatin1String(element) + QStringLiteral(" points=\"")
            + pointList(m_transform.map(points)) + QLatin1Char('"');
        // The fill must be given even when there is none, because SVG fills shapes in black by
        // default.
        body += (filled ? fillAttributes(oddEven) : QStringLiteral(" fill=\"none\"")) + strokeAttributes()
            + QStringLiteral("/>\n");
    }

    const SvgDocument& m_document;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

// A resolution of zero or less falls back to 96, as metric() and data() divide by it.
SvgDocument::SvgDocument(const QSize& size, int dpi)
    : m_size(size)
    , m_dpi(dpi > 0 ? dpi : 96)
    , m_engine(std::make_unique<SvgPaintEngine>(*this))
{
}

// Defined here, where SvgPaintEngine is complete, because the unique_ptr has to delete it.
SvgDocument::~SvgDocument() = default;

QPaintEngine* SvgDocument::paintEngine() const { return m_engine.get(); }

int SvgDocument::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // At 96 dpi, 800 pixels are 211.67 mm, reported as 212.
        return int(std::lround(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_dpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

QByteArray SvgDocument::data() const
{
    // Its size on paper is the painting's size at its resolution.
    const QString width = number(m_size.width() * 25.4 / m_dpi) + QStringLiteral("mm");
    const QString height = number(m_size.height() * 25.4 / m_dpi) + QStringLiteral("mm");
    // The view box stays in pixels, so the recorded coordinates need no conversion: 960 by 480 at
    // 96 dpi gives 254mm by 127mm with the box 0 0 960 480.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" "
                                  "height=\"%2\" viewBox=\"0 0 %3 %4\">\n")
                       .arg(width, height, QString::number(m_size.width()), QString::number(m_size.height()));
    if (!m_title.isEmpty())
        text += QStringLiteral("<title>") + xmlText(m_title) + QStringLiteral("</title>\n");
    if (!m_description.isEmpty())
        text += QStringLiteral("<desc>") + xmlText(m_description) + QStringLiteral("</desc>\n");
    text += m_engine->body;
    text += QStringLiteral("</svg>\n");
    return text.toUtf8();
}
