// The figure of a FigureRequest (figurelayout.h): laid out from its size and
// its font, each curve in its colour and line style, the legend. Needs a GUI
// application object (any platform, offscreen included).
#pragma once

#include "figurerequest.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The file's bytes in *bytes, or why there are none. A size too small for
// legible labels and the legend is refused, naming the smallest that fits.
std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes);
