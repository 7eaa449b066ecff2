// The ratio chart: every plotted curve divided by a reference curve against
// energy, on the chart surface of the main chart (same chart units, the same
// log energy axis from 1.0E-8 to 1.0E+2 MeV), with a linear ratio axis whose
// ticks are chosen from the data, a line at 1 in the reference's colour and a
// legend above the data area naming every curve. Each curve is drawn, and
// shown in the legend, in its colour and line style.
#pragma once

#include "chartcanvas.h"
#include "legendentry.h"
#include "ratioset.h"

#include <QString>
#include <QVector>

struct RatioChartCurve {
    LegendEntry legend; // name, colour and line style
    // Points in energy order; a point without a ratio breaks the line.
    QVector<double> energies;
    QVector<double> ratios;
    QVector<bool> hasRatio;
};

struct RatioChartContent {
    QString referenceName; // empty: no curve plotted
    quint32 referenceRgb = 0;
    QVector<RatioChartCurve> curves;
};

// Where the data area ended up: x from 0 to 10·ln 10 as on the main chart,
// y from 0 (ticks.low) to dataTop (ticks.high).
struct RatioChartLayout {
    double dataTop = 0;
    LinearTicks ticks;
    double ratioToY(double ratio) const;
};

// Energies of the axis, in chart units: the data area's right edge.
constexpr double RatioChartDataRight = 23.025850929940457; // 10·ln 10

// Clears the canvas and draws the whole ratio chart; leaves the canvas's
// series styles on.
RatioChartLayout DrawRatioChart(ChartCanvas& canvas, const RatioChartContent& content);
