// `fluvane plot`: tables drawn as the viewer draws them, with a legend, written
// as PNG, SVG or PDF without a display. The arguments, the tables and the file
// are handled here (Qt Core only); the drawing is the chart layer's, handed in
// by the program (setFigureRenderer), so this layer links no GUI.
#pragma once

#include "commandline.h"
#include "figurerequest.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace CommandLine {

// Draws a request into the file's bytes; why, when it cannot.
using FigureRenderer = std::function<std::optional<FigureFailure>(const FigureRequest& request, QByteArray* bytes)>;
void setFigureRenderer(FigureRenderer renderer);

// The largest figure side accepted by --size, in pixels.
constexpr int MaxFigureSide = 16384;

Subcommand plotSubcommand();

// The request that the arguments ask for, the tables read; or the output that
// answers them (help, a usage error, a table that cannot be read: status 2).
std::variant<FigureRequest, Output> parsePlotArguments(const QStringList& arguments, QString* outputPath);

}
