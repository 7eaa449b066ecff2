// Writing a laid-out figure as PNG, SVG or PDF: its size in logical pixels at
// 96 dpi, one SVG unit to a pixel (the SVG written as text from the figure's
// primitives), a PDF page of the same size in points at 96 pixels to the
// inch, the PNG through the fast encoder at a chosen number of image pixels to
// a logical one.
#pragma once

#include "figurerequest.h"

#include <QSize>
#include <QString>

class FigureLayout;
class QIODevice;
class QImage;

namespace FigureWriter {

// False, with the reason in *error, when the figure could not be written.
bool write(QIODevice& device, FigureRequest::Format format, const FigureLayout& layout, const QString& title,
    QString* error, qreal pixelRatio = 1.0);

// The figure as an image of pixelRatio image pixels to a logical pixel, its
// resolution recorded as the figure's size at 96 dpi; null when it cannot be made.
QImage image(const FigureLayout& layout, qreal pixelRatio);

}
