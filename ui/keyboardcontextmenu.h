// Shift+F10 and the Menu key open a control's context menu, as a right click
// does: the menu comes up at a point the control names (its selected row, its
// crosshair), or at its top-left corner.
#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// `target` takes the keys; `receiver` gets the context menu event (a list's
// viewport, where its right clicks land); `where` gives the point in the
// receiver's coordinates, empty for its top-left corner.
void openContextMenuByKeyboard(QWidget* target, QWidget* receiver, std::function<QPoint()> where = {});
