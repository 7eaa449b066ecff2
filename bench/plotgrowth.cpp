// Loaded into the viewer with LD_PRELOAD (scripts/bench.sh): the resident size
// through the real window. Once the event loop runs it presses OK on the start
// window, selects Muscle.csv in the main window's first file list as a click
// does, presses Plot (FLUVANE_PLOTS times, default 1,000; each plot painted
// before the next), prints "rss_1_KiB N rss_n_KiB N growth_KiB N" (each read
// once the window has settled after the first plot and after the last) and
// presses "終了".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void missing(const char* what)
{
    std::printf("%s: missing\n", what);
    std::fflush(stdout);
    std::_Exit(3);
}

QWidget* topLevel(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    missing(name);
}

// Lets the window settle as it would before a user reads its size: events
// processed for 1.5 s (the window hands the heap's free pages back to the
// system a second after the last plot).
void settle()
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

double residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmRSS:");
    const qsizetype end = text.indexOf('\n', at);
    return at < 0 ? 0 : text.mid(at + 6, end - at - 6).replace("kB", "").trimmed().toDouble();
}

void plotAll()
{
    QWidget* main = topLevel("Form1");
    auto* list = main->findChild<QListWidget*>(QStringLiteral("File1"));
    auto* plot = main->findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* exit = main->findChild<QPushButton*>(QStringLiteral("Command2"));
    if (!list || !plot || !exit)
        missing("File1, Command1 or Command2");
    const auto found = list->findItems(QStringLiteral("Muscle.csv"), Qt::MatchExactly);
    if (found.isEmpty())
        missing("Muscle.csv");
    list->setCurrentItem(found.first());
    QMetaObject::invokeMethod(list, "userClicked", Qt::DirectConnection);
    QCoreApplication::processEvents();
    const int plots = qEnvironmentVariableIsSet("FLUVANE_PLOTS") ? qEnvironmentVariableIntValue("FLUVANE_PLOTS") : 1000;
    double first = 0;
    for (int i = 1; i <= plots; ++i) {
        plot->click();
        QCoreApplication::processEvents();
        if (i == 1) {
            settle();
            first = residentKiB();
        }
    }
    settle();
    const double last = residentKiB();
    std::printf("rss_1_KiB %.0f rss_n_KiB %.0f growth_KiB %.0f\n", first, last, last - first);
    std::fflush(stdout);
    exit->click();
}

void pressOk()
{
    auto* ok = topLevel("Form2")->findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!ok)
        missing("Command1");
    ok->click();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &plotAll, Qt::QueuedConnection);
}

void schedule() { QMetaObject::invokeMethod(QCoreApplication::instance(), &pressOk, Qt::QueuedConnection); }

}

Q_COREAPP_STARTUP_FUNCTION(schedule)
