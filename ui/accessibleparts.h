// Controls that only show part of a text another control names for screen
// readers (the raised "3" of g/cm³, the "E" of a formula): they are left out
// of what an assistive tool reads, so the whole reads once, in order.
#pragma once

#include <QAccessible>

class QComboBox;
class QWidget;

namespace AccessibleParts {

// `part` is read as part of a neighbour's accessible name, not on its own.
void markAsPart(QWidget* part);
bool isPart(const QWidget* widget);
// What a control is to an assistive tool where its class says otherwise (the
// chart is a chart, not the frame it is drawn in).
void setRole(QWidget* widget, QAccessible::Role role);
// A drop-down read by `name`, with its current entry as its value.
void nameDropDown(QComboBox* box, const QString& name);

}
