// The spectrum chart of the neutron-field window: a fluence spectrum per unit
// lethargy, E·φ(E), against energy on the main chart's log energy axis
// (1.0E-8 to 1.0E+2 MeV, the same chart units), on a linear density axis,
// with the plotted kerma curves drawn faintly behind it on a log kerma scale
// of their own, and a legend above the data area. A mono-energetic line is a
// vertical line at its energy.
#pragma once

#include "chartcanvas.h"
#include "ratioset.h"

#include <QString>
#include <QVector>

#include <optional>

struct SpectrumChartCurve {
    QString name;
    quint32 rgb = 0; // the curve's own colour; drawn faint
    QVector<double> energies; // MeV, rising
    QVector<double> kermas; // Gy m²; a point that is not positive breaks the line
};

struct SpectrumChartContent {
    QString spectrumName; // empty: no spectrum
    // E·φ(E) at rising energies (MeV), normalised to 1 over ln E.
    QVector<double> energies;
    QVector<double> densities;
    std::optional<double> lineEnergy; // a mono line: drawn at this energy instead
    QVector<SpectrumChartCurve> curves;
};

// Where the data area ended up: x from 0 to 10·ln 10 as on the main chart, y
// from 0 (density ticks.low) to dataTop (ticks.high); the faint kerma curves
// span logKermaLow to logKermaHigh (natural logarithms) over the same height.
struct SpectrumChartLayout {
    double dataTop = 0;
    LinearTicks ticks;
    double logKermaLow = 0, logKermaHigh = 0;
    double densityToY(double density) const;
    double kermaToY(double kerma) const;
};

// Light tint of a curve's colour over the white chart: 1 − alpha of white.
quint32 faintColor(quint32 rgb, double alpha = 0.3);

// Clears the canvas and draws the whole spectrum chart.
SpectrumChartLayout DrawSpectrumChart(ChartCanvas& canvas, const SpectrumChartContent& content);
