/*
 * Converts energies and kerma factors to chart units, chart units to device positions and back,
 * and cuts segments to a box. Chart y grows upwards and device y downwards, so the conversions
 * between them measure y from Top. The functions keep no state; clipSegment alone changes its
 * arguments, and may have moved an end even when it returns false.
 */
#include "chartunits.h"

#include <cmath>

namespace ChartUnits {

double energyToX(double mev) { return std::log(mev) - std::log(1.0E-8); }

double kermaToY(double gym2) { return std::log(gym2) - std::log(1.0E-20); }

float toSingle(double v) { return static_cast<float>(v); }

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

// Cohen-Sutherland. Each cut puts one coordinate on the edge and takes the
// other from x·dy − y·dx = C, with C = ax·by − ay·bx: for a line that passes
// near the box the terms stay of the size of the result, wherever its ends lie.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    int codeA = outcode(a, box);
    int codeB = outcode(b, box);
    if ((codeA | codeB) == 0)
        return true;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double c = a.x() * b.y() - a.y() * b.x();
    // Four cuts are normally enough; the limit ends the loop if rounding keeps leaving a cut end
    // outside.
    for (int round = 0; round < 8; ++round) {
        if ((codeA | codeB) == 0)
            return true;
        if ((codeA & codeB) != 0)
            return false;
        QPointF& p = codeA ? a : b;
        int& code = codeA ? codeA : codeB;
        if (code & (LeftOf | RightOf)) {
            const double x = (code & LeftOf) ? box.left() : box.right();
            // dx is not zero here: the ends share no outcode bit, so the other end is not beyond
            // this edge. From (0, 0) to (4, 2) cut at x = 2, c is 0 and y = 2 · 2 / 4 = 1.
            p = QPointF(x, (x * dy - c) / dx);
        } else {
            const double y = (code & Above) ? box.top() : box.bottom();
            p = QPointF((y * dx + c) / dy, y);
        }
        code = outcode(p, box);
    }
    return (codeA | codeB) == 0;
}

QRectF guardBox()
{
    constexpr double margin = 200;
    // Bottom goes in as QRectF's top, its smaller y: the box spans x from -203.5 to 223.5 and y
    // from -201.5 to 216.5.
    return QRectF(Left - margin, Bottom - margin, Width + 2 * margin, Height + 2 * margin);
}

double designTwipsToX(double twips) { return Left + Width * twips / DesignClientTwips; }

double designTwipsToY(double twips) { return Top - Height * twips / DesignClientTwips; }

}
