// The viewer's process: the command line first (it needs no display), then
// the application, the look of its controls, the fonts, and the start window.
#include "appwindows.h"
#include "commandline.h"
#include "datalocation.h"
#include "headlessfigure.h"
#include "interfacelanguage.h"
#include "plotcommand.h"
#include "screenunits.h"
#include "viewersettings.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>

// Japanese unless --lang or the setting asks for English; the windows take
// their texts when they are built, so this comes before the first one.
static void installInterfaceLanguage(const QString& option)
{
    const InterfaceLanguage::Choice choice = InterfaceLanguage::choose(option, QSettings());
    if (!choice.problem.isEmpty())
        std::fprintf(stderr, "fluvane: %s\n", choice.problem.toLocal8Bit().constData());
    QString error;
    if (!InterfaceLanguage::install(choice.language, &error))
        std::fprintf(stderr, "fluvane: %s\n", error.toLocal8Bit().constData());
}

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

    // The names under which the settings of earlier runs are kept.
    QCoreApplication::setOrganizationName(QLatin1String(ViewerSettings::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(ViewerSettings::ApplicationName));
    QApplication app(argc, argv);
    // One style everywhere, so that the coloured button faces look the same.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Hidden windows (the start window after OK, the information windows) stay;
    // the process ends only by Exit, "終了" or the close box of the start or main window.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installInterfaceLanguage(dispatch.viewer->language);

    // --data, else the working directory's tables, else the installed ones.
    AppWindows windows(processViewState(), locateDataFolders(dispatch.viewer->dataDirectory));
    return QApplication::exec();
}
