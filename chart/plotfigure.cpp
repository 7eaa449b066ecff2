/*
 * Lays out a requested figure, refuses it with a message the user can act on, or writes it into
 * the byte array. The layout is checked before anything is written, and a failed write leaves the
 * array empty.
 */
#include "plotfigure.h"

#include "chartexport.h"
#include "figurelayout.h"
#include "figurewriter.h"

#include <QBuffer>

std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes)
{
    const FigureLayout layout(request);
    if (std::optional<FigureFailure> failure = layout.failure()) {
        // Matched by its exact text, which must stay the same as the layout's own; any other
        // failure is passed on unchanged.
        if (failure->what != QStringLiteral("too small"))
            return failure;
        // Works out a size that does fit, so that the message can name it.
        const QSize least = FigureLayout::smallestSize(request, request.size);
        const QString asked = request.size.isValid()
            ? QStringLiteral("--size %1x%2 is").arg(request.size.width()).arg(request.size.height())
            : QStringLiteral("the default size is");
        return FigureFailure { QStringLiteral("%1 too small for legible labels and the legend at this font size: "
                                              "give --size %2x%3 or larger")
                                   .arg(asked)
                                   .arg(least.width())
                                   .arg(least.height()),
            true };
    }
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is called with its default ratio of 1, so logical pixels are image pixels here.
    // SVG and PDF have no such limit.
    if (request.format == FigureRequest::Format::Png
        && (layout.size().width() > ChartExporter::MaxImageSide
            || layout.size().height() > ChartExporter::MaxImageSide)) {
        const int curves = int(request.curves.size());
        return FigureFailure { QStringLiteral("the figure of %1 would be %2x%3 pixels, more than the %4 pixels a side "
                                              "a PNG image may have here; plot fewer tables, or write SVG or PDF")
                                   .arg(curves == 1 ? QStringLiteral("1 curve")
                                                    : QStringLiteral("%1 curves").arg(curves))
                                   .arg(layout.size().width())
                                   .arg(layout.size().height())
                                   .arg(ChartExporter::MaxImageSide),
            true };
    }
    QString error;
    if (!FigureWriter::write(buffer, request.format, layout, request.title, &error)) {
        // Drops whatever was written before the failure, so that a caller never gets part of a
        // figure.
        bytes->clear();
        return FigureFailure { error.isEmpty() ? QStringLiteral("the figure could not be drawn") : error, false };
    }
    return std::nullopt;
}
