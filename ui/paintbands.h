// Painting a tall area in bands of a few dozen pixel rows. Qt's raster engine
// hands any fill or blit of 96 rows or more to its thread pool and waits for
// it; for the thin strips a pointer move repaints, waking the pool costs many
// times what the pixels do (most of a move's time on a busy machine). Drawn
// band by band the same pixels come out, on the painting thread alone.
#pragma once

#include <QRect>

#include <algorithm>

namespace PaintBands {

// The most below the raster engine's threshold of 96 rows: a line is stroked
// again for each band, so fewer bands paint a tall line faster.
constexpr int Rows = 95;

// Calls draw(band) for consecutive bands of `area`, each at most Rows high.
template <typename Draw> void forEachBand(const QRect& area, Draw draw)
{
    for (int top = area.top(); top <= area.bottom(); top += Rows)
        draw(QRect(area.left(), top, area.width(), std::min(Rows, area.bottom() + 1 - top)));
}

}
