// Loaded into the viewer with LD_PRELOAD. Once the event loop runs it presses
// OK on the start window, prints what the main window's two file lists hold
// ("File1: A.csv,B.csv", or "File1 empty: " and the list's hint), then presses
// "終了". Used to check, from outside, which tables a started viewer lists.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

QWidget* topLevel(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    std::printf("%s: missing\n", name);
    std::fflush(stdout);
    std::_Exit(3);
}

void reportLists()
{
    QWidget* main = topLevel("Form1");
    for (const char* name : { "File1", "File2" }) {
        auto* list = main->findChild<QListWidget*>(QString::fromLatin1(name));
        QStringList names;
        for (int row = 0; list && row < list->count(); ++row)
            names << list->item(row)->text();
        QString hint;
        if (list && names.isEmpty())
            QMetaObject::invokeMethod(list, "missingHint", Qt::DirectConnection, Q_RETURN_ARG(QString, hint));
        std::printf("%s%s: %s\n", name, names.isEmpty() ? " empty" : "",
            qPrintable(
                names.isEmpty() ? hint.replace(QLatin1Char('\n'), QLatin1Char('|')) : names.join(QLatin1Char(','))));
    }
    std::fflush(stdout);
    main->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
}

void pressOk()
{
    topLevel("Form2")->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &reportLists, Qt::QueuedConnection);
}

void schedule() { QMetaObject::invokeMethod(QCoreApplication::instance(), &pressOk, Qt::QueuedConnection); }

}

Q_COREAPP_STARTUP_FUNCTION(schedule)
