#include "ratiochart.h"

#include "canvastext.h"
#include "chartunits.h"
#include "linestyles.h"
#include "screenunits.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

using ChartUnits::toSingle;

constexpr quint32 GridColor = 0xB4B4B4;
constexpr double LegendTop = 16.3; // just below the surface's top edge at 16.5
constexpr double LegendSample = 1.2; // length of a legend entry's line
// Floor for the top of the data area, so that a legend of many rows cannot squeeze the plot below
// 6 units.
constexpr double MinDataTop = 6.0;

using CanvasText::placeText;
using CanvasText::TextMeasure;

// Curves and lines drawn from now on take a line style (-1: solid, outside
// every series). The canvas draws a series in its series' style, and with
// series styles on, as DrawRatioChart turns them, series n is style n.
void useLineStyle(ChartCanvas& canvas, int style) { canvas.setSeries(style < 0 ? -1 : style); }

// Where each entry's row and left edge fall, rows from LegendTop down, left
// to right over the data area's width; `count` entries, then the text
// `more` when it is not empty. Returns the number of rows.
int placeLegend(const QVector<double>& widths, int count, double moreWidth, QVector<QPointF>* places)
{
    constexpr double gap = 0.8;
    double x = 0;
    int row = 0;
    const auto place = [&](double width) {
        if (x > 0 && x + width > RatioChartDataRight) {
            x = 0;
            ++row;
        }
        if (places)
            places->append(QPointF(x, row));
        x += width + gap;
    };
    for (int i = 0; i < count; ++i)
        place(widths[i]);
    if (moreWidth > 0)
        place(moreWidth);
    return count > 0 || moreWidth > 0 ? row + 1 : 0;
}

// Lays the entries out in rows from LegendTop down, drawing them, never
// below the data area's lowest top: the entries that fit, then
// "… and n more"; returns the bottom of the last row.
double drawLegend(ChartCanvas& canvas, const TextMeasure& measure, const QVector<LegendEntry>& entries)
{
    const double rowHeight = measure.lineHeight();
    const int maxRows = std::max(1, int((LegendTop - MinDataTop - 0.4) / rowHeight));
    QVector<double> widths;
    widths.reserve(entries.size());
    for (const LegendEntry& entry : entries)
        widths.append(LegendSample + 0.3 + measure.width(entry.name));
    int count = int(entries.size());
    QString more;
    if (placeLegend(widths, count, 0, nullptr) > maxRows) {
        do {
            --count;
            more = QCoreApplication::translate("RatioChart", "… ほか %1 本").arg(entries.size() - count);
        } while (count > 0 && placeLegend(widths, count, measure.width(more), nullptr) > maxRows);
    }
    QVector<QPointF> places;
    const int rows = placeLegend(widths, count, more.isEmpty() ? 0 : measure.width(more), &places);
    canvas.setLineWidth(2);
    for (int i = 0; i < count; ++i) {
        const LegendEntry& entry = entries[i];
        const double x = places[i].x();
        const double top = LegendTop - places[i].y() * rowHeight;
        // A line of its own in the entry's style (solid: the pixels of a plain line).
        const float lineY = toSingle(top - rowHeight / 2);
        useLineStyle(canvas, entry.style);
        canvas.setCurrentPosition(toSingle(x), lineY);
        canvas.lineTo(toSingle(x + LegendSample), lineY, entry.rgb);
        useLineStyle(canvas, -1);
        placeText(canvas, x + LegendSample + 0.3, top, entry.name);
    }
    if (!more.isEmpty())
        placeText(canvas, places.last().x(), LegendTop - places.last().y() * rowHeight, more);
    return rows == 0 ? LegendTop : LegendTop - rows * rowHeight;
}

}

double RatioChartLayout::ratioToY(double ratio) const
{
    // With ticks from 0.5 to 1.5 and dataTop 15, a ratio of 1 lands at 7.5. An empty span gives 0
    // instead of a division by zero.
    const double span = ticks.high - ticks.low;
    return span > 0 ? (ratio - ticks.low) / span * dataTop : 0;
}

RatioChartLayout DrawRatioChart(ChartCanvas& canvas, const RatioChartContent& content)
{
    const TextMeasure measure(canvas);
    canvas.clear();
    canvas.setSeriesStyles(true);
    canvas.setFontSize(CanvasText::Points);

    // The reference's entry stands for the line at 1, solid.
    QVector<LegendEntry> legend;
    if (!content.referenceName.isEmpty())
        legend.append({ QCoreApplication::translate("RatioChart", "%1 (基準 = 1)").arg(content.referenceName),
            content.referenceRgb, LineStyles::Solid });
    for (const RatioChartCurve& curve : content.curves)
        legend.append(curve.legend);
    const double legendBottom = drawLegend(canvas, measure, legend);

    RatioChartLayout layout;
    layout.dataTop = std::max(MinDataTop, legendBottom - 0.4);
    // The axis always shows 1, the reference itself.
    double low = 1, high = 1;
    for (const RatioChartCurve& curve : content.curves) {
        for (qsizetype i = 0; i < curve.ratios.size(); ++i) {
            if (curve.hasRatio[i] && std::isfinite(curve.ratios[i])) {
                low = std::min(low, curve.ratios[i]);
                high = std::max(high, curve.ratios[i]);
            }
        }
    }
    layout.ticks = linearTicks(low, high);
    const float top = toSingle(layout.dataTop);
    const float right = toSingle(RatioChartDataRight);

    // Grid: every multiple of every decade of energy, and every ratio tick.
    CanvasText::drawEnergyGrid(canvas, top, GridColor);
    for (const double tick : layout.ticks.values) {
        const float y = toSingle(layout.ratioToY(tick));
        canvas.line(0.0f, y, right, y, GridColor);
    }
    canvas.setLineWidth(2);
    canvas.rectangle(0.0f, 0.0f, right, top);

    CanvasText::placeEnergyAxisText(canvas, measure, RatioChartDataRight);
    const double lineHeight = measure.lineHeight();
    // Ratio labels right-aligned left of the frame, centred on their ticks.
    for (const double tick : layout.ticks.values) {
        const QString label = tickText(tick, layout.ticks.decimals);
        placeText(canvas, -0.25 - measure.width(label), layout.ratioToY(tick) + lineHeight / 2, label);
    }

    // The line at 1, then the curves, 2 pixels wide.
    if (!content.referenceName.isEmpty()) {
        canvas.setLineWidth(1);
        const float one = toSingle(layout.ratioToY(1.0));
        canvas.line(0.0f, one, right, one, content.referenceRgb);
        canvas.setLineWidth(2);
    }
    for (const RatioChartCurve& curve : content.curves) {
        const quint32 rgb = curve.legend.rgb;
        useLineStyle(canvas, curve.legend.style);
        CanvasText::drawBrokenLine(canvas, curve.energies.size(), rgb, [&](qsizetype i) -> std::optional<QPointF> {
            if (!curve.hasRatio[i] || !std::isfinite(curve.ratios[i]))
                return std::nullopt;
            return QPointF(ChartUnits::energyToX(curve.energies[i]), layout.ratioToY(curve.ratios[i]));
        });
    }
    useLineStyle(canvas, -1);
    return layout;
}
