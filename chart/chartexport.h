// Writing the chart out as it is shown: a raster image at a chosen pixel
// ratio, or vector graphics (SVG, PDF) replayed from the chart's display list,
// with the crosshair when it is visible. A file is written to a temporary file
// in the target folder and renamed over the target only once it is complete,
// so a failed save leaves neither a partial file nor a changed old one.
#pragma once

#include <QImage>
#include <QString>

class ChartView;
class QIODevice;

class ChartExporter {
public:
    enum class Format { Png, Svg, Pdf };

    explicit ChartExporter(const ChartView& view);

    // Title written into the metadata of SVG and PDF files.
    void setTitle(const QString& title) { m_title = title; }
    QString title() const { return m_title; }

    // The chart as shown, with pixelRatio image pixels to a logical pixel of
    // the chart's client area. At the canvas's own pixel ratio it is the
    // on-screen picture pixel for pixel. A null image when the ratio is not
    // usable or the image would be too large.
    QImage image(qreal pixelRatio) const;

    // Writers to an open device; false with errorString() on failure.
    bool writePng(QIODevice& device, qreal pixelRatio);
    bool writeSvg(QIODevice& device);
    bool writePdf(QIODevice& device);

    // Writes the file at path in format; pixelRatio is used by PNG only.
    // On failure the message says what failed and where, and nothing is left
    // at path that was not there before.
    bool save(const QString& path, Format format, qreal pixelRatio = 1.0);
    QString errorString() const { return m_error; }

    // "png", "svg", "pdf".
    static QString suffix(Format format);
    // Largest width or height of an image, in pixels.
    static constexpr int MaxImageSide = 16384;

private:
    bool fail(const QString& message);

    const ChartView& m_view;
    QString m_title;
    QString m_error;
};
