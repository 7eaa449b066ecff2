#include "figurewriter.h"

#include "pngencoder.h"
#include "screenunits.h"
#include "svgmodule.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace FigureWriter {

namespace {

    constexpr int Dpi = 96;
    constexpr int DotsPerMeter = 3780; // 96 dpi

    bool png(QIODevice& device, const QSize& size, const Paint& paint, QString* error)
    {
        QImage picture(size, QImage::Format_RGB32);
        if (picture.isNull()) {
            *error = QStringLiteral("no image of %1x%2 pixels could be made").arg(size.width()).arg(size.height());
            return false;
        }
        picture.setDotsPerMeterX(DotsPerMeter);
        picture.setDotsPerMeterY(DotsPerMeter);
        {
            QPainter painter(&picture);
            paint(painter);
        }
        return writeFastPng(picture, device, error);
    }

    // Qt's generator names only the face drawn: the texts name the design
    // face first, then the face drawn here, then any serif.
    void nameFontFamilies(QByteArray& bytes)
    {
        const QString drawn = uiFont(FontNames::TimesNewRoman, 12).family();
        const QString design = QString::fromUtf8(FontNames::TimesNewRoman);
        QString families = QLatin1Char('\'') + design + QLatin1Char('\'');
        if (drawn.compare(design, Qt::CaseInsensitive) != 0)
            families += QStringLiteral(", '") + drawn + QLatin1Char('\'');
        families += QStringLiteral(", serif");
        const QString attribute = QStringLiteral("font-family=\"%1\"");
        bytes.replace(attribute.arg(drawn.toHtmlEscaped()).toUtf8(), attribute.arg(families.toHtmlEscaped()).toUtf8());
    }

    QString svgText(const QString& text)
    {
        QString plain;
        for (const QChar c : text) {
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
                plain += c;
        }
        return plain.toHtmlEscaped();
    }

    bool svg(QIODevice& device, const QSize& size, const QString& title, const Paint& paint, QString* error)
    {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!SvgModule::write(buffer, size, Dpi, svgText(title),
                    svgText(QStringLiteral("Neutron kerma factor (Gy m²) against energy (MeV)")), paint, error))
                return false;
        }
        nameFontFamilies(bytes);
        if (device.write(bytes) != bytes.size()) {
            *error = device.errorString();
            return false;
        }
        return true;
    }

    bool pdf(QIODevice& device, const QSize& size, const QString& title, const Paint& paint, QString* error)
    {
        constexpr int pointsPerInch = 72;
        const qreal scale = double(pointsPerInch) / Dpi;
        QPdfWriter writer(&device);
        writer.setResolution(pointsPerInch);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Fluvane"));
        const QPageLayout page(QPageSize(QSizeF(size) * scale, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF());
        QPainter painter;
        if (!writer.setPageLayout(page) || !painter.begin(&writer)) {
            *error = QStringLiteral("the PDF document could not be begun");
            return false;
        }
        painter.scale(scale, scale);
        paint(painter);
        if (!painter.end()) {
            *error = QStringLiteral("the PDF document could not be written");
            return false;
        }
        return true;
    }

}

bool write(QIODevice& device, FigureRequest::Format format, const QSize& size, const QString& title, const Paint& paint,
    QString* error)
{
    switch (format) {
    case FigureRequest::Format::Png:
        return png(device, size, paint, error);
    case FigureRequest::Format::Svg:
        return svg(device, size, title, paint, error);
    case FigureRequest::Format::Pdf:
        return pdf(device, size, title, paint, error);
    }
    return false;
}

}
