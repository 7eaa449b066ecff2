/*
 * Turns the Menu key or Shift+F10 on one widget into a context menu event for another, by an event
 * filter on the first. The key press sends the event and sets m_openedByKey; while that is set, a
 * keyboard menu event that the platform sends to the target is swallowed, so the menu does not
 * open twice.
 */
#include "keyboardcontextmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class KeyboardContextMenu : public QObject {
public:
    // The target owns this object, which is deleted with it. The receiver is held as a plain
    // pointer and must live as long as the target.
    KeyboardContextMenu(QWidget* target, QWidget* receiver, std::function<QPoint()> where)
        : QObject(target)
        , m_target(target)
        , m_receiver(receiver)
        , m_where(std::move(where))
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_target)
            return false;
        if (event->type() == QEvent::KeyPress && opensMenu(static_cast<QKeyEvent*>(event))) {
            open();
            return true;
        }
        // Some platforms answer the Menu key with a context menu event of
        // their own: the key has opened the menu already.
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && m_openedByKey) {
            m_openedByKey = false;
            return true;
        }
        if (event->type() == QEvent::KeyRelease)
            m_openedByKey = false;
        return false;
    }

private:
    static bool opensMenu(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Modifiers must match exactly: Ctrl+Shift+F10 is passed on.
        return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    }

    void open()
    {
        const QPoint at = m_where ? m_where() : QPoint(0, 0);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, m_receiver->mapToGlobal(at));
        QApplication::sendEvent(m_receiver, &menu);
        // Set only after sending: if target and receiver are the same widget, the event passes
        // through eventFilter too, and a flag already set would swallow it.
        m_openedByKey = true;
    }

    QWidget* m_target;
    QWidget* m_receiver;
    std::function<QPoint()> m_where;
    bool m_openedByKey = false;
};

}

void openContextMenuByKeyboard(QWidget* target, QWidget* receiver, std::function<QPoint()> where)
{
    new KeyboardContextMenu(target, receiver, std::move(where));
}
