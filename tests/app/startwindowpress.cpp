// Loaded into the viewer with LD_PRELOAD. Once the event loop runs it presses
// Exit on the start window, or closes the start window by its close box when
// FLUVANE_PRESS is "close", and then reports on stdout whether a main window was
// ever created. The process is left to end on its own.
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

void pressStartWindow()
{
    QWidget* start = topLevel(QStringLiteral("Form2"));
    if (!start || !start->isVisible()) {
        std::printf("start window: missing\n");
        std::fflush(stdout);
        std::_Exit(3);
    }
    if (qgetenv("FLUVANE_PRESS") == "close") {
        start->close();
    } else {
        auto* exitButton = start->findChild<QPushButton*>(QStringLiteral("Command2"));
        if (!exitButton) {
            std::printf("exit button: missing\n");
            std::fflush(stdout);
            std::_Exit(3);
        }
        exitButton->click();
    }
    std::printf("main window: %s\n", topLevel(QStringLiteral("Form1")) ? "created" : "none");
    std::fflush(stdout);
}

void schedulePress()
{
    // Queued, so it runs once the viewer has built its windows and entered exec.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &pressStartWindow, Qt::QueuedConnection);
}

}

Q_COREAPP_STARTUP_FUNCTION(schedulePress)
