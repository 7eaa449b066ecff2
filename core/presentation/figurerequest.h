// A figure asked for from the command line: the tables to draw, each in its
// colour and line style, the figure's size and its format, and how it is laid
// out (ranges, ticks, grid, legend, font, ratio to a reference). Made by the
// command line, drawn by the chart layer.
#pragma once

#include "viewstate.h"

#include <QSize>
#include <QString>
#include <QVector>

struct FigureRequest {
    enum class Format { Png, Svg, Pdf };
    enum class Ticks { Decimal, Power }; // 1.0E-8 or 10⁻⁸
    enum class Grid { All, Major, None }; // All: every multiple of a decade, the minor lines lighter
    enum class Legend { Outside, Inside, None };

    // A range of an axis, low below high; unset: the chart's own.
    struct Range {
        double low = 0, high = 0;
        bool isSet() const { return high > low; }
    };

    QVector<PlottedCurve> curves; // in plot order; name and colorIndex as the legend shows them
    QVector<int> styles; // LineStyles, one per curve
    QSize size; // the whole figure in pixels; empty: the viewer's chart with its margin and legend
    Format format = Format::Png;
    QString title; // metadata of SVG and PDF

    Range energies; // MeV
    Range kermas; // Gy m², the kerma figure only
    qreal fontSize = 0; // points at 96 dpi; 0: the chart's own
    Ticks ticks = Ticks::Decimal;
    Grid grid = Grid::All;
    Legend legend = Legend::Outside;
    int ratioReference = -1; // index into curves: a ratio figure of every other curve to it
    QString language; // "ja" or "en" for the axis titles; empty: Japanese
};

// Why a figure was not drawn: a request the figure cannot meet (a size too
// small for the chart and its legend), or a failure of the drawing itself.
struct FigureFailure {
    QString what;
    bool refused = false; // the request's fault, not the program's
};
