/*
 * Works out where each part of an energy chart goes and then draws it through a FigureInk. A
 * constructor runs layOut, which turns the request's curves into series in data units, measures
 * the texts, and fixes the margins, the data area, the tick labels, the titles and the legend
 * rows. The first reason a figure can't be made is kept as its failure. draw only reads those
 * results, so it can serve a painter or another ink alike, and smallestSize repeats whole layouts
 * to search for a size that has no failure. Marks from addLine stay in data units until draw.
 */
#include "figurelayout.h"

#include "chartfigure.h"
#include "chartunits.h"
#include "controls.h"
#include "figureink.h"
#include "figuretext.h"
#include "linestyles.h"
#include "palette.h"
#include "ratioset.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr int Padding = 10; // white around everything
constexpr int LargestSide = 16384; // a figure's side, at most
constexpr qreal LegendSampleLength = 40; // pixels at the legend's 14 points
constexpr qreal SampleGap = 8;
constexpr qreal LegendGap = 16; // between the axis texts and the legend, and between legend columns
constexpr qreal MaxNameWidth = 360; // a longer name is shortened with "…"
constexpr qreal ExponentRatio = 0.7; // an exponent's size to its label's
constexpr double DefaultEnergyLow = 1e-8, DefaultEnergyHigh = 1e2;
constexpr double DefaultKermaLow = 1e-20, DefaultKermaHigh = 1e-13;

// A point is 1/72 inch and a logical pixel 1/96, so 14 points become about 18.67 pixels.
qreal pixelsOf(qreal points) { return points * 96.0 / 72.0; }

// The sign is put on apart from the digits so that the caller chooses the minus character. A
// positive exponent gets no sign.
QString signedExponent(int exponent, const QChar minus)
{
    return (exponent < 0 ? QString(minus) : QString()) + QString::number(std::abs(exponent));
}

// C++'s % takes the sign of the dividend: -3 % 2 is -1, while this gives 1. The result lies in 0
// to b - 1 for a positive b.
int floorMod(int a, int b) { return ((a % b) + b) % b; }

// Values of a log axis to label, densest first: 1, 2 and 5 times every
// power of ten; every power of ten; every second one (even exponents).
QVector<QVector<double>> logTiers(double low, double high)
{
    // The tolerance keeps an end of the range that is itself a tick value, when log10 or pow lands
    // a hair to the wrong side of it. It is relative in the comparisons below, because the values
    // span many powers of ten.
    const double eps = 1e-9;
    // Starting from the decade at or below the low end lets its multiples in even when the decade
    // itself is out. For 3 to 200 the exponents run from 0 to 2: the fine tier is 5, 10, 20, 50,
    // 100, 200, the decades are 10 and 100, and the even exponents leave 100. With only two
    // decades, all three tiers are returned.
    const int first = int(std::floor(std::log10(low) + eps));
    const int last = int(std::floor(std::log10(high) + eps));
    QVector<double> fine, decades, seconds;
    for (int e = first; e <= last; ++e) {
        const double decade = std::pow(10.0, e);
        for (const int m : { 1, 2, 5 }) {
            const double v = m * decade;
            if (v >= low * (1 - eps) && v <= high * (1 + eps))
                fine.append(v);
        }
        if (decade >= low * (1 - eps) && decade <= high * (1 + eps)) {
            decades.append(decade);
            if (floorMod(e, 2) == 0)
                seconds.append(decade);
        }
    }
    // A long range is labelled by its decades alone.
    if (decades.size() >= 3)
        return { decades, seconds };
    return { fine, decades, seconds };
}

// Grid lines of a log axis: every power of ten (major) and every multiple of
// one from 2 to 9 (minor).
void logGrid(double low, double high, QVector<double>* major, QVector<double>* minor)
{
    const double eps = 1e-9;
    const int first = int(std::floor(std::log10(low) + eps));
    const int last = int(std::floor(std::log10(high) + eps));
    for (int e = first; e <= last; ++e) {
        for (int m = 1; m <= 9; ++m) {
            const double v = m * std::pow(10.0, e);
            if (v >= low * (1 - eps) && v <= high * (1 + eps))
                (m == 1 ? major : minor)->append(v);
        }
    }
}

}

// Any language other than "en" gets the Japanese text; the same holds for the other titles and the
// reference entry.
QString FigureLayout::energyTitle(const QString& language)
{
    return language == QLatin1String("en") ? QStringLiteral("Neutron energy (MeV)")
                                           : QStringLiteral("中性子エネルギー (MeV)");
}

QString FigureLayout::kermaTitle(const QString& language)
{
    return language == QLatin1String("en") ? QStringLiteral("Kerma factor (Gy m²)")
                                           : QStringLiteral("カーマ係数 (Gy m²)");
}

QString FigureLayout::ratioTitle(const QString& language)
{
    return language == QLatin1String("en") ? QStringLiteral("Kerma factor ratio") : QStringLiteral("カーマ係数の比");
}

QString FigureLayout::referenceEntry(const QString& language, const QString& reference)
{
    return (language == QLatin1String("en") ? QStringLiteral("%1 (reference = 1)") : QStringLiteral("%1 (基準 = 1)"))
        .arg(reference);
}

// Decides which metrics the whole layout uses. The design face is taken only if it holds each
// character the figure may show, as one missing glyph would make the measured widths differ from
// the drawn ones. PNG uses the installed fonts regardless.
bool FigureLayout::measuresWithDesignFace(const FigureRequest& request)
{
    if (request.format == FigureRequest::Format::Png)
        return false;
    // A PDF draws with the installed fonts: their metrics must be the design face's.
    if (request.format == FigureRequest::Format::Pdf && !FigureText::designFaceDrawn())
        return false;
    // The labels' characters, the titles and the legend's names as drawn.
    QStringList texts { QStringLiteral("0123456789.E+-\u00D7\u2212\u2026"), energyTitle(request.language),
        kermaTitle(request.language), ratioTitle(request.language) };
    // Each curve is tested as a possible reference too, so the answer doesn't depend on which one
    // was chosen.
    for (const PlottedCurve& curve : request.curves) {
        texts.append(ChartFigure::plainName(curve.name));
        texts.append(referenceEntry(request.language, ChartFigure::plainName(curve.name)));
    }
    return FigureText::designFaceHolds(texts);
}

// Both layOut and draw get their metrics here, so a text is measured the same way in each.
// m_designFace must be set before the first call.
std::unique_ptr<FigureText> FigureLayout::textAt(qreal points) const
{
    return m_designFace ? FigureText::designFace(points) : FigureText::installed(points);
}

QString FigureLayout::textFamily() const { return textAt(m_fontSize)->family(); }

FigureLayout::FigureLayout(const FigureRequest& request) { layOut(request, request.size); }

// An invalid size means that the data area takes its default sides and the figure grows around it;
// a valid one is kept, and the data area gets what the margins leave.
FigureLayout::FigureLayout(const FigureRequest& request, const QSize& size) { layOut(request, size); }

// Only the first reason is kept. Most callers carry on afterwards, so the layout still ends with a
// usable data area and size.
bool FigureLayout::refuse(const QString& what)
{
    if (!m_failure)
        m_failure = FigureFailure { what, true };
    return false;
}

// The share of the axis is taken between logarithms: with a range of 1e-8 to 1e2, an energy of
// 1e-3 gives (-3 + 8) / 10 = 0.5, the middle of the data area. It needs m_plot and a positive
// energy, and does not limit the result to the area.
double FigureLayout::xOf(double energy) const
{
    const double f = (std::log10(energy) - std::log10(m_xLow)) / (std::log10(m_xHigh) - std::log10(m_xLow));
    return m_plot.left() + f * m_plot.width();
}

// Pixels grow downwards, so the share is taken off the bottom edge. The ratio axis is linear and
// the kerma axis logarithmic; in ratio mode the range is final only once its ticks are chosen.
double FigureLayout::yOf(double value) const
{
    const double f = m_ratio ? (value - m_yLow) / (m_yHigh - m_yLow)
                             : (std::log10(value) - std::log10(m_yLow)) / (std::log10(m_yHigh) - std::log10(m_yLow));
    return m_plot.bottom() - f * m_plot.height();
}

// The order of the steps matters. The height of the data area needs only the energy labels' ink;
// the kerma ticks and the legend's columns need that height; the side margins need both of those;
// and only then is the width known that decides the energy ticks. xOf and yOf can't be used until
// m_plot is set.
void FigureLayout::layOut(const FigureRequest& request, QSize size)
{
    m_ratio = request.ratioReference >= 0;
    m_grid = request.grid;
    m_fontSize = request.fontSize > 0 ? request.fontSize : DefaultFontSize;
    const QString& language = request.language;
    if (request.energies.isSet()) {
        m_xLow = request.energies.low;
        m_xHigh = request.energies.high;
    }
    if (!m_ratio && request.kermas.isSet()) {
        m_yLow = request.kermas.low;
        m_yHigh = request.kermas.high;
    }
    // Written as a negated condition so that a NaN limit is refused as well. A ratio's vertical
    // range isn't checked, since it is derived from the points further down.
    if (!(m_xLow > 0 && m_xHigh > m_xLow && (m_ratio || (m_yLow > 0 && m_yHigh > m_yLow)))) {
        refuse(QStringLiteral("a range of the figure is empty"));
        return;
    }

    // The curves, and the legend in their order.
    const auto styleOf = [&request](int i) { return i < request.styles.size() ? request.styles[i] : 0; };
    if (m_ratio) {
        const RatioSet set = ratiosTo(request.curves, request.ratioReference);
        if (set.reference < 0) {
            refuse(QStringLiteral("the reference is not one of the tables"));
            return;
        }
        const PlottedCurve& reference = request.curves[set.reference];
        m_oneRgb = PaletteColor(reference.colorIndex);
        // The reference has an entry in the legend but no series of its own, so in ratio mode the
        // entries and m_series don't share indexes.
        m_legend.append({ referenceEntry(language, reference.name), *m_oneRgb, LineStyles::Solid });
        double low = 1, high = 1; // the axis always shows 1, the reference itself
        for (const RatioSeries& s : set.series) {
            const PlottedCurve& curve = request.curves[s.curve];
            Series series { PaletteColor(curve.colorIndex), styleOf(s.curve), {}, {} };
            for (const RatioPoint& p : s.ratio.points) {
                // A point without a usable ratio stays in the series as NaN. That keeps x and y
                // equally long and makes draw break the curve there instead of bridging the gap.
                const bool ok = p.ok() && std::isfinite(p.ratio);
                series.x.append(p.energy);
                series.y.append(ok ? p.ratio : std::numeric_limits<double>::quiet_NaN());
                // Points outside the shown energies are kept for drawing but don't stretch the
                // vertical axis.
                if (ok && p.energy >= m_xLow && p.energy <= m_xHigh) {
                    low = std::min(low, p.ratio);
                    high = std::max(high, p.ratio);
                }
            }
            m_series.append(series);
            m_legend.append({ curve.name, series.rgb, series.style });
        }
        m_yLow = low;
        m_yHigh = high;
    } else {
        for (int i = 0; i < request.curves.size(); ++i) {
            const PlottedCurve& curve = request.curves[i];
            Series series { PaletteColor(curve.colorIndex), styleOf(i), {}, {} };
            // Stops at the shorter of the two lists, so a surplus energy or kerma is ignored.
            for (qsizetype k = 0; k < curve.energies.size() && k < curve.kermas.size(); ++k) {
                const double kerma = curve.kermas[k];
                series.x.append(curve.energies[k]);
                // Zero and negative kermas have no logarithm, so they become gaps in the curve.
                series.y.append(kerma > 0 && std::isfinite(kerma) ? kerma : std::numeric_limits<double>::quiet_NaN());
            }
            m_series.append(series);
            m_legend.append({ curve.name, series.rgb, series.style });
        }
    }
    // With no entries there are no rows, no box and no legend width, so the later steps need no
    // case of their own for this.
    if (request.legend == FigureRequest::Legend::None)
        m_legend.clear();

    // Text metrics at 96 dpi.
    m_xTitle = energyTitle(language);
    m_yTitle = m_ratio ? ratioTitle(language) : kermaTitle(language);
    // Must come before the first textAt, which reads it.
    m_designFace = measuresWithDesignFace(request);
    const std::unique_ptr<FigureText> text = textAt(m_fontSize);
    const std::unique_ptr<FigureText> smallText = textAt(m_fontSize * ExponentRatio);
    const FigureText& metrics = *text;
    const FigureText& smallMetrics = *smallText;
    const qreal em = pixelsOf(m_fontSize);
    const qreal tickGap = std::round(0.4 * em);
    const qreal titleGap = std::round(0.35 * em);
    const bool power = request.ticks == FigureRequest::Ticks::Power;
    const qreal raise = std::round(0.45 * metrics.ascent());

    // A label with its ink measured from its own baseline at the origin.
    const auto makeLabel = [&](double value, const QString& decimal, int exponent, int mantissa) {
        // Everything in a label is relative to a baseline at the origin until the end of the
        // layout, when the tick's position is known and added.
        Label label;
        label.value = value;
        if (power) {
            label.text = mantissa == 1 ? QStringLiteral("10") : QStringLiteral("%1×10").arg(mantissa);
            label.exponent = signedExponent(exponent, QChar(0x2212));
            // The exponent starts where the base text's advance ends, and is raised by a negative
            // y.
            label.exponentBaseline = QPointF(metrics.advance(label.text), -raise);
            // The ink of base and exponent together counts as one box, so that the label is
            // centred and spaced as a whole.
            label.ink
                = metrics.ink(label.text).united(smallMetrics.ink(label.exponent).translated(label.exponentBaseline));
        } else {
            label.text = decimal;
            label.ink = metrics.ink(label.text);
        }
        return label;
    };
    const auto logLabel = [&](double value) {
        // The small addition stops a power of ten whose logarithm falls just short from slipping a
        // decade, which would give a mantissa of 10. For 5e-3 the logarithm is about -2.3, so the
        // exponent is -3 and the mantissa 5: "5.0E-3", or 5×10 with a raised −3.
        const int exponent = int(std::floor(std::log10(value) + 1e-9));
        const int mantissa = int(std::lround(value / std::pow(10.0, exponent)));
        const QString decimal = QStringLiteral("%1.0E%2%3")
                                    .arg(mantissa)
                                    .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                    .arg(std::abs(exponent));
        return makeLabel(value, decimal, exponent, mantissa);
    };
    const auto labelsOf = [&](const QVector<double>& values) {
        QVector<Label> labels;
        for (const double v : values)
            labels.append(logLabel(v));
        return labels;
    };
    const auto widest = [](const QVector<Label>& labels) {
        qreal w = 0;
        for (const Label& l : labels)
            w = std::max(w, l.ink.width());
        return w;
    };
    // Both extents start at 0, so the baseline is always within them, and top is never positive.
    const auto tallest = [](const QVector<Label>& labels) {
        qreal top = 0, bottom = 0;
        for (const Label& l : labels) {
            top = std::min(top, l.ink.top());
            bottom = std::max(bottom, l.ink.bottom());
        }
        return std::pair<qreal, qreal> { top, bottom };
    };

    // Which tier will fit depends on the width, not yet known here. The margins are therefore
    // sized for the labels of all tiers, so that choosing one later can't change them.
    const QVector<QVector<double>> xTiers = logTiers(m_xLow, m_xHigh);
    QVector<Label> xCandidates;
    for (const QVector<double>& tier : xTiers)
        xCandidates += labelsOf(tier);

    // Vertical: the half of a label above the data area's top, the energy
    // labels and the title below it.
    const qreal lineHeight = metrics.height();
    const auto [xInkTop, xInkBottom] = tallest(xCandidates);
    const qreal top = std::ceil(Padding + std::max(lineHeight / 2, 0.5 * em));
    // The energy labels start below the lower half of the lowest kerma label,
    // so the two never meet at the corner.
    const qreal xLabelsGap = std::ceil(std::max(tickGap, (xInkBottom - xInkTop) / 2 + 0.3 * em));
    // From the data area down: the gap, the labels' ink above and below their baseline, the
    // title's gap and line, and the padding. xInkTop is negative or zero, so subtracting it adds
    // the height above the baseline.
    const qreal bottom
        = std::ceil(xLabelsGap - xInkTop + std::max<qreal>(xInkBottom, 0) + titleGap + lineHeight + Padding);
    const qreal plotHeight = size.isValid() ? size.height() - top - bottom : DefaultPlotHeight;
    if (plotHeight < MinPlotSide)
        refuse(QStringLiteral("too small"));

    // The legend's rows (outside: in columns as high as the data area).
    const qreal legendPoints = m_fontSize * LegendFontRatio;
    // The legend's pixel constants are meant for 14 points and scaled from there. draw repeats
    // this and the two sample sizes below, so a change here must be made there too, or texts and
    // samples will leave their rows.
    const qreal legendScale = legendPoints / 14.0;
    const std::unique_ptr<FigureText> legendText = textAt(legendPoints);
    const FigureText& legendMetrics = *legendText;
    const qreal rowHeight = std::ceil(std::max<qreal>(legendMetrics.lineSpacing(), 20 * legendScale));
    const qreal sample = std::round(LegendSampleLength * legendScale);
    const qreal sampleGap = std::round(SampleGap * legendScale);
    QVector<qreal> rowWidths;
    for (const LegendEntry& entry : m_legend) {
        // The width is measured on the shortened name, which is also the one kept for drawing.
        // m_names, rowWidths and later m_rows follow the order of m_legend.
        const QString name = legendMetrics.elided(ChartFigure::plainName(entry.name), MaxNameWidth * legendScale);
        m_names.append(name);
        rowWidths.append(std::ceil(sample + sampleGap + legendMetrics.advance(name)));
    }
    const bool outside = request.legend == FigureRequest::Legend::Outside && !m_legend.isEmpty();
    // At least one row per column, because this is a divisor below. A height of 300 with rows of
    // 24 gives 12, so the 13th entry starts a new column.
    const int perColumn = std::max(1, int(std::max<qreal>(plotHeight, 0) / rowHeight));
    qreal legendWidth = 0;
    // Each column is as wide as its widest row and brings one gap. Widths of 100, 120 and 90 at
    // two per column give 120 + 16 + 90 + 16 = 242. The rows are placed further down with the same
    // column breaks; the two loops must agree.
    if (outside) {
        qreal column = 0;
        for (int i = 0; i < rowWidths.size(); ++i) {
            if (i > 0 && i % perColumn == 0) {
                legendWidth += column + LegendGap;
                column = 0;
            }
            column = std::max(column, rowWidths[i]);
        }
        legendWidth += column + LegendGap;
        if (rowHeight > plotHeight)
            refuse(QStringLiteral("too small"));
    }

    // The ratio axis's ticks: as many as fit, at most eight.
    QVector<Label> yLabels;
    const qreal yGap = 0.4 * em;
    // Neighbours need half of each label's height plus the gap between their ticks: two labels 14
    // pixels high with a gap of 7.5 need 21.5. Positions come from `fraction` because m_plot isn't
    // set yet. Fewer than two labels can't show a scale and count as not fitting.
    const auto yFits = [&](const QVector<Label>& labels, const std::function<double(double)>& fraction) {
        for (int i = 1; i < labels.size(); ++i) {
            const qreal spacing = std::abs(fraction(labels[i].value) - fraction(labels[i - 1].value)) * plotHeight;
            if (spacing < (labels[i].ink.height() + labels[i - 1].ink.height()) / 2 + yGap)
                return false;
        }
        return labels.size() >= 2;
    };
    if (m_ratio) {
        bool fitted = false;
        // Each try starts from the range of the points, as the axis limits are replaced only on
        // the try that ends the loop.
        for (int most = 8; most >= 2 && !fitted; --most) {
            const LinearTicks ticks = linearTicks(m_yLow, m_yHigh, most);
            QVector<Label> labels; // a ratio is never a power
            for (const double v : ticks.values) {
                Label l;
                l.value = v;
                l.text = tickText(v, ticks.decimals);
                l.ink = metrics.ink(l.text);
                labels.append(l);
            }
            const double low = ticks.low, high = ticks.high;
            if (yFits(labels, [low, high](double v) { return (v - low) / (high - low); })) {
                fitted = true;
                yLabels = labels;
                // The axis takes over the range that belongs to the ticks, the same one the fit
                // was tested with. Keeping the old one would place the labels at other distances
                // than those checked.
                m_yLow = low;
                m_yHigh = high;
                m_yMajor = ticks.values;
            }
        }
        if (!fitted)
            refuse(QStringLiteral("too small"));
    } else {
        const double l0 = std::log10(m_yLow), span = std::log10(m_yHigh) - l0;
        const auto fraction = [l0, span](double v) { return (std::log10(v) - l0) / span; };
        bool fitted = false;
        // The tiers come densest first, so the first that fits shows the most labels.
        for (const QVector<double>& tier : logTiers(m_yLow, m_yHigh)) {
            const QVector<Label> labels = labelsOf(tier);
            if (yFits(labels, fraction)) {
                yLabels = labels;
                fitted = true;
                break;
            }
        }
        if (!fitted)
            refuse(QStringLiteral("too small"));
        logGrid(m_yLow, m_yHigh, &m_yMajor, &m_yMinor);
    }

    // Horizontal: the kerma title and labels left of the data area, the half
    // of the last energy label and the legend right of it.
    const qreal halfX = std::ceil(widest(xCandidates) / 2);
    // The wider of two needs decides: the kerma title with its labels, or the overhang of the
    // first energy label.
    const qreal left
        = std::ceil(std::max(Padding + lineHeight + titleGap + widest(yLabels) + tickGap, Padding + halfX));
    const qreal right = halfX + (outside ? legendWidth : 0) + Padding;
    const qreal plotWidth = size.isValid() ? size.width() - left - right : DefaultPlotWidth;
    if (plotWidth < MinPlotSide)
        refuse(QStringLiteral("too small"));
    m_size = size.isValid() ? size : QSize(int(left + plotWidth + right), int(top + plotHeight + bottom));
    // Kept at least one pixel each way, so that the remaining steps have a real rectangle to work
    // with even after a refusal.
    m_plot = QRectF(left, top, std::max<qreal>(plotWidth, 1), std::max<qreal>(plotHeight, 1));

    // The energy labels: the densest tier whose labels keep apart.
    const qreal xGap = 0.5 * em;
    // From here m_plot is set, so the distances are taken with xOf itself.
    bool xFitted = false;
    for (const QVector<double>& tier : xTiers) {
        const QVector<Label> labels = labelsOf(tier);
        bool apart = labels.size() >= 2;
        for (int i = 1; i < labels.size() && apart; ++i)
            apart = xOf(labels[i].value) - xOf(labels[i - 1].value)
                >= (labels[i].ink.width() + labels[i - 1].ink.width()) / 2 + xGap;
        if (apart) {
            m_xLabels = labels;
            xFitted = true;
            break;
        }
    }
    if (!xFitted)
        refuse(QStringLiteral("too small"));
    logGrid(m_xLow, m_xHigh, &m_xMajor, &m_xMinor);
    // A labelled multiple of a decade (a short range) is a major line too.
    for (const Label& l : m_xLabels) {
        // Comparing for equality works because logTiers and logGrid form each value in the same
        // way, as m times pow(10, e). For 10 to 100 with labels at 20 and 50, those two lines move
        // from minor to major.
        if (m_xMinor.removeAll(l.value) > 0)
            m_xMajor.append(l.value);
    }

    // Each label's ink centred on its tick: below the data area, or left of it.
    const qreal xBaseline = m_plot.bottom() + xLabelsGap - xInkTop;
    for (Label& l : m_xLabels) {
        // The baseline is set first, then the exponent and the ink are moved by it from the origin
        // to their final place.
        l.baseline = QPointF(xOf(l.value) - l.ink.center().x(), xBaseline);
        l.exponentBaseline += l.baseline;
        l.ink.translate(l.baseline);
    }
    for (Label& l : yLabels) {
        // Aligned by the right edge of the ink, so labels of different widths end at the same
        // distance from the data area.
        l.baseline = QPointF(m_plot.left() - tickGap - l.ink.right(), yOf(l.value) - l.ink.center().y());
        l.exponentBaseline += l.baseline;
        l.ink.translate(l.baseline);
    }
    m_yLabels = yLabels;

    m_xTitleBaseline = QPointF(m_plot.center().x() - metrics.advance(m_xTitle) / 2,
        xBaseline + std::max<qreal>(xInkBottom, 0) + titleGap + metrics.ascent());
    // Turned a quarter left: along the data area's height, its top towards the labels.
    const qreal labelsLeft = m_plot.left() - tickGap - widest(yLabels);
    // Held with its coordinates exchanged: x is the position down the figure and y the one across,
    // and draw swaps them back. The turned text runs upwards, so it starts half its length below
    // the centre. Its descent side faces the labels, hence the descent is taken off as well as the
    // gap.
    m_yTitleBaseline
        = QPointF(m_plot.center().y() + metrics.advance(m_yTitle) / 2, labelsLeft - titleGap - metrics.descent());
    // Each title along its axis, no longer than the data area.
    if (metrics.advance(m_yTitle) > m_plot.height() || metrics.advance(m_xTitle) > m_plot.width())
        refuse(QStringLiteral("too small"));

    // The legend's rows: beside the data area, or in a box at a top corner of it.
    if (outside) {
        qreal x = m_plot.right() + halfX + LegendGap;
        qreal column = 0;
        for (int i = 0; i < rowWidths.size(); ++i) {
            if (i > 0 && i % perColumn == 0) {
                x += column + LegendGap;
                column = 0;
            }
            column = std::max(column, rowWidths[i]);
            m_rows.append(QRectF(x, m_plot.top() + (i % perColumn) * rowHeight, rowWidths[i], rowHeight));
        }
    } else if (!m_legend.isEmpty()) {
        // The box exists only when there are entries, so taking the largest width below is valid.
        // Its height has one inset in total, half above the rows and half below.
        const qreal inset = std::round(0.5 * em);
        const qreal boxWidth = *std::max_element(rowWidths.cbegin(), rowWidths.cend()) + 2 * inset;
        const qreal boxHeight = rowHeight * rowWidths.size() + inset;
        // The top corner that hides fewer points of the curves, the right one when even.
        const QRectF rightBox(m_plot.right() - inset - boxWidth, m_plot.top() + inset, boxWidth, boxHeight);
        const QRectF leftBox(m_plot.left() + inset, m_plot.top() + inset, boxWidth, boxHeight);
        // Counts the data points, not the lines between them. Gaps and energies without a
        // logarithm are passed over, as they have no position.
        int hiddenRight = 0, hiddenLeft = 0;
        for (const Series& series : m_series) {
            for (qsizetype i = 0; i < series.x.size(); ++i) {
                if (!std::isfinite(series.y[i]) || !(series.x[i] > 0))
                    continue;
                const QPointF p(xOf(series.x[i]), yOf(series.y[i]));
                hiddenRight += rightBox.contains(p) ? 1 : 0;
                hiddenLeft += leftBox.contains(p) ? 1 : 0;
            }
        }
        m_legendBox = hiddenLeft < hiddenRight ? leftBox : rightBox;
        if (boxWidth + 2 * inset > m_plot.width() || boxHeight + 2 * inset > m_plot.height())
            refuse(QStringLiteral("too small"));
        for (int i = 0; i < rowWidths.size(); ++i)
            m_rows.append(QRectF(
                m_legendBox.left() + inset, m_legendBox.top() + inset / 2 + i * rowHeight, rowWidths[i], rowHeight));
    }
}

// Grows the given size only as far as needed and never shrinks it. Height comes first, tried at
// the largest width; the vertical layout doesn't depend on the width, so the height found still
// holds while the width is searched.
QSize FigureLayout::smallestSize(const FigureRequest& request, const QSize& size)
{
    const auto fits = [&request](const QSize& s) { return !FigureLayout(request, s).failure(); };
    const auto highFits = [&request](int height) {
        // Wide enough for any energy labels: only the height can fail.
        return !FigureLayout(request, QSize(LargestSide, height)).failure();
    };
    // Without a valid size the search starts from the figure's natural one, built around the
    // default data area.
    const QSize start = size.isValid() ? size : FigureLayout(request, QSize()).size();
    int height = std::max(1, start.height());
    if (!highFits(height)) {
        // Halves the span between a height that fails (lo) and the upper bound (hi) until they are
        // neighbours, which takes about 14 layouts at most. From 300 the first try is 8342.
        // LargestSide itself is not tried, so it is what comes back if no smaller height fits.
        int lo = height, hi = LargestSide;
        while (lo + 1 < hi) {
            const int mid = lo + (hi - lo) / 2;
            (highFits(mid) ? hi : lo) = mid;
        }
        height = hi;
    }
    int width = std::max(1, start.width());
    if (!fits(QSize(width, height))) {
        int lo = width, hi = LargestSide;
        while (lo + 1 < hi) {
            const int mid = lo + (hi - lo) / 2;
            (fits(QSize(mid, height)) ? hi : lo) = mid;
        }
        width = hi;
    }
    return QSize(width, height);
}

// The ink lives until the end of the draw statement, so it is gone before the painter's state is
// restored. It is told which metrics the layout used, so that texts are placed as measured.
void FigureLayout::paint(QPainter& painter) const
{
    painter.save();
    draw(*painterInk(painter, m_designFace));
    painter.restore();
}

// The order of the calls is the stacking order: background, grid, curves, marks, frame, texts,
// legend.
void FigureLayout::draw(FigureInk& ink) const
{
    ink.fill(QRectF(QPointF(), QSizeF(m_size)), 0xFFFFFF);

    // Grid lines on pixel centres, all lines of a kind at once.
    const auto column = [](double x) { return std::floor(x) + 0.5; };
    const auto gridLines = [&](const QVector<double>& xs, const QVector<double>& ys) {
        QVector<QLineF> lines;
        for (const double v : xs) {
            const qreal x = column(xOf(v));
            lines.append(QLineF(x, m_plot.top(), x, m_plot.bottom()));
        }
        for (const double v : ys) {
            const qreal y = column(yOf(v));
            lines.append(QLineF(m_plot.left(), y, m_plot.right(), y));
        }
        return lines;
    };
    if (m_grid == FigureRequest::Grid::All)
        ink.lines(gridLines(m_xMinor, m_yMinor), FigurePen { MinorGridColor, 1, Qt::FlatCap, Qt::MiterJoin, {} });
    if (m_grid != FigureRequest::Grid::None)
        ink.lines(gridLines(m_xMajor, m_yMajor), FigurePen { MajorGridColor, 1, Qt::FlatCap, Qt::MiterJoin, {} });

    // The line at 1, then the curves, cut to the data area.
    ink.beginCut(m_plot);
    // Set only in ratio mode, where the vertical range always includes 1.
    if (m_oneRgb) {
        const qreal y = column(yOf(1.0));
        ink.lines({ QLineF(m_plot.left(), y, m_plot.right(), y) },
            FigurePen { *m_oneRgb, 1, Qt::FlatCap, Qt::MiterJoin, {} });
    }
    // Points far outside are brought near the area; the cut ends them.
    const double xLog0 = std::log10(m_xLow), xSpan = std::log10(m_xHigh) - xLog0;
    // In ratio mode the low end may be 0, which has no finite logarithm; these two are then not
    // used.
    const double yLog0 = std::log10(m_yLow), ySpan = std::log10(m_yHigh) - yLog0;
    // The same mapping as xOf and yOf, but held within 50 widths or heights of the data area, so
    // that an extreme value can't give the ink huge coordinates.
    const auto near = [&](double x, double y) {
        const double fx = (std::log10(x) - xLog0) / xSpan;
        const double fy = m_ratio ? (y - m_yLow) / (m_yHigh - m_yLow) : (std::log10(y) - yLog0) / ySpan;
        return QPointF(m_plot.left() + std::clamp(fx, -50.0, 50.0) * m_plot.width(),
            m_plot.bottom() - std::clamp(fy, -50.0, 50.0) * m_plot.height());
    };
    for (const Series& s : m_series) {
        // A dashed curve gets flat caps, since round ones would lengthen each dash and eat into
        // the gaps.
        FigurePen pen { s.rgb, 2, Qt::RoundCap, Qt::RoundJoin, LineStyles::dashPattern(s.style) };
        if (!pen.dashes.isEmpty())
            pen.cap = Qt::FlatCap;
        // Each unbroken run of points is one polyline.
        QPolygonF run;
        // Runs one step past the last point so that the final run is drawn too; the index is
        // tested first, before the lists are read.
        for (qsizetype i = 0; i <= s.x.size(); ++i) {
            if (i == s.x.size() || !std::isfinite(s.y[i]) || !(s.x[i] > 0)) {
                if (!run.isEmpty())
                    ink.polyline(run, pen);
                run.clear();
                continue;
            }
            run.append(near(s.x[i], s.y[i]));
        }
    }
    // Lines over the curves (a crosshair), each from and to a value pair.
    for (const Mark& m : m_marks) {
        // Marks are stored unchecked, so those without a place on a logarithmic axis are skipped
        // here.
        if (!(m.from.x() > 0 && m.to.x() > 0 && (m_ratio || (m.from.y() > 0 && m.to.y() > 0))))
            continue;
        QPointF a = near(m.from.x(), m.from.y()), b = near(m.to.x(), m.to.y());
        if (ChartUnits::clipSegment(a, b, m_plot))
            ink.polyline(QPolygonF({ a, b }), FigurePen { m.rgb, m.width, Qt::FlatCap, Qt::MiterJoin, {} });
    }
    ink.endCut();

    // Drawn after the cut has ended, as the outer half of the two-pixel frame lies outside the
    // data area. It also covers the curves' ends at the edge.
    ink.rect(m_plot, FigurePen { 0x000000, 2, Qt::SquareCap, Qt::MiterJoin, {} });

    const qreal exponentPoints = m_fontSize * ExponentRatio;
    for (const QVector<Label>* labels : { &m_xLabels, &m_yLabels }) {
        for (const Label& l : *labels) {
            ink.text(l.baseline, l.text, m_fontSize, 0x000000);
            // Empty for decimal labels and for ratios, which are text alone.
            if (!l.exponent.isEmpty())
                ink.text(l.exponentBaseline, l.exponent, exponentPoints, 0x000000);
        }
    }
    ink.text(m_xTitleBaseline, m_xTitle, m_fontSize, 0x000000);
    // Swaps the exchanged coordinates of the title back to across and down.
    ink.text(QPointF(m_yTitleBaseline.y(), m_yTitleBaseline.x()), m_yTitle, m_fontSize, 0x000000, true);

    // The legend.
    if (!m_legendBox.isEmpty())
        ink.rect(m_legendBox, FigurePen { MajorGridColor, 1, Qt::FlatCap, Qt::MiterJoin, {} }, 0xFFFFFF);
    // Must give the same sizes as in layOut, where the row widths were worked out.
    const qreal legendPoints = m_fontSize * LegendFontRatio;
    const qreal legendScale = legendPoints / 14.0;
    const std::unique_ptr<FigureText> legendText = textAt(legendPoints);
    const FigureText& metrics = *legendText;
    const qreal sample = std::round(LegendSampleLength * legendScale);
    const qreal sampleGap = std::round(SampleGap * legendScale);
    // Goes by the rows, so without a legend nothing is drawn here.
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRectF& row = m_rows[i];
        const qreal y = std::floor(row.center().y()) + 0.5;
        ink.polyline(QPolygonF({ QPointF(row.left(), y), QPointF(row.left() + sample, y) }),
            FigurePen { m_legend[i].rgb, 2, Qt::FlatCap, Qt::MiterJoin, LineStyles::dashPattern(m_legend[i].style) });
        // The baseline is set so that ascent and descent together are centred on the row: with 14
        // and 4 it lies 5 below the centre, and the text reaches 9 either way.
        ink.text(
            QPointF(row.left() + sample + sampleGap, row.center().y() + (metrics.ascent() - metrics.descent()) / 2),
            m_names[i], legendPoints, m_legend[i].rgb);
    }
}

// The ends are energies and values, not pixels, and are mapped when drawn. Later marks lie over
// earlier ones, and the layout is not affected.
void FigureLayout::addLine(const QPointF& from, const QPointF& to, quint32 rgb, qreal width)
{
    m_marks.append(Mark { from, to, rgb, width });
}
