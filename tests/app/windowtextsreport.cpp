// Loaded into the viewer with LD_PRELOAD. Once the event loop runs it prints
// the texts of the start window's buttons, presses OK, prints the texts of the
// main window's buttons and labels, and presses "終了" (whatever it reads), so
// that a test sees which language the real executable chose.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

QWidget* topLevel(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name))
            return window;
    }
    std::printf("%s: missing\n", name);
    std::fflush(stdout);
    std::_Exit(3);
}

void print(QWidget* window)
{
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        std::printf("%s %s: %s\n", qPrintable(window->objectName()), qPrintable(button->objectName()),
            button->text().toUtf8().constData());
    for (const QLabel* label : window->findChildren<QLabel*>())
        std::printf("%s %s: %s\n", qPrintable(window->objectName()), qPrintable(label->objectName()),
            label->text().toUtf8().constData());
    std::fflush(stdout);
}

void reportMainWindow()
{
    QWidget* main = topLevel("Form1");
    print(main);
    main->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
}

void reportStartWindow()
{
    QWidget* start = topLevel("Form2");
    print(start);
    start->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &reportMainWindow, Qt::QueuedConnection);
}

void scheduleReport()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &reportStartWindow, Qt::QueuedConnection);
}

}

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)
