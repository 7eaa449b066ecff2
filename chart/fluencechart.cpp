/*
 * Draws a neutron spectrum over faint kerma curves in chart units, with y rising from the bottom
 * of the data area. The order matters: the legend is drawn first because its rows decide how high
 * the data area may be, then both vertical scales are fixed, and only then can points be placed.
 * Later drawing covers earlier, so grid, kerma curves, frame, labels and spectrum follow in that
 * order. The returned layout carries the scales used, for turning values into the same heights
 * afterwards.
 */
#include "fluencechart.h"

#include "canvastext.h"
#include "chartunits.h"
#include "screenunits.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

using ChartUnits::toSingle;

constexpr quint32 GridColor = 0xB4B4B4;
constexpr quint32 SpectrumColor = 0x000000;
constexpr double DataRight = 23.025850929940457; // 10·ln 10: 1.0E+2 MeV
constexpr double LegendTop = 16.3; // just below the surface's top edge at 16.5
constexpr double LegendSample = 1.2; // length of a legend entry's line
constexpr double MinDataTop = 6.0;

using CanvasText::placeText;
using CanvasText::TextMeasure;

struct LegendEntry {
    QString text;
    quint32 rgb;
};

// Rows from LegendTop down, left to right over the data area's width; returns
// the bottom of the last row.
double drawLegend(ChartCanvas& canvas, const TextMeasure& measure, const QVector<LegendEntry>& entries)
{
    const double rowHeight = measure.lineHeight();
    const double gap = 0.8;
    double x = 0, top = LegendTop;
    canvas.setLineWidth(2);
    for (const LegendEntry& entry : entries) {
        const double width = LegendSample + 0.3 + measure.width(entry.text);
        // An entry that would pass the right edge starts a new row, but one at x = 0 stays however
        // wide it is, so no row is left empty. With widths 12 and 11 the second would start at
        // 12.8 and end at 23.8, past 23.03, and so wraps.
        if (x > 0 && x + width > DataRight) {
            x = 0;
            top -= rowHeight;
        }
        const float lineY = toSingle(top - rowHeight / 2);
        canvas.line(toSingle(x), lineY, toSingle(x + LegendSample), lineY, entry.rgb);
        placeText(canvas, x + LegendSample + 0.3, top, entry.text);
        x += width + gap;
    }
    return entries.isEmpty() ? LegendTop : top - rowHeight;
}

QString tr(const char* text) { return QCoreApplication::translate("SpectrumChart", text); }

}

double SpectrumChartLayout::densityToY(double density) const
{
    const double span = ticks.high - ticks.low;
    // With ticks from 0 to 2 and dataTop 15, a density of 0.5 lies at 3.75. An empty range puts
    // everything on the bottom line instead of dividing by zero.
    return span > 0 ? (density - ticks.low) / span * dataTop : 0;
}

double SpectrumChartLayout::kermaToY(double kerma) const
{
    const double span = logKermaHigh - logKermaLow;
    // The kerma must be positive for its logarithm; DrawSpectrumChart drops other points before
    // calling this. Without a range the value goes to mid-height.
    return span > 0 ? (std::log(kerma) - logKermaLow) / span * dataTop : dataTop / 2;
}

quint32 faintColor(quint32 rgb, double alpha)
{
    // Each channel is mixed with 255: at alpha 0.3 a channel of 128 becomes 38.4 + 178.5, rounded
    // to 217. Alpha must lie between 0 and 1, or a channel could spill into its neighbour when
    // they are packed.
    const auto mix = [alpha](quint32 channel) { return quint32(std::lround(channel * alpha + 255 * (1 - alpha))); };
    return mix((rgb >> 16) & 0xFF) << 16 | mix((rgb >> 8) & 0xFF) << 8 | mix(rgb & 0xFF);
}

SpectrumChartLayout DrawSpectrumChart(ChartCanvas& canvas, const SpectrumChartContent& content)
{
    const TextMeasure measure(canvas);
    canvas.clear();
    canvas.setFontSize(CanvasText::Points);

    QVector<LegendEntry> legend;
    if (!content.spectrumName.isEmpty())
        legend.append(
            { content.lineEnergy ? tr("単色線源 (縦線)") : tr("E·φ(E)、単位レサジーあたり (規格化)"), SpectrumColor });
    for (const SpectrumChartCurve& curve : content.curves)
        legend.append({ curve.name, faintColor(curve.rgb) });
    const double legendBottom = drawLegend(canvas, measure, legend);

    SpectrumChartLayout layout;
    // One legend row of height 1 ends at 15.3 and gives a top of 14.9. The lower limit keeps a
    // usable height under a long legend.
    layout.dataTop = std::max(MinDataTop, legendBottom - 0.4);
    double high = 0;
    for (const double d : content.densities)
        if (std::isfinite(d))
            high = std::max(high, d);
    // Five percent of headroom above the highest finite density; without a positive one the scale
    // is made for 0 to 1.
    layout.ticks = linearTicks(0, high > 0 ? high * 1.05 : 1.0, 6);
    // All curves share one range. It starts inverted and stays so when no kerma is positive and
    // finite; the test below then leaves both limits at 0.
    double logLow = INFINITY, logHigh = -INFINITY;
    for (const SpectrumChartCurve& curve : content.curves) {
        for (const double k : curve.kermas) {
            if (k > 0 && std::isfinite(k)) {
                logLow = std::min(logLow, std::log(k));
                logHigh = std::max(logHigh, std::log(k));
            }
        }
    }
    if (logLow <= logHigh) {
        // A little room above and below so that the curves stay off the frame.
        const double pad = std::max(0.05 * (logHigh - logLow), 0.1);
        // The pad is in natural logarithms: a span of 20 gets 1 at each end, while a constant
        // curve gets 0.1, so that the span is never zero.
        layout.logKermaLow = logLow - pad;
        layout.logKermaHigh = logHigh + pad;
    }
    const float top = toSingle(layout.dataTop);
    const float right = toSingle(DataRight);

    // Grid: every multiple of every decade of energy, and every density tick.
    CanvasText::drawEnergyGrid(canvas, top, GridColor);
    for (const double tick : layout.ticks.values) {
        const float y = toSingle(layout.densityToY(tick));
        canvas.line(0.0f, y, right, y, GridColor);
    }

    // The kerma curves first, faint and 1 pixel wide, behind the spectrum.
    canvas.setLineWidth(1);
    for (const SpectrumChartCurve& curve : content.curves) {
        // The shorter list sets the count, so an index is valid in both.
        const qsizetype count = std::min(curve.energies.size(), curve.kermas.size());
        CanvasText::drawBrokenLine(canvas, count, faintColor(curve.rgb), [&](qsizetype i) -> std::optional<QPointF> {
            const double k = curve.kermas[i];
            // Written as a negation so that NaN is caught too. An absent point breaks the line
            // instead of joining its neighbours.
            if (!(k > 0) || !std::isfinite(k))
                return std::nullopt;
            return QPointF(ChartUnits::energyToX(curve.energies[i]), layout.kermaToY(k));
        });
    }

    canvas.setLineWidth(2);
    canvas.rectangle(0.0f, 0.0f, right, top);

    CanvasText::placeEnergyAxisText(canvas, measure, DataRight);
    const double lineHeight = measure.lineHeight();
    for (const double tick : layout.ticks.values) {
        const QString label = tickText(tick, layout.ticks.decimals);
        // Labels end 0.25 left of the axis whatever their width. Text is placed by its top edge,
        // so half a line is added to centre it on the tick.
        placeText(canvas, -0.25 - measure.width(label), layout.densityToY(tick) + lineHeight / 2, label);
    }

    // The spectrum, 2 pixels wide, over everything.
    if (content.lineEnergy) {
        const float x = toSingle(ChartUnits::energyToX(*content.lineEnergy));
        // A line energy off the axis is not drawn; NaN fails the comparison as well.
        if (x >= 0.0f && x <= right)
            canvas.line(x, 0.0f, x, top, SpectrumColor);
    } else {
        const qsizetype count = std::min(content.energies.size(), content.densities.size());
        CanvasText::drawBrokenLine(canvas, count, SpectrumColor, [&](qsizetype i) -> std::optional<QPointF> {
            const double d = content.densities[i];
            const double x = ChartUnits::energyToX(content.energies[i]);
            // Points beyond the energy axis are dropped, not clipped, so the line stops at the
            // last point inside the frame. Densities need only be finite, as zero has a place on a
            // linear axis.
            if (!std::isfinite(d) || !std::isfinite(x) || x < 0 || x > DataRight)
                return std::nullopt;
            return QPointF(x, layout.densityToY(d));
        });
    }
    return layout;
}
