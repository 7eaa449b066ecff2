/*
 * Gives a figure two ways out behind one FigureInk interface: strokes, fills and text go either to
 * a QPainter or into SVG markup. The drawing code makes the same calls for both, and each ink
 * turns pens, dashes, font sizes and clipping into its own terms so that the results match.
 * painterInk hands out the first kind for a painter the caller owns. FigureSvg::write makes the
 * second itself, runs the caller's drawing function between the document's head and its closing
 * tags, and sends the finished bytes to the device in one write.
 */
#include "figureink.h"

#include "controls.h"
#include "figuretext.h"
#include "screenunits.h"

#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QSize>

#include <cmath>
#include <memory>

namespace {

QPen qtPen(const FigurePen& pen)
{
    QPen out(rgbColor(pen.rgb), pen.width, Qt::SolidLine, pen.cap, pen.join);
    // Dash lengths count in pen widths, as Qt takes them; SvgInk has to multiply them out. With no
    // dashes the pen stays solid.
    if (!pen.dashes.isEmpty())
        out.setDashPattern(pen.dashes);
    return out;
}

class PainterInk final : public FigureInk {
public:
    PainterInk(QPainter& painter, bool designMetrics)
        : m_painter(painter)
        , m_designMetrics(designMetrics)
    {
        // Point sizes meant at 96 dpi, drawn at the device's.
        const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 0;
        // On a 600 dpi device the scale is 0.16, so 12 pt is set as 1.92 pt, which is 16 device
        // units there, the same as 12 pt at 96 dpi. A painter without a usable dpi keeps the sizes
        // as given.
        m_fontScale = deviceDpi > 0 ? 96.0 / deviceDpi : 1.0;
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_painter.setBrush(Qt::NoBrush);
    }

    void fill(const QRectF& rect, quint32 rgb) override { m_painter.fillRect(rect, rgbColor(rgb)); }
    void lines(const QVector<QLineF>& lines, const FigurePen& pen) override
    {
        m_painter.setPen(qtPen(pen));
        m_painter.drawLines(lines);
    }
    void polyline(const QPolygonF& points, const FigurePen& pen) override
    {
        m_painter.setPen(qtPen(pen));
        // A polyline of one point has no segment to stroke, so the point is drawn by itself to
        // stay visible.
        if (points.size() == 1)
            m_painter.drawPoint(points.first());
        else
            m_painter.drawPolyline(points);
    }
    void rect(const QRectF& rect, const FigurePen& pen, std::optional<quint32> fill) override
    {
        m_painter.setPen(qtPen(pen));
        m_painter.setBrush(fill ? QBrush(rgbColor(*fill)) : QBrush(Qt::NoBrush));
        m_painter.drawRect(rect);
        // The painter keeps its brush between calls; no brush is the state each method leaves
        // behind, so a fill does not leak into later shapes.
        m_painter.setBrush(Qt::NoBrush);
    }
    void text(const QPointF& baseline, const QString& text, qreal points, quint32 rgb, bool turned) override
    {
        m_painter.setPen(rgbColor(rgb));
        if (turned) {
            m_painter.save();
            // With the origin moved to the baseline point and the axes turned a quarter
            // counter-clockwise, the text is drawn at (0, 0) and reads upwards.
            m_painter.translate(baseline);
            m_painter.rotate(-90);
            m_fontPoints = -1;
        }
        const QPointF at = turned ? QPointF(0, 0) : baseline;
        if (!FigureText::hasJapanese(text)) {
            setFont(points, false);
            m_painter.drawText(at, text);
        } else {
            // Each run in its face, one after another as the figure measured them.
            const std::unique_ptr<FigureText> measure
                = m_designMetrics ? FigureText::designFace(points) : FigureText::installed(points);
            qreal x = 0;
            for (const FigureText::Run& run : FigureText::runs(text)) {
                setFont(points, run.japanese);
                m_painter.drawText(at + QPointF(x, 0), run.text);
                x += measure->advance(run.text);
            }
        }
        if (turned) {
            m_painter.restore();
            // restore() also brings back the font from before save(), so the remembered size may
            // no longer be the painter's. No size equals -1, so the next setFont sets the font
            // again.
            m_fontPoints = -1;
        }
    }
    void beginCut(const QRectF& rect) override
    {
        // The saved state is taken back in endCut, so each beginCut needs its endCut, and painter
        // settings made in between are lost there.
        m_painter.save();
        m_painter.setClipRect(rect);
    }
    void endCut() override
    {
        m_painter.restore();
        m_fontPoints = -1;
    }

private:
    // Skips the font change when size and face are those set last. This holds only while
    // m_fontPoints is reset after every restore().
    void setFont(qreal points, bool japanese)
    {
        if (points == m_fontPoints && japanese == m_japanese)
            return;
        m_painter.setFont(figureFont(points * m_fontScale, japanese));
        m_fontPoints = points;
        m_japanese = japanese;
    }

    QPainter& m_painter;
    bool m_designMetrics = false;
    qreal m_fontScale = 1;
    qreal m_fontPoints = -1;
    bool m_japanese = false;
};

// A coordinate to at most two decimals, without trailing zeros.
void appendNumber(QByteArray& out, qreal v)
{
    // NaN and infinity would not be valid numbers in the markup, so they are written as 0.
    if (!std::isfinite(v))
        v = 0;
    // Working in whole hundredths keeps the sign and digits consistent: -0.25 becomes -25 and is
    // written "-0.25", while -0.004 rounds to 0 and gets no minus sign.
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += QByteArray::number(hundredths / 100);
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        out += '.';
        // The tens digit is written even when it is 0, so 305 hundredths give "3.05"; a last digit
        // of 0 is dropped, so 1250 give "12.5".
        out += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            out += char('0' + fraction % 10);
    }
}

// Takes the six hex digits from the highest down, shifting by 20, 16 and so on to 0; 0xB4B4B4
// gives "#b4b4b4". Bits above the lowest 24 are ignored.
QByteArray colour(quint32 rgb)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out("#000000");
    for (int i = 0; i < 6; ++i)
        out[1 + i] = digits[(rgb >> (20 - 4 * i)) & 0xF];
    return out;
}

// Markup escaped, and characters XML does not allow left out.
QByteArray xmlText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            plain += c;
    }
    return plain.toHtmlEscaped().toUtf8();
}

// The texts name the design face first, then the face they were measured in,
// then any serif, so that every SVG viewer finds one of them.
QByteArray fontFamilies(const QString& drawn)
{
    const QString design = QString::fromUtf8(FontNames::TimesNewRoman);
    QString families = QLatin1Char('\'') + design + QLatin1Char('\'');
    // Names are compared without regard to case, so the design face is not listed twice. They
    // stand in single quotes because the attribute itself uses double ones.
    if (drawn.compare(design, Qt::CaseInsensitive) != 0)
        families += QStringLiteral(", '") + drawn + QLatin1Char('\'');
    families += QStringLiteral(", serif");
    return families.toHtmlEscaped().toUtf8();
}

// Appends elements to a byte array owned by the caller, which must outlive the ink. The document's
// head, font group and closing tags are written outside it.
class SvgInk final : public FigureInk {
public:
    explicit SvgInk(QByteArray& out)
        : m_out(out)
    {
    }

    void fill(const QRectF& rect, quint32 rgb) override
    {
        m_out += "<rect";
        box(rect);
        m_out += " fill=\"" + colour(rgb) + "\" stroke=\"none\"/>\n";
    }
    void lines(const QVector<QLineF>& lines, const FigurePen& pen) override
    {
        if (lines.isEmpty())
            return;
        m_out += "<path";
        stroke(pen);
        m_out += " d=\"";
        // Each line is a subpath of its own, such as M1,2L3,4, so one path element carries them
        // all without joining them.
        for (const QLineF& l : lines) {
            m_out += 'M';
            point(l.p1());
            m_out += 'L';
            point(l.p2());
        }
        m_out += "\"/>\n";
    }
    void polyline(const QPolygonF& points, const FigurePen& pen) override
    {
        if (points.isEmpty())
            return;
        // Each curve's stroke in a group of its own, its points as drawn.
        m_out += "<g";
        stroke(pen);
        m_out += "><polyline points=\"";
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (i > 0)
                m_out += ' ';
            point(points[i]);
        }
        // Repeating a single point makes a segment of no length, which a round or square cap turns
        // into a dot, matching the painter's single point.
        if (points.size() == 1) {
            m_out += ' ';
            point(points.first());
        }
        m_out += "\"/></g>\n";
    }
    void rect(const QRectF& rect, const FigurePen& pen, std::optional<quint32> fill) override
    {
        m_out += "<rect";
        box(rect);
        stroke(pen, fill);
        m_out += "/>\n";
    }
    void text(const QPointF& baseline, const QString& text, qreal points, quint32 rgb, bool turned) override
    {
        m_out += "<text x=\"";
        appendNumber(m_out, baseline.x());
        m_out += "\" y=\"";
        appendNumber(m_out, baseline.y());
        m_out += "\" font-size=\"";
        // SVG sizes are in pixels of 96 to the inch: 12 pt becomes 16.
        appendNumber(m_out, points * 96.0 / 72.0);
        m_out += '"';
        // Black is SVG's default text fill, so it is left out.
        if (rgb != 0)
            m_out += " fill=\"" + colour(rgb) + '"';
        if (turned) {
            // Turning about the baseline point itself leaves x and y as they are, and equals the
            // painter's translate and rotate.
            m_out += " transform=\"rotate(-90 ";
            point(baseline, ' ');
            m_out += ")\"";
        }
        m_out += " xml:space=\"preserve\">" + xmlText(text) + "</text>\n";
    }
    void beginCut(const QRectF& rect) override
    {
        // The counter lives as long as the ink, so ids run cut1, cut2 and onwards without
        // repeating in a document. The group opened here stays open until endCut, which must
        // follow for the markup to balance.
        const QByteArray id = "cut" + QByteArray::number(++m_cuts);
        m_out += "<clipPath id=\"" + id + "\"><rect";
        box(rect);
        m_out += "/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    }
    void endCut() override { m_out += "</g>\n"; }

private:
    void point(const QPointF& p, char between = ',')
    {
        appendNumber(m_out, p.x());
        m_out += between;
        appendNumber(m_out, p.y());
    }
    void box(const QRectF& r)
    {
        m_out += " x=\"";
        appendNumber(m_out, r.x());
        m_out += "\" y=\"";
        appendNumber(m_out, r.y());
        m_out += "\" width=\"";
        appendNumber(m_out, r.width());
        m_out += "\" height=\"";
        appendNumber(m_out, r.height());
        m_out += '"';
    }
    void stroke(const FigurePen& pen, std::optional<quint32> fill = std::nullopt)
    {
        // The fill is written even when there is none, since SVG would otherwise fill paths and
        // polylines with black.
        m_out += " fill=\"" + (fill ? colour(*fill) : QByteArray("none")) + "\" stroke=\"" + colour(pen.rgb)
            + "\" stroke-width=\"";
        appendNumber(m_out, pen.width);
        m_out += '"';
        // Caps and joins are written only where they differ from SVG's defaults, butt and miter.
        if (pen.cap != Qt::FlatCap)
            m_out += pen.cap == Qt::RoundCap ? " stroke-linecap=\"round\"" : " stroke-linecap=\"square\"";
        if (pen.join != Qt::MiterJoin)
            m_out += pen.join == Qt::RoundJoin ? " stroke-linejoin=\"round\"" : " stroke-linejoin=\"bevel\"";
        if (!pen.dashes.isEmpty()) {
            m_out += " stroke-dasharray=\"";
            for (qsizetype i = 0; i < pen.dashes.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                // SVG dashes are absolute lengths: a dash of 4 with a pen 2 wide is written as 8.
                appendNumber(m_out, pen.dashes[i] * pen.width);
            }
            m_out += '"';
        }
    }

    QByteArray& m_out;
    int m_cuts = 0;
};

}

// The ink keeps a reference to the painter, so the painter must outlive it. designMetrics selects
// the face that measures texts containing Japanese.
std::unique_ptr<FigureInk> painterInk(QPainter& painter, bool designMetrics)
{
    return std::make_unique<PainterInk>(painter, designMetrics);
}

namespace FigureSvg {

// Returns false when the device takes fewer bytes than the document has, and then writes through
// error, which must not be null.
bool write(QIODevice& device, const QSize& size, const QString& title, const QString& description,
    const QString& family, const std::function<void(FigureInk&)>& draw, QString* error)
{
    QByteArray out;
    out.reserve(qsizetype(64) * 1024);
    const QByteArray width = QByteArray::number(size.width()), height = QByteArray::number(size.height());
    // The viewBox repeats the pixel size, so one unit in the drawing is one pixel.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        + width + "px\" height=\"" + height + "px\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    out += "<title>" + xmlText(title) + "</title>\n<desc>" + xmlText(description) + "</desc>\n";
    out += "<g font-family=\"" + fontFamilies(family) + "\">\n";
    {
        SvgInk ink(out);
        draw(ink);
    }
    out += "</g>\n</svg>\n";
    if (device.write(out) != out.size()) {
        *error = device.errorString();
        return false;
    }
    return true;
}

}
