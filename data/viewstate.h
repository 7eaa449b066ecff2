// The state the whole viewer shares: the loaded table, the pointer range of the
// crosshair, the drawing colour, the plot count and the curve name; and the
// 16-colour palette that turns a colour index into a colour.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Pairs per table file, and slots per table (slot 0 is never written).
constexpr int TablePointCount = 117;
constexpr int TableSlotCount = TablePointCount + 1;

// A table slot is empty or holds a double; empty is not the same as 0.
using TableSlot = std::optional<double>;
using Table = std::array<TableSlot, TableSlotCount>;

struct ViewState {
    Table EnergyTable{}; // MeV
    Table KermaTable{}; // Gy m²
    double PointerXMin = 0.0;
    double PointerXMax = 0.0;
    qint16 ColorIndex = 0;
    int PlotCount = 0;
    QString CurveName;
};

// The one instance of the process; windows are handed a reference to it.
ViewState& processViewState();

// Colour as 0xRRGGBB for a palette index 0 to 15; indices outside give black.
quint32 PaletteColor(qint16 index);

// Palette indices of the four drawing colours.
namespace ColorIndexes {
constexpr qint16 Red = 12;
constexpr qint16 Blue = 9;
constexpr qint16 DarkGreen = 2;
constexpr qint16 Black = 0;
}
