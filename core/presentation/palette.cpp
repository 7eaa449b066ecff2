/*
 * Looks up a colour index in a fixed table of 16 RGB values.
 */
#include "palette.h"

#include <array>

quint32 PaletteColor(qint16 index)
{
    static constexpr std::array<quint32, 16> palette = {
        0x000000,
        0x000080,
        0x008000,
        0x008080,
        0x800000,
        0x800080,
        0x808000,
        0xC0C0C0,
        0x808080,
        0x0000FF,
        0x00FF00,
        0x00FFFF,
        0xFF0000,
        0xFF00FF,
        0xFFFF00,
        0xFFFFFF,
    };
    // Tested before the cast to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= qint16(palette.size()))
        return 0x000000;
    return palette[size_t(index)];
}
