// Text on a chart canvas in chart units: the width and line height of a text
// in the chart's font, and a text placed by its top-left corner. Shared by the
// small charts that lay out their own labels and legends (ratios, spectra).
#pragma once

#include "chartcanvas.h"
#include "chartunits.h"
#include "screenunits.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>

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

}
