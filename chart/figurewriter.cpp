/*
 * Turns a laid-out figure into PNG, SVG or PDF on the caller's device. PNG and PDF paint the
 * layout with a QPainter, the PNG by way of image, while SVG has the layout draw its primitives
 * into an ink. The writers store a reason through the error pointer without testing it, so it must
 * not be null.
 */
#include "figurewriter.h"

#include "figureink.h"
#include "figurelayout.h"
#include "pngencoder.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace FigureWriter {

namespace {

    constexpr int Dpi = 96;
    constexpr int DotsPerMeter = 3780; // 96 dpi
    const char* const Description = "Neutron kerma factor (Gy m²) against energy (MeV)";

    bool png(QIODevice& device, const FigureLayout& layout, qreal pixelRatio, QString* error)
    {
        const QImage picture = image(layout, pixelRatio);
        if (picture.isNull()) {
            *error = QStringLiteral("no image of %1x%2 pixels could be made")
                         .arg(std::round(layout.size().width() * pixelRatio))
                         .arg(std::round(layout.size().height() * pixelRatio));
            return false;
        }
        return writeFastPng(picture, device, error);
    }

    bool svg(QIODevice& device, const FigureLayout& layout, const QString& title, QString* error)
    {
        return FigureSvg::write(
            device, layout.size(), title, QString::fromUtf8(Description), layout.textFamily(),
            [&layout](FigureInk& ink) { layout.draw(ink); }, error);
    }

    bool pdf(QIODevice& device, const FigureLayout& layout, const QString& title, QString* error)
    {
        constexpr int pointsPerInch = 72;
        // 72/96 is 0.75: a figure of 800 by 600 pixels becomes a page of 600 by 450 points.
        const qreal scale = double(pointsPerInch) / Dpi;
        QPdfWriter writer(&device);
        writer.setResolution(pointsPerInch);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Fluvane"));
        // ExactMatch keeps Qt from replacing the size with a standard paper size close to it, and
        // without margins the painter's origin is the page's corner.
        const QPageLayout page(
            QPageSize(QSizeF(layout.size()) * scale, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF());
        QPainter painter;
        // The page layout has to be set before the painter begins, since beginning starts the
        // first page.
        if (!writer.setPageLayout(page) || !painter.begin(&writer)) {
            *error = QStringLiteral("the PDF document could not be begun");
            return false;
        }
        painter.scale(scale, scale);
        layout.paint(painter);
        // Ending the painter completes the document, so it is done here, where a failure can still
        // be reported.
        if (!painter.end()) {
            *error = QStringLiteral("the PDF document could not be written");
            return false;
        }
        return true;
    }

}

QImage image(const FigureLayout& layout, qreal pixelRatio)
{
    if (!std::isfinite(pixelRatio) || pixelRatio <= 0)
        return QImage();
    // Kept in double until the limit has been checked, so that a huge ratio cannot overflow an
    // int. A tiny ratio still gives one pixel a side.
    const double width = std::max(1.0, std::round(layout.size().width() * pixelRatio));
    const double height = std::max(1.0, std::round(layout.size().height() * pixelRatio));
    if (width > 16384 || height > 16384)
        return QImage();
    QImage picture(QSize(int(width), int(height)), QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    // With the ratio set before painting, the painter's coordinates are logical pixels and the
    // layout needs no scaling of its own.
    picture.setDevicePixelRatio(pixelRatio);
    // Texts resolve against 96 dpi, the layout's own.
    picture.setDotsPerMeterX(DotsPerMeter);
    picture.setDotsPerMeterY(DotsPerMeter);
    {
        // The block ends the painter before the image's resolution is changed below.
        QPainter painter(&picture);
        layout.paint(painter);
    }
    // Recorded for print: the figure's size at 96 dpi, whatever the ratio.
    picture.setDotsPerMeterX(qRound(DotsPerMeter * pixelRatio));
    // At a ratio of 2 this records 7560 dots per metre: twice the pixels at twice the density,
    // hence the same printed size.
    picture.setDotsPerMeterY(qRound(DotsPerMeter * pixelRatio));
    return picture;
}

bool write(QIODevice& device, FigureRequest::Format format, const FigureLayout& layout, const QString& title,
    QString* error, qreal pixelRatio)
{
    switch (format) {
    case FigureRequest::Format::Png:
        return png(device, layout, pixelRatio, error);
    case FigureRequest::Format::Svg:
        return svg(device, layout, title, error);
    case FigureRequest::Format::Pdf:
        return pdf(device, layout, title, error);
    }
    // Reached only with a value outside the enumeration; *error is then left as it was.
    return false;
}

}
