// A figure asked for from the command line: the tables to draw, each in its
// colour and line style, the figure's size and its format. Made by the
// command line, drawn by the chart layer.
#pragma once

#include "viewstate.h"

#include <QSize>
#include <QString>
#include <QVector>

struct FigureRequest {
    enum class Format { Png, Svg, Pdf };

    QVector<PlottedCurve> curves; // in plot order; name and colorIndex as the legend shows them
    QVector<int> styles; // LineStyles, one per curve
    QSize size; // the whole figure in pixels; empty: the viewer's chart with its margin and legend
    Format format = Format::Png;
    QString title; // metadata of SVG and PDF
};

// Why a figure was not drawn: a request the figure cannot meet (a size too
// small for the chart and its legend), or a failure of the drawing itself.
struct FigureFailure {
    QString what;
    bool refused = false; // the request's fault, not the program's
};
