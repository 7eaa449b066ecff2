#include "chartdescription.h"

#include <QObject>
#include <QWidget>

#include <array>

namespace ChartDescription {

namespace {

    constexpr Part Order[] = { Part::Contents, Part::Readout };

    // The parts, kept by a child of the chart: a pointer move changes one on
    // every move, and plain members cost less than the chart's dynamic
    // properties (each of which sends the chart an event).
    class Parts : public QObject {
    public:
        explicit Parts(QWidget* chart)
            : QObject(chart)
        {
            setObjectName(QString::fromLatin1(Name));
        }
        static constexpr char Name[] = "fluvaneChartDescriptionParts";
        std::array<QString, std::size(Order)> texts;
    };

    Parts* partsOf(const QWidget* chart)
    {
        return static_cast<Parts*>(
            chart->findChild<QObject*>(QString::fromLatin1(Parts::Name), Qt::FindDirectChildrenOnly));
    }

}

QString part(const QWidget* chart, Part which)
{
    const Parts* parts = partsOf(chart);
    return parts ? parts->texts[size_t(which)] : QString();
}

void set(QWidget* chart, Part which, const QString& text)
{
    Parts* parts = partsOf(chart);
    if (!parts) {
        if (text.isEmpty())
            return;
        parts = new Parts(chart);
    }
    QString& slot = parts->texts[size_t(which)];
    if (slot == text)
        return;
    slot = text;
    QString description;
    for (const Part p : Order) {
        const QString& t = parts->texts[size_t(p)];
        if (t.isEmpty())
            continue;
        if (!description.isEmpty())
            description += QLatin1Char('\n');
        description += t;
    }
    chart->setAccessibleDescription(description);
}

}
