// What the benchmarks share: the shipped tables, crowded table folders, the resident size, and a main
// that starts a headless application before running the benchmarks.
#pragma once

#include "median.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <chrono>
#include <cstdlib>

namespace Bench {

inline QString sourceDir() { return QStringLiteral(FLUVANE_SOURCE_DIR); }

// A shipped table, found from the source tree whatever the working directory.
inline QString shippedTable() { return sourceDir() + QStringLiteral("/Data-A/Muscle.csv"); }

// Makes in `root` the shipped Data-A (a link) beside a Data-B of `files` copies
// of a shipped table, named Material-000000.csv and on; false when it cannot.
inline bool makeCrowdedFolders(const QString& root, int files)
{
    bool made = QFile::link(sourceDir() + QStringLiteral("/Data-A"), root + QStringLiteral("/Data-A"))
        && QDir(root).mkdir(QStringLiteral("Data-B"));
    QFile source(sourceDir() + QStringLiteral("/Data-B/Air.csv"));
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    for (int i = 0; made && i < files; ++i) {
        QFile f(root + QStringLiteral("/Data-B/Material-%1.csv").arg(i, 6, 10, QLatin1Char('0')));
        made = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    return made;
}

// VmRSS of this process in KiB, 0 when it cannot be read.
// Lets windows settle as they would before a user reads their size: events
// processed for `ms` (the main window hands the heap's free pages back to the
// system a second after its last plot).
inline void settle(int ms = 1500)
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

inline double residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmRSS:");
    if (at < 0)
        return 0;
    const qsizetype end = text.indexOf('\n', at);
    return text.mid(at + 6, end - at - 6).replace("kB", "").trimmed().toDouble();
}

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Windows need a platform; the benchmarks never show one on a screen.
inline void useOffscreenPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}

// main() for benchmarks that need an application object of type App.
#define FLUVANE_BENCH_MAIN(App, setUp)                                                                                 \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        Bench::useOffscreenPlatform();                                                                                 \
        App app(argc, argv);                                                                                           \
        setUp();                                                                                                       \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
