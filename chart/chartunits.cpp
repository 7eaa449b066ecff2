#include "chart/chartunits.h"

#include <cmath>

namespace ChartUnits {

double energyToX(double mev)
{
    return std::log(mev) - std::log(1.0E-8);
}

double kermaToY(double gym2)
{
    return std::log(gym2) - std::log(1.0E-20);
}

float toSingle(double v)
{
    return static_cast<float>(v);
}

QPointF chartToDevice(double x, double y, const QSizeF& area)
{
    return QPointF((x - Left) * area.width() / Width, (Top - y) * area.height() / Height);
}

QPointF deviceToChart(const QPointF& p, const QSizeF& area)
{
    return QPointF(Left + Width * p.x() / area.width(), Top - Height * p.y() / area.height());
}

double designTwipsToX(double twips)
{
    return Left + Width * twips / DesignClientTwips;
}

double designTwipsToY(double twips)
{
    return Top - Height * twips / DesignClientTwips;
}

}
