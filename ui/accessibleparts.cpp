#include "accessibleparts.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QMessageBox>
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

// A drop-down given a name of its own: read by that name, its current entry
// as its value (the platform's own interface names it by the entry).
class NamedComboInterface : public QAccessibleWidget {
public:
    explicit NamedComboInterface(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        auto* box = static_cast<QComboBox*>(widget());
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
};

// A message box is a dialog to an assistive tool, as the viewer's other
// dialogs are (the platform's own interface calls it an alert): named by its
// title, its message as the description.
class MessageBoxInterface : public QAccessibleWidget {
public:
    explicit MessageBoxInterface(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::Dialog)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        auto* box = static_cast<QMessageBox*>(widget());
        if (t == QAccessible::Name)
            return box->windowTitle();
        if (t == QAccessible::Description) {
            const QString more = box->informativeText();
            return more.isEmpty() ? box->text() : box->text() + QLatin1Char('\n') + more;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* partFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (auto* box = qobject_cast<QMessageBox*>(object))
        return new MessageBoxInterface(box);
    if (auto* box = qobject_cast<QComboBox*>(object); box && !box->accessibleName().isEmpty())
        return new NamedComboInterface(box);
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
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget); made
        && !dynamic_cast<PartInterface*>(made) && !dynamic_cast<RoleInterface*>(made)
        && !dynamic_cast<NamedComboInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markAsPart(QWidget* part)
{
    installFactory();
    part->setProperty(PartProperty, true);
    dropCached(part);
}

void nameDropDown(QComboBox* box, const QString& name)
{
    installFactory();
    box->setAccessibleName(name);
    dropCached(box);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    installFactory();
    widget->setProperty(RoleProperty, int(role));
    dropCached(widget);
}

bool isPart(const QWidget* widget) { return widget->property(PartProperty).toBool(); }

}
