/*
 * Draws a log-log chart on a ChartCanvas: first the empty chart, then a table of energies and
 * kerma factors as a curve over it. The grid lines are placed at sums of natural logarithms, the
 * same scale that energyToX and kermaToY give the curve's points, so both agree without sharing
 * data. DrawChartFrame begins by clearing the canvas, so a curve has to be plotted after it.
 */
#include "chartframe.h"

#include "chartunits.h"
#include "palette.h"

#include <array>
#include <cmath>

namespace {

constexpr quint32 GridColor = 0xB4B4B4;

struct AxisText {
    const char* text;
    double x;
    double y;
    bool endsLine;
};

void placeText(ChartCanvas& canvas, const AxisText& t)
{
    canvas.setCurrentPosition(ChartUnits::toSingle(t.x), ChartUnits::toSingle(t.y));
    canvas.text(QString::fromUtf8(t.text), t.endsLine);
}

}

void DrawChartFrame(ChartCanvas& canvas)
{
    using ChartUnits::toSingle;
    const double ln10 = std::log(10.0);

    canvas.clear();
    canvas.setLineWidth(1);
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            // Line j of decade i stands at ln(j * 10^(i-1)). For i = 2 and j = 5 that is 2.303 +
            // 1.609 = 3.912, where energyToX puts 5.0E-7 MeV. The line for j = 10 falls on the
            // next decade's j = 1.
            const float x = toSingle((i - 1) * ln10 + std::log(double(j)));
            canvas.line(x, 0.0f, x, toSingle(16.118), GridColor);
        }
    }
    for (int i = 1; i <= 7; ++i) {
        for (int j = 1; j <= 10; ++j) {
            const float y = toSingle((i - 1) * ln10 + std::log(double(j)));
            canvas.line(0.0f, y, toSingle(23.026), y, GridColor);
        }
    }
    // The frame's sides lie on the outermost grid lines, 10 ln 10 and 7 ln 10, and cover them
    // because it is drawn later.
    canvas.setLineWidth(2);
    canvas.rectangle(0.0f, 0.0f, toSingle(23.0259), toSingle(16.1181));

    // Energy axis, in the font size in force when the routine starts.
    static constexpr std::array<AxisText, 7> energyTexts = { {
        { "Energy  MeV", 11, -0.8, true },
        { "1.0E-8", -1, -0.1, true },
        { "1.0E-6", 3, -0.1, true },
        { "1.0E-4", 7.6, -0.1, true },
        { "1.0E-2", 12.2, -0.1, true },
        { "1.0E+0", 16.8, -0.1, true },
        { "1.0E+2", 21, -0.1, true },
    } };
    for (const AxisText& t : energyTexts)
        placeText(canvas, t);

    // Unit of the kerma-factor axis: "Gy m" continues its line, so the smaller
    // "2" hangs from the same top and reads as an exponent.
    placeText(canvas, { "Gy m", -2.8, 13.1, false });
    canvas.setFontSize(10);
    canvas.text(QStringLiteral("2"), true);
    canvas.setFontSize(16);

    static constexpr std::array<AxisText, 8> kermaTexts = { {
        { "1.0E-13", -3.3, 16.4, true },
        { "1.0E-14", -3.3, 14.1, true },
        { "1.0E-15", -3.3, 11.8, true },
        { "1.0E-16", -3.3, 9.5, true },
        { "1.0E-17", -3.3, 7.2, true },
        { "1.0E-18", -3.3, 4.9, true },
        { "1.0E-19", -3.3, 2.6, true },
        { "1.0E-20", -3.3, 0.5, true },
    } };
    for (const AxisText& t : kermaTexts)
        placeText(canvas, t);
}

bool PlotCurve(ChartCanvas& canvas, const ViewState& state)
{
    // Map the whole table first, so a table with a point that has no logarithm
    // leaves the chart as it was.
    std::array<float, 2 * size_t(TablePointCount)> points {};
    for (int i = 1; i <= TablePointCount; ++i) {
        const TableSlot& e = state.EnergyTable[size_t(i)];
        const TableSlot& k = state.KermaTable[size_t(i)];
        // Written as !(v > 0), the test also refuses NaN, which v <= 0 would let through.
        if (!e || !k || !(*e > 0.0) || !(*k > 0.0) || !std::isfinite(*e) || !std::isfinite(*k))
            return false;
        // A finite point beyond the frame is not refused: a kerma factor of 1.0E-12 maps to y =
        // 18.42, above the frame's 16.12.
        const float x = ChartUnits::toSingle(ChartUnits::energyToX(*e));
        const float y = ChartUnits::toSingle(ChartUnits::kermaToY(*k));
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        points[2 * size_t(i - 1)] = x;
        points[2 * size_t(i - 1) + 1] = y;
    }

    const quint32 color = PaletteColor(state.ColorIndex);
    canvas.point(points[0], points[1], color);
    for (size_t i = 1; i < size_t(TablePointCount); ++i)
        canvas.lineTo(points[2 * i], points[2 * i + 1], color);
    return true;
}
