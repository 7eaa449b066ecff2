/*
 * Hangs both keys on one action the window owns; adding the action to the window is what makes its
 * shortcuts fire there.
 */
#include "closekeys.h"

#include <QAction>
#include <QWidget>

QAction* addCloseKeys(QWidget* window)
{
    auto* close = new QAction(window);
    close->setObjectName(QStringLiteral("closeAction"));
    close->setShortcuts({ QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W) });
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    return close;
}
