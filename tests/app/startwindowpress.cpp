// Loaded into the viewer with LD_PRELOAD. Once the event loop runs it ends the
// viewer the way FLUVANE_PRESS says: "exit" presses Exit on the start window,
// "close" closes the start window by its close box, "main-exit" presses OK and
// then "終了" on the main window, "main-close" presses OK and then closes the
// main window by its close box. It reports on stdout whether a main window was
// ever created; the process is left to end on its own.
#include <QApplication>
#include <QByteArray>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

[[noreturn]] void missing(const char* what)
{
    std::printf("%s: missing\n", what);
    std::fflush(stdout);
    std::_Exit(3);
}

void press(QWidget* window, const char* button)
{
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(button));
    if (!found)
        missing(button);
    found->click();
}

void report()
{
    std::printf("main window: %s\n", topLevel(QStringLiteral("Form1")) ? "created" : "none");
    std::fflush(stdout);
}

void pressMainWindow()
{
    QWidget* main = topLevel(QStringLiteral("Form1"));
    if (!main || !main->isVisible())
        missing("main window");
    if (qgetenv("FLUVANE_PRESS") == "main-close")
        main->close();
    else
        press(main, "Command2");
    report();
}

void pressStartWindow()
{
    QWidget* start = topLevel(QStringLiteral("Form2"));
    if (!start || !start->isVisible())
        missing("start window");
    const QByteArray how = qgetenv("FLUVANE_PRESS");
    if (how.startsWith("main-")) {
        press(start, "Command1");
        QMetaObject::invokeMethod(QCoreApplication::instance(), &pressMainWindow, Qt::QueuedConnection);
        return;
    }
    if (how == "close")
        start->close();
    else
        press(start, "Command2");
    report();
}

void schedulePress()
{
    // Queued, so it runs once the viewer has built its windows and entered exec.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &pressStartWindow, Qt::QueuedConnection);
}

}

Q_COREAPP_STARTUP_FUNCTION(schedulePress)
