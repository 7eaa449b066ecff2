// The windows, the chart and everything else that needs Qt Gui live in a module
// of their own (fluvane-windows), loaded only when the viewer starts or a figure
// is drawn: the executable itself links Qt Core only, so that the subcommands
// start as a Core program does. The module lies beside the executable in the
// build tree and in LIBDIR/fluvane when installed.
#pragma once

#include "commandline.h"
#include "figurerequest.h"

#include <QByteArray>

#include <optional>

// The module's entry points, resolved by these names.
namespace WindowsModuleEntry {
// Runs the viewer: the application, its windows and the event loop; the exit status.
using RunViewer = int (*)(int* argc, char** argv, const CommandLine::ViewerOptions* options);
constexpr const char* RunViewerName = "fluvaneRunViewer";
// Draws a figure headless; true with `bytes` set, or false with `failure` set.
using RenderFigure = bool (*)(const FigureRequest* request, QByteArray* bytes, FigureFailure* failure);
constexpr const char* RenderFigureName = "fluvaneRenderFigure";
}

namespace WindowsModule {

// The viewer started from the module; 1 after a message when it cannot be loaded.
int runViewer(int& argc, char** argv, const CommandLine::ViewerOptions& options);
// `fluvane plot`'s drawing, through the module.
std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes);

}
