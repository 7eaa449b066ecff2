#include "windowcentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("frameCentring"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame and the window's final place are known by its first paint
        // on some platforms, only after a move by the window manager on others.
        if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Paint))
            centreByFrame(event->type() == QEvent::Paint);
        return false;
    }

private:
    void centreByFrame(bool painted)
    {
        const QRect frame = m_window->frameGeometry();
        if (frame == m_window->geometry())
            return; // not framed (yet)
        QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QPoint target(
            area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
        const bool centred = frame.topLeft() == target;
        if (!centred)
            m_window->move(target);
        // Once placed by its frame, or painted where it belongs, the window is
        // the user's to move.
        if (!centred || painted) {
            m_window->removeEventFilter(this);
            deleteLater();
        }
    }

    QWidget* m_window;
};

}

void centreWhenFramed(QWidget* window)
{
    if (window->findChild<QObject*>(QStringLiteral("frameCentring"), Qt::FindDirectChildrenOnly))
        return;
    new FrameCentring(window);
}
