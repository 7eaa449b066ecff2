// Figures for the command line: drawn under a GUI application object on the
// offscreen platform, made for the drawing and gone after it, so `fluvane
// plot` needs no display and draws the same figure with or without one. An
// SVG measured with the design face is made without one.
#pragma once

#include "figurerequest.h"

#include <QByteArray>

#include <optional>

std::optional<FigureFailure> renderFigureHeadless(const FigureRequest& request, QByteArray* bytes);
