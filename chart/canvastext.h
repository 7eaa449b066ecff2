// Text on a chart canvas in chart units: the width and line height of a text
// in the chart's font, and a text placed by its top-left corner; the energy
// axis's labels, title and grid; and lines broken where a point has no value.
// Shared by the small charts that lay out their own labels and legends
// (ratios, spectra).
#pragma once

#include "chartcanvas.h"
#include "chartunits.h"
#include "screenunits.h"

#include <QFontMetricsF>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace CanvasText {

// The labels' and legends' size in points.
constexpr qreal Points = 12;

// Converts the font's pixel metrics into chart units of this canvas.
struct TextMeasure {
    QFontMetricsF metrics;
    double xPerPixel, yPerPixel;
    explicit TextMeasure(const ChartCanvas& canvas)
        : metrics(uiFont(FontNames::TimesNewRoman, Points))
        , xPerPixel(ChartUnits::Width / std::max(1, canvas.clientSize().width()))
        , yPerPixel(ChartUnits::Height / std::max(1, canvas.clientSize().height()))
    {
    }
    double width(const QString& s) const { return metrics.horizontalAdvance(s) * xPerPixel; }
    double lineHeight() const { return metrics.height() * yPerPixel; }
};

inline void placeText(ChartCanvas& canvas, double x, double top, const QString& s)
{
    canvas.setCurrentPosition(ChartUnits::toSingle(x), ChartUnits::toSingle(top));
    canvas.text(s, true);
}

// The energy axis's grid lines, 1 pixel wide: every multiple of every decade
// from 1.0E-8 to 1.0E+2 MeV, from the data area's foot to `top`.
inline void drawEnergyGrid(ChartCanvas& canvas, float top, quint32 rgb)
{
    const double ln10 = std::log(10.0);
    canvas.setLineWidth(1);
    for (int i = 0; i < 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            const float x = ChartUnits::toSingle(i * ln10 + std::log(double(j)));
            canvas.line(x, 0.0f, x, top, rgb);
        }
    }
}

// A line through the points `at(i)` gives for i from 0 to count - 1, in chart
// units, broken where it gives none: each run begins with a point.
template <typename At> void drawBrokenLine(ChartCanvas& canvas, qsizetype count, quint32 rgb, At at)
{
    bool drawing = false;
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<QPointF> p = at(i);
        if (!p) {
            drawing = false;
            continue;
        }
        const float x = ChartUnits::toSingle(p->x());
        const float y = ChartUnits::toSingle(p->y());
        if (drawing) {
            canvas.lineTo(x, y, rgb);
        } else {
            canvas.point(x, y, rgb);
            drawing = true;
        }
    }
}

// The energy axis's labels under the data area, 1.0E-8 to 1.0E+2 centred under
// every second decade as on the main chart (kept whole inside the surface at
// the axis's ends), and its title centred under them; `dataRight` is the data
// area's right edge in chart units.
inline void placeEnergyAxisText(ChartCanvas& canvas, const TextMeasure& measure, double dataRight)
{
    const double ln10 = std::log(10.0);
    for (int exponent = -8; exponent <= 2; exponent += 2) {
        const QString label = QStringLiteral("1.0E%1%2")
                                  .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                  .arg(std::abs(exponent));
        const double width = measure.width(label);
        const double x
            = std::clamp((exponent + 8) * ln10 - width / 2, ChartUnits::Left + 0.05, ChartUnits::Right - 0.05 - width);
        placeText(canvas, x, -0.1, label);
    }
    const QString title = QStringLiteral("Energy  MeV");
    placeText(canvas, dataRight / 2 - measure.width(title) / 2, -0.1 - measure.lineHeight(), title);
}

}
