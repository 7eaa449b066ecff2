// Writing a figure drawn by a painter function as PNG, SVG or PDF: `size`
// logical pixels at 96 dpi, one SVG unit to a pixel, a PDF page of the same
// size in points at 96 pixels to the inch, the PNG through the fast encoder.
#pragma once

#include "figurerequest.h"

#include <QSize>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;

namespace FigureWriter {

using Paint = std::function<void(QPainter&)>;

// False, with the reason in *error, when the figure could not be written.
bool write(QIODevice& device, FigureRequest::Format format, const QSize& size, const QString& title, const Paint& paint,
    QString* error);

}
