#include "accessibleparts.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char PartProperty[] = "fluvaneAccessiblePart";
const char RoleProperty[] = "fluvaneAccessibleRole";

class RoleInterface : public QAccessibleWidget {
public:
    RoleInterface(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }
};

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
    if (widget && widget->property(RoleProperty).isValid())
        return new RoleInterface(widget, QAccessible::Role(widget->property(RoleProperty).toInt()));
    return nullptr;
}

}

namespace AccessibleParts {

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(partFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// An interface made while the control was built (its text announces a
// change) is cached: it goes, so that the next query gets the new one.
void dropCached(QWidget* widget)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<PartInterface*>(made) && !dynamic_cast<RoleInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markAsPart(QWidget* part)
{
    installFactory();
    part->setProperty(PartProperty, true);
    dropCached(part);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    installFactory();
    widget->setProperty(RoleProperty, int(role));
    dropCached(widget);
}

bool isPart(const QWidget* widget) { return widget->property(PartProperty).toBool(); }

}
