/*
 * Measures a figure's texts in logical pixels in two interchangeable ways, from glyph and kerning
 * tables built into the program or through Qt's font metrics. The tables are walked in whole font
 * units and only the result is scaled, with no font looked up; the Qt way cuts the text into
 * Japanese and other runs and lays their widths end to end. The table way gives an em to a
 * character it does not know, so designFaceHolds has to approve the texts before its figures can
 * be relied on. Shortening rests on advance alone and so works with either.
 */
#include "figuretext.h"

#include "designfacedata.h"
#include "screenunits.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace {

// A point is 1/72 inch and a pixel 1/96, so 12 points are 16 pixels and 15.75 points are 21.
qreal pixelsOf(qreal points) { return points * 96.0 / 72.0; }

constexpr char16_t Ellipsis = 0x2026;

// Kana, kanji and the full-width forms: one em wide in the Japanese faces.
bool fullWidth(char16_t c)
{
    // Tests a single UTF-16 unit: both halves of a surrogate pair fall outside these ranges. So do
    // the half-width katakana, which lie between the last two.
    return (c >= 0x3000 && c <= 0x30FF) // CJK symbols and punctuation, hiragana, katakana
        || (c >= 0x3400 && c <= 0x4DBF) // CJK extension A
        || (c >= 0x4E00 && c <= 0x9FFF) // CJK unified ideographs
        || (c >= 0xF900 && c <= 0xFAFF) // CJK compatibility ideographs
        || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6); // full-width forms
}

// Binary search, so the glyph table must stay sorted by rising code. Null means that the face has
// no such character.
const DesignFaceData::Glyph* glyphOf(char16_t c)
{
    const DesignFaceData::Glyph* begin = DesignFaceData::Glyphs;
    const DesignFaceData::Glyph* end = begin + DesignFaceData::GlyphCount;
    const auto* at
        = std::lower_bound(begin, end, c, [](const DesignFaceData::Glyph& g, char16_t code) { return g.code < code; });
    return at != end && at->code == c ? at : nullptr;
}

// Binary search again: the pairs must be sorted by left character, then by right. A pair that is
// not listed has no kerning and gives 0.
int kernOf(char16_t left, char16_t right)
{
    const DesignFaceData::Kern* begin = DesignFaceData::Kerns;
    const DesignFaceData::Kern* end = begin + DesignFaceData::KernCount;
    const auto* at = std::lower_bound(begin, end, std::make_pair(left, right),
        [](const DesignFaceData::Kern& k, const std::pair<char16_t, char16_t>& pair) {
            return std::make_pair(k.left, k.right) < pair;
        });
    return at != end && at->left == left && at->right == right ? at->value : 0;
}

// The design face's metrics scaled to a size; a full-width character is an
// em square, its ink the em box between the face's ascender and descender.
class DesignFaceText final : public FigureText {
public:
    explicit DesignFaceText(qreal points)
        : m_scale(pixelsOf(points) / DesignFaceData::UnitsPerEm)
    {
    }
    qreal ascent() const override { return DesignFaceData::Ascender * m_scale; }
    qreal descent() const override { return -DesignFaceData::Descender * m_scale; }
    qreal lineSpacing() const override { return height() + DesignFaceData::LineGap * m_scale; }
    QString family() const override { return QStringLiteral("Liberation Serif"); }

    qreal advance(const QString& text) const override
    {
        return walk(text, [](int, int, const DesignFaceData::Glyph*) {}) * m_scale;
    }

    QRectF ink(const QString& text) const override
    {
        // The first box replaces these zeros instead of being joined with them; otherwise the
        // origin would count as ink in every text.
        qreal left = 0, right = 0, top = 0, bottom = 0;
        bool any = false;
        const auto add = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
            left = any ? std::min(left, x0) : x0;
            right = any ? std::max(right, x1) : x1;
            top = any ? std::min(top, y0) : y0;
            bottom = any ? std::max(bottom, y1) : y1;
            any = true;
        };
        // The tables measure y upwards from the baseline and the box downwards, hence the turned
        // signs, with yMax giving the top. A glyph whose outline has no width adds no ink, though
        // walk still moves the pen past it.
        walk(text, [&](int pen, int advance, const DesignFaceData::Glyph* g) {
            if (!g) // full width
                add(pen, -DesignFaceData::Ascender, pen + advance, -DesignFaceData::Descender);
            else if (g->xMax > g->xMin)
                add(pen + g->xMin, -g->yMax, pen + g->xMax, -g->yMin);
        });
        if (!any)
            return QRectF();
        return QRectF(QPointF(left * m_scale, top * m_scale), QPointF(right * m_scale, bottom * m_scale));
    }

private:
    // Each character's pen position and advance in font units, kerned
    // against the one before it; a full-width character has no glyph here.
    // Returns where the pen ends.
    template <typename Visit> int walk(const QString& text, Visit visit) const
    {
        int pen = 0;
        char16_t previous = 0;
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            const DesignFaceData::Glyph* g = glyphOf(c);
            // Kerning moves the pen before the visit, so ink and advance agree. Glyphs of advance
            // 1400 and 900 with a kern of -100 are visited at 0 and 1300, and the pen ends at
            // 2200.
            if (previous)
                pen += kernOf(previous, c);
            const int advance = g ? g->advance : DesignFaceData::UnitsPerEm;
            visit(pen, advance, g);
            pen += advance;
            // Zero after a character without a glyph: the next one is then not kerned against it.
            previous = g ? c : 0;
        }
        return pen;
    }

    qreal m_scale;
};

// A device of 96 dpi to measure texts against, as the figure is drawn.
const QImage& measuringDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre times 0.0254 is 96.01, which Qt rounds to 96 dpi.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

// The installed fonts, as the painter draws each text: in runs, each in its
// face (figureFont).
class InstalledText final : public FigureText {
public:
    explicit InstalledText(qreal points)
        : m_font(figureFont(points))
        , m_japaneseFont(figureFont(points, true))
        , m_metrics(m_font, &measuringDevice())
        , m_japanese(m_japaneseFont, &measuringDevice())
    {
    }
    qreal ascent() const override { return m_metrics.ascent(); }
    qreal descent() const override { return m_metrics.descent(); }
    qreal lineSpacing() const override { return m_metrics.lineSpacing(); }
    QString family() const override { return m_font.family(); }
    qreal advance(const QString& text) const override
    {
        qreal x = 0;
        for (const Run& run : runs(text))
            x += of(run).horizontalAdvance(run.text);
        return x;
    }
    QRectF ink(const QString& text) const override
    {
        QRectF box;
        qreal x = 0;
        for (const Run& run : runs(text)) {
            // Each run's box starts from its own origin, so it is moved by the advances of the
            // runs before it.
            box |= of(run).tightBoundingRect(run.text).translated(x, 0);
            x += of(run).horizontalAdvance(run.text);
        }
        return box;
    }

private:
    const QFontMetricsF& of(const Run& run) const { return run.japanese ? m_japanese : m_metrics; }

    // The fonts stay declared before the metrics: members are initialised in this order, and the
    // metrics are built from the fonts.
    QFont m_font, m_japaneseFont;
    QFontMetricsF m_metrics, m_japanese;
};
}

std::unique_ptr<FigureText> FigureText::designFace(qreal points) { return std::make_unique<DesignFaceText>(points); }

std::unique_ptr<FigureText> FigureText::installed(qreal points) { return std::make_unique<InstalledText>(points); }

bool FigureText::designFaceDrawn()
{
    // Decided at the first call and kept for the life of the program, so a later change of the
    // figure font goes unnoticed.
    static const bool drawn = [] {
        const QString family = figureFont(12).family();
        return family.compare(QLatin1String("Liberation Serif"), Qt::CaseInsensitive) == 0
            || family.compare(QString::fromUtf8(FontNames::TimesNewRoman), Qt::CaseInsensitive) == 0;
    }();
    return drawn;
}

QString FigureText::elided(const QString& text, qreal width) const
{
    if (advance(text) <= width)
        return text;
    QString shortened = text;
    while (!shortened.isEmpty()) {
        shortened.chop(1);
        // The chop above may have taken only the second half of a surrogate pair; the first half
        // must not be left alone before the ellipsis.
        if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
            shortened.chop(1);
        QString candidate = shortened + QChar(Ellipsis);
        if (advance(candidate) <= width)
            return candidate;
    }
    // Reached when even the ellipsis is wider than the width: it is returned all the same, so a
    // caller can get more than it asked for.
    return QString(QChar(Ellipsis));
}

QVector<FigureText::Run> FigureText::runs(const QString& text)
{
    QVector<Run> out;
    for (const QChar c : text) {
        const bool japanese = fullWidth(c.unicode());
        // A run ends where the kind of character changes, so joining the runs gives the text back.
        // An empty text has no runs.
        if (out.isEmpty() || out.last().japanese != japanese)
            out.append(Run { QString(), japanese });
        out.last().text += c;
    }
    return out;
}

bool FigureText::hasJapanese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return fullWidth(c.unicode()); });
}

bool FigureText::designFaceHolds(const QStringList& texts)
{
    for (const QString& text : texts) {
        for (const QChar c : text) {
            // Full-width characters pass without a glyph because walk gives them one em. An empty
            // list of texts is held.
            if (!fullWidth(c.unicode()) && !glyphOf(c.unicode()))
                return false;
        }
    }
    return true;
}
