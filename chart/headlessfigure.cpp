#include "headlessfigure.h"

#include "figurelayout.h"
#include "plotfigure.h"
#include "screenunits.h"

#include <QGuiApplication>

namespace {

// Qt's own notes (a missing runtime folder and the like) say nothing about the
// figure; the command's standard error carries only its own messages.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

}

std::optional<FigureFailure> renderFigureHeadless(const FigureRequest& request, QByteArray* bytes)
{
    // An SVG measured with the design face needs no font system, nor the
    // application object that starts it.
    if (QGuiApplication::instance()
        || (request.format == FigureRequest::Format::Svg && FigureLayout::measuresWithDesignFace(request)))
        return renderFigure(request, bytes);
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    char name[] = "fluvane";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = { name, platformOption, platform, nullptr };
    int argc = 3;
    std::optional<FigureFailure> failure;
    {
        QGuiApplication application(argc, argv);
        installFontSubstitutes();
        failure = renderFigure(request, bytes);
    }
    qInstallMessageHandler(previous);
    return failure;
}
