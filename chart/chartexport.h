// Writing the chart out as a figure. Given the figure's curves (a
// FigureRequest), the figure is laid out from its size (figurelayout.h): the
// data area as large as the chart's on the screen, tick labels centred on
// their ticks, axis titles, the legend beside it, the crosshair only when
// asked for. Without them, the chart as it is shown (chartfigure.h), replayed
// from its display list inside a margin that holds its texts. A raster image
// at a chosen pixel ratio, or vector graphics (SVG, PDF); PNG is encoded for
// speed (pngencoder.h). A file is
// saved through saveFileSafely: written beside the target and renamed over it
// only once complete, so a failed save leaves neither a partial file nor a
// changed old one. Failures are reported as what failed and where; the window
// words them.
#pragma once

#include "chartfigure.h"
#include "figurelayout.h"
#include "figurerequest.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <optional>

class ChartCanvas;
class ChartView;
class QIODevice;

class ChartExporter {
public:
    enum class Format { Png, Svg, Pdf };

    // What failed, in the order a save meets them.
    enum class Failure {
        None,
        NoPath, // the path is empty
        FolderMissing, // `folder` does not exist
        FolderIsFile, // `folder` is not a folder
        TargetIsFolder, // a folder has the target's name
        TargetReadOnly, // the target exists and may not be written
        CannotOpen, // the temporary file could not be made; `detail`
        ImageTooLarge, // no image at `pixelRatio` (see MaxImageSide)
        ImageNotWritten, // the PNG writer failed; `detail`
        SvgNotStarted, // `detail`: the SVG module could not be loaded, or the document begun
        SvgNotWritten, // `detail`
        PdfPageNotSet,
        PdfNotStarted,
        PdfNotWritten,
        NotCommitted, // the complete file could not replace the target; `detail`
    };
    struct Error {
        Failure failure = Failure::None;
        QString path; // the target of a save, as given
        QString folder; // the folder of FolderMissing and FolderIsFile
        QString detail; // the system's own text, where it gave one
        qreal pixelRatio = 0; // for ImageTooLarge
    };

    // The chart of a window, with its crosshair when asked and shown.
    explicit ChartExporter(const ChartView& view);
    // A chart without a window (the command line).
    explicit ChartExporter(const ChartCanvas& canvas);

    // Title written into the metadata of SVG and PDF files.
    void setTitle(const QString& title) { m_title = title; }
    // The legend's entries, in plot order; none by default.
    void setLegend(const QVector<LegendEntry>& legend) { m_legend = legend; }
    // Whether the crosshair is drawn where it is shown; off by default.
    void setCrosshairIncluded(bool included) { m_crosshair = included; }

    // A size the figure must have exactly, in logical pixels (ChartFigure::setSize).
    void setFigureSize(const QSize& size) { m_figureSize = size; }

    // The curves, styles, ranges and language of a laid-out figure; its size
    // is the one that gives the chart's data area (setFigureSize overrides it).
    void setFigureRequest(const FigureRequest& request) { m_request = request; }
    bool isLaidOut() const { return m_request.has_value(); }
    // The laid-out figure every format draws (with a request), with the
    // crosshair's lines when included and shown.
    FigureLayout layout(FigureRequest::Format format) const;

    // The replayed chart every format draws (without a request).
    ChartFigure figure() const;

    // The figure with pixelRatio image pixels to a logical pixel of the chart.
    // At the canvas's own pixel ratio the chart in it is the on-screen picture
    // pixel for pixel. A null image when the ratio is not usable or the image
    // would be too large.
    QImage image(qreal pixelRatio) const;

    // Writers to an open device; false with error() on failure.
    bool writePng(QIODevice& device, qreal pixelRatio);
    bool writeSvg(QIODevice& device);
    bool writePdf(QIODevice& device);

    // Writes the file at path in format; pixelRatio is used by PNG only.
    // On failure error() says what failed and where, and nothing is left at
    // path that was not there before.
    bool save(const QString& path, Format format, qreal pixelRatio = 1.0);
    const Error& error() const { return m_error; }

    // "png", "svg", "pdf".
    static QString suffix(Format format);
    // Largest width or height of an image, in pixels.
    static constexpr int MaxImageSide = 16384;

private:
    bool fail(Failure failure, const QString& detail = QString());

    const ChartView* m_view = nullptr;
    const ChartCanvas& m_canvas;
    QString m_title;
    QVector<LegendEntry> m_legend;
    bool m_crosshair = false;
    QSize m_figureSize;
    std::optional<FigureRequest> m_request;
    Error m_error;
};
