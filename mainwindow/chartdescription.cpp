/*
 * Stores each part's text in a dynamic property of the chart widget and rebuilds the accessible
 * description from the parts that are not empty, so a caller can change one part without knowing
 * the other.
 */
#include "chartdescription.h"

#include <QVariant>
#include <QWidget>

namespace ChartDescription {

namespace {

    // The order of the lines, whichever part was set last.
    constexpr Part Order[] = { Part::Crosshair, Part::Readout };

    const char* propertyName(Part part)
    {
        switch (part) {
        case Part::Crosshair:
            return "fluvaneDescriptionCrosshair";
        case Part::Readout:
            return "fluvaneDescriptionReadout";
        }
        return "";
    }

}

QString part(const QWidget* chart, Part part) { return chart->property(propertyName(part)).toString(); }

void set(QWidget* chart, Part which, const QString& text)
{
    // A property not yet set reads as empty, so clearing it changes nothing either.
    if (part(chart, which) == text)
        return;
    chart->setProperty(propertyName(which), text);
    QString description;
    for (const Part p : Order) {
        const QString t = part(chart, p);
        if (t.isEmpty())
            continue;
        if (!description.isEmpty())
            description += QLatin1Char('\n');
        description += t;
    }
    chart->setAccessibleDescription(description);
}

}
