// The viewer's process: the command line first (it needs no display and links
// Qt Core only), then the windows from their module (windowsmodule.h).
#include "commandline.h"
#include "plotcommand.h"
#include "windowsmodule.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    CommandLine::setFigureRenderer(WindowsModule::renderFigure); // fluvane plot draws with the chart layer
    // Subcommands, --help, --version and usage errors answer here, before any window system is touched.
    const CommandLine::Dispatch dispatch = CommandLine::dispatch(CommandLine::argumentsOf(argc, argv));
    if (!dispatch.viewer)
        return CommandLine::writeCommandOutput(dispatch.output);
    // Without a display Qt would abort with advice that does not apply.
    if (!CommandLine::graphicalSessionAvailable(*dispatch.viewer)) {
        std::fprintf(stderr, "%s\n", CommandLine::noGraphicalSessionMessage().toLocal8Bit().constData());
        return 1;
    }
    return WindowsModule::runViewer(argc, argv, *dispatch.viewer);
}
