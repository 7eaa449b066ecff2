// The 16-colour palette that turns a colour index of the view state into a
// colour, and the indices of the four drawing colours.
#pragma once

#include <QtGlobal>

// Colour as 0xRRGGBB for a palette index 0 to 15; indices outside give black.
quint32 PaletteColor(qint16 index);

// Palette indices of the four drawing colours.
namespace ColorIndexes {
constexpr qint16 Red = 12;
constexpr qint16 Blue = 9;
constexpr qint16 DarkGreen = 2;
constexpr qint16 Black = 0;
}
