// The viewer's windows, loaded by the executable when the viewer starts or a
// figure is drawn (windowsmodule.h): the application, the look of its
// controls, the fonts, and the start window.
#include "appwindows.h"
#include "commandline.h"
#include "datalocation.h"
#include "headlessfigure.h"
#include "interfacelanguage.h"
#include "screenunits.h"
#include "viewersettings.h"
#include "windowsmodule.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

// Japanese unless --lang or the setting asks for English; the windows take
// their texts when they are built, so this comes before the first one. A
// settings file that is not a regular file is never opened (a FIFO would
// hold the start forever): the run keeps to the defaults and says so once,
// in the language just chosen.
static void installInterfaceLanguage(const QString& option)
{
    const std::optional<ViewerSettings::IgnoredFile> ignored = ViewerSettings::checkFiles();
    const InterfaceLanguage::Choice choice
        = ignored ? InterfaceLanguage::choose(option) : InterfaceLanguage::choose(option, *ViewerSettings::open());
    if (!choice.problem.isEmpty())
        std::fprintf(stderr, "fluvane: %s\n", choice.problem.toLocal8Bit().constData());
    QString error;
    if (!InterfaceLanguage::install(choice.language, &error))
        std::fprintf(stderr, "fluvane: %s\n", error.toLocal8Bit().constData());
    if (ignored)
        std::fprintf(stderr, "fluvane: %s\n", ViewerSettings::ignoredMessage(*ignored).toLocal8Bit().constData());
}

namespace StartGuard {

// While the application is being made, Qt's messages are held back: when it
// can start no window system it ends with a fatal message and an abort, and
// its advice ("Reinstalling the application may fix this problem") does not
// apply. Instead its reasons are named in one line, and the status is 1.
QtMessageHandler previous = nullptr;
QList<std::pair<QtMsgType, QString>> held;
QStringList reasons;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", CommandLine::startFailureMessage(reasons).toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    reasons << message;
    held.append({ type, message });
    (void)context;
}

void begin() { previous = qInstallMessageHandler(hold); }

// The application exists: what was held is said as Qt would have said it.
void end()
{
    qInstallMessageHandler(previous);
    const QList<std::pair<QtMsgType, QString>> messages = std::exchange(held, {});
    for (const auto& [type, message] : messages) {
        if (type == QtDebugMsg)
            qDebug("%s", qUtf8Printable(message));
        else if (type == QtInfoMsg)
            qInfo("%s", qUtf8Printable(message));
        else if (type == QtWarningMsg)
            qWarning("%s", qUtf8Printable(message));
        else
            qCritical("%s", qUtf8Printable(message));
    }
    reasons.clear();
}

}

extern "C" {

Q_DECL_EXPORT int fluvaneRunViewer(int* argc, char** argv, const CommandLine::ViewerOptions* options)
{
    CommandLine::processViewerOptions() = *options;
    // The names under which the settings of earlier runs are kept.
    QCoreApplication::setOrganizationName(QLatin1String(ViewerSettings::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(ViewerSettings::ApplicationName));
    StartGuard::begin();
    QApplication app(*argc, argv);
    StartGuard::end();
    // One style everywhere, so that the coloured button faces look the same.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Hidden windows (the start window after OK, the information windows) stay;
    // the process ends only by Exit, "終了" or the close box of the start or main window.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installInterfaceLanguage(options->language);

    // --data, else the working directory's tables, else the installed ones.
    AppWindows windows(processViewState(), locateDataFolders(options->dataDirectory));
    return QApplication::exec();
}

Q_DECL_EXPORT bool fluvaneRenderFigure(const FigureRequest* request, QByteArray* bytes, FigureFailure* failure)
{
    if (std::optional<FigureFailure> problem = renderFigureHeadless(*request, bytes)) {
        *failure = *problem;
        return false;
    }
    return true;
}
}
