// The viewer's process: the command line first (it needs no display), then
// the application, the look of its controls, the fonts, and the start window.
#include "appwindows.h"
#include "commandline.h"
#include "headlessfigure.h"
#include "plotcommand.h"
#include "screenunits.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    CommandLine::setFigureRenderer(renderFigureHeadless); // fluvane plot draws with the chart layer
    // Subcommands, --help, --version and usage errors answer here, before any window system is touched.
    const CommandLine::Dispatch dispatch = CommandLine::dispatch(CommandLine::argumentsOf(argc, argv));
    if (!dispatch.viewer)
        return CommandLine::writeCommandOutput(dispatch.output);
    CommandLine::processViewerOptions() = *dispatch.viewer;
    // Without a display Qt would abort with advice that does not apply.
    if (!CommandLine::graphicalSessionAvailable(*dispatch.viewer)) {
        std::fprintf(stderr, "%s\n", CommandLine::noGraphicalSessionMessage().toLocal8Bit().constData());
        return 1;
    }

    QApplication app(argc, argv);
    // One style everywhere, so that the coloured button faces look the same.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Hidden windows (the start window after OK, the information windows) stay;
    // the process ends only by Exit, "終了" or the close box of the start or main window.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();

    AppWindows windows(processViewState());
    return QApplication::exec();
}
