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

namespace {

enum Outside { InsideBox = 0, LeftOf = 1, RightOf = 2, Above = 4, Below = 8 };

int outcode(const QPointF& p, const QRectF& box)
{
    int code = InsideBox;
    if (p.x() < box.left())
        code |= LeftOf;
    else if (p.x() > box.right())
        code |= RightOf;
    if (p.y() < box.top())
        code |= Above;
    else if (p.y() > box.bottom())
        code |= Below;
    return code;
}

}

// Cohen-Sutherland: each cut puts one coordinate exactly on the edge and finds
// the other along the slope from the opposite end, which stays precise for an
// end point very far out.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    int codeA = outcode(a, box);
    int codeB = outcode(b, box);
    for (int round = 0; round < 8; ++round) {
        if ((codeA | codeB) == 0)
            return true;
        if ((codeA & codeB) != 0)
            return false;
        QPointF& p = codeA ? a : b;
        int& code = codeA ? codeA : codeB;
        const QPointF& other = codeA ? b : a;
        const double dx = other.x() - p.x();
        const double dy = other.y() - p.y();
        // Measured from the other end, which is the nearer one when it lies inside.
        if (code & (LeftOf | RightOf)) {
            const double x = (code & LeftOf) ? box.left() : box.right();
            p = QPointF(x, other.y() + (x - other.x()) * (dy / dx));
        } else {
            const double y = (code & Above) ? box.top() : box.bottom();
            p = QPointF(other.x() + (y - other.y()) * (dx / dy), y);
        }
        code = outcode(p, box);
    }
    return (codeA | codeB) == 0;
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
