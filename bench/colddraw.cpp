// The first chart draw of a process: starts the application as the viewer
// does (fonts installed, nothing drawn yet), then writes on stdout the time of
// the first DrawChartFrame on a surface of the main window's chart size and
// of the second, in nanoseconds. With the argument "fonts-ready" the font
// database is read before the timing starts, as the start window has read it
// in the viewer by the time the first chart is drawn: what is left is the
// chart's own first draw (its faces opened, its glyphs rasterised).
#include "chartframe.h"
#include "screenunits.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    installFontSubstitutes();
    if (argc > 1 && qstrcmp(argv[1], "fonts-ready") == 0)
        QFontDatabase::families();
    ChartCanvas canvas(QSize(605, 605));
    QElapsedTimer timer;
    timer.start();
    DrawChartFrame(canvas);
    const qint64 first = timer.nsecsElapsed();
    timer.restart();
    DrawChartFrame(canvas);
    const qint64 second = timer.nsecsElapsed();
    std::printf("first %lld\nsecond %lld\n", static_cast<long long>(first), static_cast<long long>(second));
    return 0;
}
