#include "chartexport.h"

#include "chartcanvas.h"
#include "chartunits.h"
#include "chartview.h"
#include "figurewriter.h"
#include "pngencoder.h"
#include "safesave.h"
#include "screenunits.h"
#include "svgmodule.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PointsPerInch = 72;

// The device's own reason when it failed (a full disk), else the writer's:
// the image and PDF writers know only that a write failed.
QString reasonOf(const QIODevice& device, const QString& writerReason)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file && file->error() != QFileDevice::NoError)
        return file->errorString();
    return writerReason;
}

// The resolution the canvas resolves its fonts against: the screen's logical DPI.
int canvasDpi(const ChartCanvas& canvas)
{
    const int dpi = canvas.image().logicalDpiY();
    return dpi > 0 ? dpi : 96;
}

QSize wholePixels(const QSizeF& size) { return size.toSize().expandedTo(QSize(1, 1)); }

// Text for the SVG's title and description: Qt's generator writes them as they
// are, so markup is escaped here, and characters XML does not allow are left out.
QString svgText(const QString& text)
{
    QString plain;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            plain += c;
    }
    return plain.toHtmlEscaped();
}

}

ChartExporter::ChartExporter(const ChartView& view)
    : m_view(&view)
    , m_canvas(view.canvas())
{
}

ChartExporter::ChartExporter(const ChartCanvas& canvas)
    : m_canvas(canvas)
{
}

QString ChartExporter::suffix(Format format)
{
    switch (format) {
    case Format::Png:
        return QStringLiteral("png");
    case Format::Svg:
        return QStringLiteral("svg");
    case Format::Pdf:
        return QStringLiteral("pdf");
    }
    return QString();
}

bool ChartExporter::fail(Failure failure, const QString& detail)
{
    m_error.failure = failure;
    m_error.detail = detail;
    return false;
}

ChartFigure ChartExporter::figure() const
{
    ChartFigure::ChartPainter draw;
    if (m_view) {
        const ChartView* view = m_view;
        const bool crosshair = m_crosshair;
        draw = [view, crosshair](
                   QPainter& painter, const QSizeF& client) { view->replay(painter, client, crosshair, true); };
    }
    ChartFigure layout(m_canvas, m_legend, draw);
    if (m_figureSize.isValid())
        layout.setSize(QSizeF(m_figureSize));
    return layout;
}

FigureLayout ChartExporter::layout(FigureRequest::Format format) const
{
    FigureRequest request = m_request.value_or(FigureRequest());
    request.format = format;
    if (m_figureSize.isValid()) {
        request.size = m_figureSize;
    } else {
        // The data area as large as the chart's: the chart units of the
        // energy and kerma spans in the client area's pixels.
        const QSizeF client(m_canvas.clientSize());
        const QSize data(qRound(client.width() * ChartUnits::energyToX(1e2) / ChartUnits::Width),
            qRound(client.height() * ChartUnits::kermaToY(1e-13) / ChartUnits::Height));
        const QSize own(FigureLayout::DefaultPlotWidth, FigureLayout::DefaultPlotHeight);
        if (data != own && !data.isEmpty()) {
            FigureRequest unsized = request;
            unsized.size = QSize();
            const QSize size = FigureLayout(unsized).size() + (data - own);
            if (!FigureLayout(request, size).failure())
                request.size = size;
        }
    }
    FigureLayout figure(request);
    if (m_view && m_crosshair && request.ratioReference < 0) {
        // The crosshair's lines from chart units to energies and kerma factors.
        const auto value = [](double x, double y) {
            return QPointF(std::exp(x - ChartUnits::EnergyOffset), std::exp(y - ChartUnits::KermaOffset));
        };
        for (const LineOverlay* line : { &m_view->line1(), &m_view->line2() }) {
            if (line->isVisible())
                figure.addLine(
                    value(line->x1(), line->y1()), value(line->x2(), line->y2()), line->color(), line->width());
        }
    }
    return figure;
}

QImage ChartExporter::image(qreal pixelRatio) const
{
    if (!std::isfinite(pixelRatio) || pixelRatio <= 0)
        return QImage();
    if (m_request)
        return FigureWriter::image(layout(FigureRequest::Format::Png), pixelRatio);
    const ChartFigure layout = figure();
    const QSize logical = wholePixels(layout.size());
    // Sized as the canvas sizes its own image, so that the screen's ratio gives its pixels.
    const double width = std::max(1.0, std::round(logical.width() * pixelRatio));
    const double height = std::max(1.0, std::round(logical.height() * pixelRatio));
    if (width > MaxImageSide || height > MaxImageSide)
        return QImage();
    QImage picture(QSize(int(width), int(height)), QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    picture.setDevicePixelRatio(pixelRatio);
    // Texts resolve against the image's resolution: make it the canvas's.
    const QImage& screen = m_canvas.image();
    picture.setDotsPerMeterX(screen.dotsPerMeterX());
    picture.setDotsPerMeterY(screen.dotsPerMeterY());
    {
        QPainter painter(&picture);
        layout.paint(painter);
    }
    // Recorded for print: the figure's size on the screen, whatever the ratio.
    picture.setDotsPerMeterX(qRound(screen.dotsPerMeterX() * pixelRatio));
    picture.setDotsPerMeterY(qRound(screen.dotsPerMeterY() * pixelRatio));
    return picture;
}

bool ChartExporter::writePng(QIODevice& device, qreal pixelRatio)
{
    const QImage picture = image(pixelRatio);
    if (picture.isNull()) {
        m_error.pixelRatio = pixelRatio;
        return fail(Failure::ImageTooLarge);
    }
    QString why;
    if (!writeFastPng(picture, device, &why))
        return fail(Failure::ImageNotWritten, why);
    return true;
}

bool ChartExporter::writeSvg(QIODevice& device)
{
    if (m_request) {
        QString error;
        if (!FigureWriter::write(
                device, FigureRequest::Format::Svg, layout(FigureRequest::Format::Svg), m_title, &error))
            return fail(Failure::SvgNotWritten, reasonOf(device, error));
        return true;
    }
    const ChartFigure layout = figure();
    const QSize logical = wholePixels(layout.size());
    // One SVG unit to a logical pixel, at the size the figure has on the screen.
    QByteArray bytes;
    QString error;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool written = SvgModule::write(
            buffer, logical, canvasDpi(m_canvas), svgText(m_title),
            svgText(QStringLiteral("Neutron kerma factor (Gy m²) against energy (MeV)")),
            [&layout](QPainter& painter) { layout.paint(painter); }, &error);
        if (!written)
            return fail(Failure::SvgNotStarted, error);
    }
    // The texts name the design face first, then the face drawn here, then any
    // serif, so that every SVG viewer finds one of them; Qt's generator names
    // only the face drawn.
    const QString drawn = uiFont(FontNames::TimesNewRoman, 12).family();
    const QString design = QString::fromUtf8(FontNames::TimesNewRoman);
    QString families = QLatin1Char('\'') + design + QLatin1Char('\'');
    if (drawn.compare(design, Qt::CaseInsensitive) != 0)
        families += QStringLiteral(", '") + drawn + QLatin1Char('\'');
    families += QStringLiteral(", serif");
    const QString attribute = QStringLiteral("font-family=\"%1\"");
    bytes.replace(attribute.arg(drawn.toHtmlEscaped()).toUtf8(), attribute.arg(families.toHtmlEscaped()).toUtf8());
    if (device.write(bytes) != bytes.size())
        return fail(Failure::SvgNotWritten, reasonOf(device, device.errorString()));
    return true;
}

bool ChartExporter::writePdf(QIODevice& device)
{
    if (m_request) {
        QString error;
        if (!FigureWriter::write(
                device, FigureRequest::Format::Pdf, layout(FigureRequest::Format::Pdf), m_title, &error))
            return fail(Failure::PdfNotWritten, reasonOf(device, QString()));
        return true;
    }
    const ChartFigure layout = figure();
    const qreal scale = double(PointsPerInch) / canvasDpi(m_canvas);
    // One page of the figure's size on the screen, without margins, in points.
    const QSizeF points = QSizeF(wholePixels(layout.size())) * scale;
    QPdfWriter writer(&device);
    writer.setResolution(PointsPerInch);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Fluvane"));
    const QPageLayout page(
        QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF());
    if (!writer.setPageLayout(page))
        return fail(Failure::PdfPageNotSet);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(Failure::PdfNotStarted);
    painter.scale(scale, scale);
    layout.paint(painter);
    if (!painter.end())
        return fail(Failure::PdfNotWritten, reasonOf(device, QString()));
    return true;
}

bool ChartExporter::save(const QString& path, Format format, qreal pixelRatio)
{
    m_error = Error();
    m_error.path = path;
    if (path.isEmpty())
        return fail(Failure::NoPath);
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    m_error.folder = folder.filePath();
    if (!folder.exists())
        return fail(Failure::FolderMissing);
    if (!folder.isDir())
        return fail(Failure::FolderIsFile);
    m_error.folder.clear();
    if (target.isDir())
        return fail(Failure::TargetIsFolder);
    if (target.exists() && !target.isWritable())
        return fail(Failure::TargetReadOnly);

    // Written to a temporary file that replaces the target only once every
    // byte is on the disk; a writer's failure is already in m_error.
    const auto failed = saveFileAtomically(path, [this, format, pixelRatio](QIODevice& device, QString*) {
        switch (format) {
        case Format::Png:
            return writePng(device, pixelRatio);
        case Format::Svg:
            return writeSvg(device);
        case Format::Pdf:
            return writePdf(device);
        }
        return false;
    });
    if (!failed)
        return true;
    switch (failed->stage) {
    case SaveFailure::Stage::Open:
        return fail(Failure::CannotOpen, failed->reason);
    case SaveFailure::Stage::Write:
        return false;
    case SaveFailure::Stage::Finish:
        break;
    }
    return fail(Failure::NotCommitted, failed->reason);
}
