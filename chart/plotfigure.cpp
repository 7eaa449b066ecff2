#include "plotfigure.h"

#include "chartcanvas.h"
#include "chartexport.h"
#include "chartframe.h"
#include "chartunits.h"
#include "palette.h"
#include "screenunits.h"

#include <QBuffer>

#include <memory>

namespace {

// The chart drawn at a client size: the empty chart, then the curves. On the
// canvas a curve's series is its line style (series styles on: series n is
// style n), so each curve takes the style asked for.
std::unique_ptr<ChartCanvas> drawChart(const QSize& client, const FigureRequest& request)
{
    auto canvas = std::make_unique<ChartCanvas>(client);
    canvas->setSeriesStyles(true);
    DrawChartFrame(*canvas);
    ViewState state;
    for (int i = 0; i < request.curves.size(); ++i) {
        const PlottedCurve& curve = request.curves[i];
        for (int slot = 1; slot <= TablePointCount && slot <= curve.energies.size(); ++slot) {
            state.EnergyTable[size_t(slot)] = curve.energies[slot - 1];
            state.KermaTable[size_t(slot)] = curve.kermas[slot - 1];
        }
        state.ColorIndex = curve.colorIndex;
        canvas->setSeries(i < request.styles.size() ? request.styles[i] : 0);
        PlotCurve(*canvas, state);
    }
    return canvas;
}

// What stopped the writer, in words: the figure's size when its image cannot
// be made (a legend of many curves makes it tall), else the step that failed
// with the system's reason where it gave one.
FigureFailure failureOf(const ChartExporter& exporter, int curves)
{
    using Failure = ChartExporter::Failure;
    const ChartExporter::Error& e = exporter.error();
    const QSize size = exporter.figure().size().toSize();
    const QString figure = QStringLiteral("the figure of %1 would be %2x%3 pixels")
                               .arg(curves == 1 ? QStringLiteral("1 curve") : QStringLiteral("%1 curves").arg(curves))
                               .arg(size.width())
                               .arg(size.height());
    const auto withDetail
        = [&e](const QString& what) { return e.detail.isEmpty() ? what : what + QStringLiteral(": ") + e.detail; };
    switch (e.failure) {
    case Failure::ImageTooLarge:
        if (size.width() > ChartExporter::MaxImageSide || size.height() > ChartExporter::MaxImageSide)
            return { QStringLiteral("%1, more than the %2 pixels a side a PNG image may have here; plot fewer "
                                    "tables, or write SVG or PDF")
                         .arg(figure)
                         .arg(ChartExporter::MaxImageSide),
                true };
        return { QStringLiteral("%1, and there is not memory enough for that image").arg(figure), false };
    case Failure::ImageNotWritten:
        return { withDetail(QStringLiteral("the PNG image could not be encoded")), false };
    case Failure::SvgNotStarted:
    case Failure::SvgNotWritten:
        return { withDetail(QStringLiteral("the SVG document could not be written")), false };
    case Failure::PdfPageNotSet:
        return { QStringLiteral("%1, which a PDF page cannot be made for").arg(figure), true };
    case Failure::PdfNotStarted:
    case Failure::PdfNotWritten:
        return { withDetail(QStringLiteral("the PDF document could not be written")), false };
    default:
        break;
    }
    return { withDetail(QStringLiteral("the figure could not be drawn")), false };
}

}

std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes)
{
    QVector<LegendEntry> legend;
    for (int i = 0; i < request.curves.size(); ++i)
        legend.append({ request.curves[i].name, PaletteColor(request.curves[i].colorIndex),
            i < request.styles.size() ? request.styles[i] : 0 });

    // The viewer's chart: its client area at design size.
    const int side = ScreenUnits::twipsToPixels(int(ChartUnits::DesignClientTwips));
    QSize client(side, side);
    std::unique_ptr<ChartCanvas> canvas = drawChart(client, request);
    if (request.size.isValid()) {
        // The margins and the legend depend a little on the chart's size: a few
        // rounds make the figure the size asked for.
        for (int round = 0; round < 4; ++round) {
            const QSize figure = ChartFigure(*canvas, legend).size().toSize();
            if (figure == request.size)
                break;
            client += request.size - figure;
            if (client.width() < MinFigureChartSide || client.height() < MinFigureChartSide) {
                const QSize least = figure - canvas->clientSize() + QSize(MinFigureChartSide, MinFigureChartSide);
                return FigureFailure { QStringLiteral("--size %1x%2 is too small for the chart and its legend "
                                                      "(at least %3x%4)")
                                           .arg(request.size.width())
                                           .arg(request.size.height())
                                           .arg(least.width())
                                           .arg(least.height()),
                    true };
            }
            canvas = drawChart(client, request);
        }
    }

    ChartExporter exporter(*canvas);
    exporter.setTitle(request.title);
    exporter.setLegend(legend);
    if (request.size.isValid())
        exporter.setFigureSize(request.size);
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    switch (request.format) {
    case FigureRequest::Format::Png:
        written = exporter.writePng(buffer, 1.0);
        break;
    case FigureRequest::Format::Svg:
        written = exporter.writeSvg(buffer);
        break;
    case FigureRequest::Format::Pdf:
        written = exporter.writePdf(buffer);
        break;
    }
    if (!written)
        return failureOf(exporter, int(request.curves.size()));
    return std::nullopt;
}
