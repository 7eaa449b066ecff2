// The figure of a FigureRequest, drawn as the viewer draws its chart: the
// empty chart, each curve in its colour and line style, the legend. Needs a
// GUI application object (any platform, offscreen included).
#pragma once

#include "figurerequest.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The smallest chart a figure of a given size may hold, in pixels on either side.
constexpr int MinFigureChartSide = 150;

// The file's bytes in *bytes, or why there are none.
std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes);
