// The offscreen platform cannot raise a window, grab the keyboard for a popup
// or hand a window's size limits to a window system; it notes each such
// request with a warning, and the windows behave the same otherwise. A test
// that drives a real window into one of these requests declares the notes it
// expects, so that any other warning still fails it.
#pragma once

#include <QTest>

namespace PlatformNotes {

// A window raised; Qt raises a tool window (every window here but the start
// window) each time it shows it.
inline void expectRaise(int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
}

// A message box shown: it fixes its size once its native window exists.
inline void expectMessageBox(int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
}

// A popup menu opened: raised, and given the keyboard.
inline void expectPopupMenu()
{
    expectRaise();
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
}

}
