// Reading the chart image back in chart units, for the chart tests.
#pragma once

#include "chartunits.h"

#include <QImage>

#include <cmath>

namespace {

// Not every test uses every helper.

// The chart's client size in pixels at 96 dpi.
const QSize Client(605, 605);

[[maybe_unused]] QPoint pixelOf(const QImage& image, double x, double y)
{
    const QPointF d = ChartUnits::chartToDevice(x, y, QSizeF(image.size()));
    return QPoint(int(std::floor(d.x())), int(std::floor(d.y())));
}

[[maybe_unused]] quint32 rgbAt(const QImage& image, const QPoint& p) { return image.pixel(p) & 0xFFFFFFu; }

[[maybe_unused]] int countColor(const QImage& image, quint32 rgb, const QRect& area)
{
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += rgbAt(image, QPoint(x, y)) == rgb ? 1 : 0;
    return n;
}

}
