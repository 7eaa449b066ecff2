// The state the whole viewer shares: the loaded table, the pointer range of the
// crosshair, the drawing colour, the plot count, the curve name and the curves
// plotted so far. Colours are palette indices (palette.h).
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <optional>

// Pairs per table file, and slots per table (slot 0 is never written).
constexpr int TablePointCount = 117;
constexpr int TableSlotCount = TablePointCount + 1;

// A table slot is empty or holds a double; empty is not the same as 0.
using TableSlot = std::optional<double>;
using Table = std::array<TableSlot, TableSlotCount>;

// One curve as plotted: where it came from, what it is called, the colour it
// is drawn in now, and its pairs in file order (117 of each).
struct PlottedCurve {
    QString path; // the file read, as SelectedPath held it
    QString name; // CurveName at the time of the plot
    QString title; // the table's title line (what tells a computed table)
    qint16 colorIndex = 0; // palette index it is drawn in now
    QVector<double> energies; // MeV
    QVector<double> kermas; // Gy m²
};

struct ViewState {
    Table EnergyTable {}; // MeV
    Table KermaTable {}; // Gy m²
    double PointerXMin = 0.0;
    double PointerXMax = 0.0;
    qint16 ColorIndex = 0;
    int PlotCount = 0;
    QString CurveName;
    // Every curve on the chart, oldest first: Plot appends, Redraw recolours
    // the last, Reset clears.
    QVector<PlottedCurve> Curves;
};

// The one instance of the process; windows are handed a reference to it.
ViewState& processViewState();
