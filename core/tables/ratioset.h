// The ratios of every plotted curve to a reference curve, at each curve's own
// tabulated energies (the reference interpolated there), for the ratio chart
// and its copied text; and readable ticks for a linear axis.
#pragma once

#include "curvereadout.h"
#include "interpolation.h"
#include "viewstate.h"

#include <QString>
#include <QVector>

struct RatioSeries {
    int curve = 0; // index into the plotted curves
    CurveRatio ratio;
};

struct RatioSet {
    int reference = -1; // index into the plotted curves; -1 when there is none
    QVector<RatioSeries> series; // every curve but the reference, in plot order
};

// The ratios of every curve but `reference` to it; no series when reference
// is not one of the curves.
RatioSet ratiosTo(const QVector<PlottedCurve>& curves, int reference);

// Smallest and largest ratio of all series (the points that have one); false
// when no point has a ratio.
bool ratioRange(const RatioSet& set, double* low, double* high);

// Tab-separated, every line ending "\n": the header "Energy (MeV)" and a
// column "name / reference" per series (tabs and line ends made blanks), then
// one row per energy that any series has, rising, with each series' ratio in
// full precision ("." as the decimal point); a cell is empty where the series
// has no point at that energy or no ratio there. With `sds` (one per curve,
// curvereadout.h) where the reference or any series' curve has a stated sd,
// each ratio column is followed by "name / reference 1 sd", the ratio's 1 sd
// (the two taken as independent, statedsd.h), empty where neither has one.
QString ratioTableText(const QVector<PlottedCurve>& curves, const RatioSet& set, const CurveSds& sds = {});

// Ticks of a linear axis: the smallest equal step of 1, 2, 2.5 or 5 times a
// power of ten that covers the data range with at most `maxTicks` ticks, from
// `low` to `high` (both ticks).
struct LinearTicks {
    double low = 0, high = 1, step = 1;
    int decimals = 0; // digits after the point that every tick needs
    QVector<double> values;
};
LinearTicks linearTicks(double dataLow, double dataHigh, int maxTicks = 8);
// A tick's text with `decimals` digits after the point, "." as the point.
QString tickText(double value, int decimals);
