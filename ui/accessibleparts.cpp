#include "accessibleparts.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char PartProperty[] = "fluvaneAccessiblePart";

// Present in the tree, so that the tree stays whole, but invisible and
// without a name of its own.
class PartInterface : public QAccessibleWidget {
public:
    explicit PartInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* partFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(PartProperty).toBool())
        return new PartInterface(widget);
    return nullptr;
}

}

namespace AccessibleParts {

void markAsPart(QWidget* part)
{
    static const bool installed = [] {
        QAccessible::installFactory(partFactory);
        return true;
    }();
    Q_UNUSED(installed);
    part->setProperty(PartProperty, true);
    // An interface made while the control was built (its text announces a
    // change) is cached: it goes, so that the next query gets the part's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(part); made && !dynamic_cast<PartInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

bool isPart(const QWidget* widget)
{
    return widget->property(PartProperty).toBool();
}

}
