/*
 * Lays out and paints a chart with its legend to the right. The constructor does all measuring
 * once, from the canvas's client size, resolution and text bounds, and stores the chart rectangle,
 * the legend rows and the shortened names. Painting only reads these, matching row, name and
 * legend entry by index, so the three lists must stay equally long and in the same order. The
 * canvas is held by reference and must outlive the figure; resizing it later does not update the
 * layout.
 */
#include "chartfigure.h"

#include "chartcanvas.h"
#include "controls.h"
#include "linestyles.h"
#include "screenunits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LegendGap = 16; // between the chart's texts and the legend, and between legend columns
constexpr int SampleGap = 8; // between a line sample and its name

// A device of the canvas's resolution to measure the legend's texts against.
const QImage& measuringDevice(qreal dpi)
{
    // One image serves every call, and each call overwrites its resolution; 96 dpi becomes 3780
    // dots per metre.
    static QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Overhang in whole pixels: 12.3 gives 13, while a text ending inside the client area gives a
// negative value and so 0.
qreal outward(qreal v) { return std::ceil(std::max<qreal>(0, v)); }

}

QString ChartFigure::plainName(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return out;
}

ChartFigure::ChartFigure(const ChartCanvas& canvas, const QVector<LegendEntry>& legend, ChartPainter drawChart)
    : m_canvas(canvas)
    , m_legend(legend)
    , m_drawChart(std::move(drawChart))
{
    const QImage& screen = canvas.image();
    m_dpi = screen.logicalDpiY() > 0 ? screen.logicalDpiY() : 96;
    const QSizeF client(canvas.clientSize());

    // Margins that hold every axis text; "1.0E+2" reaches beyond the right edge.
    const QRectF texts = canvas.textBounds();
    const qreal left = Padding + outward(-texts.left());
    const qreal top = Padding + outward(-texts.top());
    // Without Padding, unlike the other three sides: the legend comes in between, and figureRight
    // adds it after the last column.
    const qreal right = outward(texts.right() - client.width());
    const qreal bottom = outward(texts.bottom() - client.height()) + Padding;
    m_chart = QRectF(QPointF(left, top), client);

    // The legend: columns of rows beside the chart, as many rows to a column as
    // the chart is high.
    const QFont font = uiFont(FontNames::TimesNewRoman, LegendFontSize);
    const QFontMetricsF metrics(font, &measuringDevice(m_dpi));
    const qreal rowHeight = std::ceil(std::max<qreal>(metrics.lineSpacing(), 20));
    // At least 1, since it is a divisor below; a height of 600 with rows of 24 gives 25.
    const int perColumn = std::max(1, int(client.height() / rowHeight));
    qreal x = m_chart.right() + right + (legend.isEmpty() ? 0 : LegendGap);
    qreal width = 0;
    for (int i = 0; i < legend.size(); ++i) {
        // The finished column's widest row sets where the next one starts.
        if (i > 0 && i % perColumn == 0) {
            x += width + LegendGap;
            width = 0;
        }
        const QString name = metrics.elidedText(plainName(legend[i].name), Qt::ElideRight, MaxNameWidth);
        const qreal rowWidth = std::ceil(LegendSampleLength + SampleGap + metrics.horizontalAdvance(name));
        width = std::max(width, rowWidth);
        m_names.append(name);
        m_rows.append(QRectF(x, top + (i % perColumn) * rowHeight, rowWidth, rowHeight));
    }
    const qreal figureRight = x + width + Padding;
    const qreal rowsBottom = m_rows.isEmpty() ? 0 : top + std::min<qsizetype>(legend.size(), perColumn) * rowHeight;
    // The rows decide the height only when the chart is lower than a single row, because otherwise
    // perColumn keeps them within it.
    m_size = QSizeF(figureRight, std::max(m_chart.bottom() + bottom, rowsBottom + Padding));
}

void ChartFigure::paint(QPainter& painter) const
{
    painter.save();
    painter.fillRect(QRectF(QPointF(), m_size), rgbColor(ChartCanvas::BackgroundColor));
    // Undoes the translation and whatever state the chart drawing leaves, since the legend rows
    // are in figure coordinates.
    painter.save();
    painter.translate(m_chart.topLeft());
    if (m_drawChart)
        m_drawChart(painter, m_chart.size());
    else
        m_canvas.replay(painter, m_chart.size(), true);
    painter.restore();

    // Point sizes meant at the chart's resolution, drawn at the device's.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    // For a 96 dpi chart on a 72 dpi device, 14 points become 18.67, which keeps the text's height
    // in painter units.
    const qreal fontScale = deviceDpi > 0 ? m_dpi / deviceDpi : 1.0;
    const QFont font = uiFont(FontNames::TimesNewRoman, LegendFontSize * fontScale);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRectF& row = m_rows[i];
        const QColor colour = rgbColor(m_legend[i].rgb);
        const qreal y = std::floor(row.center().y()) + 0.5;
        QPen pen(colour, LegendLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        const QVector<qreal> pattern = LineStyles::dashPattern(m_legend[i].style);
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
        painter.setPen(pen);
        painter.drawLine(QPointF(row.left(), y), QPointF(row.left() + LegendSampleLength, y));
        painter.setPen(colour);
        // Centred on the row, in the painter's units (the device's metrics of the scaled font).
        const QFontMetricsF metrics(font, painter.device());
        // The point is the baseline: ascent 17 and descent 4 put it 6.5 below the row's centre.
        painter.drawText(QPointF(row.left() + LegendSampleLength + SampleGap,
                             row.center().y() + (metrics.ascent() - metrics.descent()) / 2),
            m_names[i]);
    }
    painter.restore();
}
