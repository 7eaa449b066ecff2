#include "chartexport.h"

#include "chartview.h"
#include "safesave.h"
#include "screenunits.h"
#include "svgdocument.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFileInfo>
#include <QImageWriter>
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

}

ChartExporter::ChartExporter(const ChartView& view)
    : m_view(view)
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

QImage ChartExporter::image(qreal pixelRatio) const
{
    if (!std::isfinite(pixelRatio) || pixelRatio <= 0)
        return QImage();
    const ChartCanvas& canvas = m_view.canvas();
    const QSize logical = canvas.clientSize();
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
    const QImage& screen = canvas.image();
    picture.setDotsPerMeterX(screen.dotsPerMeterX());
    picture.setDotsPerMeterY(screen.dotsPerMeterY());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        m_view.replay(painter, QSizeF(logical), true);
    }
    // Recorded for print: the chart's size on the screen, whatever the ratio.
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
    // Encoded in memory first: Qt's PNG writer leaks its row buffer when a
    // write to the device fails in the middle of the image.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QByteArrayLiteral("png"));
    if (!writer.write(picture))
        return fail(Failure::ImageNotWritten, writer.errorString());
    if (device.write(encoded.data()) != encoded.data().size())
        return fail(Failure::ImageNotWritten, reasonOf(device, device.errorString()));
    return true;
}

bool ChartExporter::writeSvg(QIODevice& device)
{
    const ChartCanvas& canvas = m_view.canvas();
    const QSize logical = canvas.clientSize();
    // One SVG unit to a logical pixel, at the size the chart has on the screen.
    SvgDocument svg(logical, canvasDpi(canvas));
    svg.setTitle(m_title);
    svg.setDescription(QStringLiteral("Neutron kerma factor (Gy m²) against energy (MeV)"));
    // The chart's texts name the design face first, then the face drawn here,
    // then any serif, so that every SVG viewer finds one of them.
    const QString drawn = uiFont(FontNames::TimesNewRoman, 12).family();
    const QString design = QString::fromUtf8(FontNames::TimesNewRoman);
    const auto quoted = [](const QString& family) -> QString { return QLatin1Char('\'') + family + QLatin1Char('\''); };
    QStringList families { quoted(design) };
    if (drawn.compare(design, Qt::CaseInsensitive) != 0)
        families << quoted(drawn);
    families << QStringLiteral("serif");
    svg.setFamilyList(drawn, families.join(QStringLiteral(", ")));
    QPainter painter;
    if (!painter.begin(&svg))
        return fail(Failure::SvgNotStarted);
    m_view.replay(painter, QSizeF(logical), true);
    painter.end();
    const QByteArray bytes = svg.data();
    if (device.write(bytes) != bytes.size())
        return fail(Failure::SvgNotWritten, reasonOf(device, device.errorString()));
    return true;
}

bool ChartExporter::writePdf(QIODevice& device)
{
    const ChartCanvas& canvas = m_view.canvas();
    // One page of the chart's size on the screen, without margins, in points.
    const QSizeF points = QSizeF(canvas.clientSize()) * (double(PointsPerInch) / canvasDpi(canvas));
    QPdfWriter writer(&device);
    writer.setResolution(PointsPerInch);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Fluvane"));
    const QPageLayout layout(
        QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF());
    if (!writer.setPageLayout(layout))
        return fail(Failure::PdfPageNotSet);
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(Failure::PdfNotStarted);
    m_view.replay(painter, QSizeF(writer.width(), writer.height()), true);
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
