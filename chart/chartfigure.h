// A figure of the chart for a paper or a report: the chart as drawn, inside a
// margin that holds every text of it whole, and beside it a legend that names
// every curve in plot order, each in its colour and line style. One layout for
// the image, the SVG and the PDF. Units are the chart's logical pixels.
#pragma once

#include "legendentry.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class ChartCanvas;
class QPainter;

class ChartFigure {
public:
    // Draws the chart into its client area (the painter's origin, `client` the
    // canvas's client size), cut to it but for its texts; by default the
    // canvas's display list.
    using ChartPainter = std::function<void(QPainter& painter, const QSizeF& client)>;

    static constexpr qreal LegendFontSize = 14; // points
    static constexpr int LegendSampleLength = 40; // pixels of the line drawn before a name
    static constexpr int LegendLineWidth = 2; // as the curves
    static constexpr int Padding = 10; // white around everything
    static constexpr int MaxNameWidth = 360; // a longer name is shortened with "…"

    ChartFigure(const ChartCanvas& canvas, const QVector<LegendEntry>& legend, ChartPainter drawChart = {});

    QSizeF size() const { return m_size; }
    // A size the figure must have exactly: the chart and the legend keep their
    // places, the white at the right and bottom grows or shrinks.
    void setSize(const QSizeF& size) { m_size = size; }
    // Where the chart's client area lies in the figure.
    QRectF chartRect() const { return m_chart; }
    // The legend's rows: the line sample and the name of each entry, in order.
    QVector<QRectF> legendRows() const { return m_rows; }
    // The resolution the chart's point sizes are meant at (the canvas's).
    qreal dpi() const { return m_dpi; }

    // Draws the figure from the painter's origin in logical pixels; texts
    // resolve against the painter's device as the chart's own do.
    void paint(QPainter& painter) const;

    // A legend entry's name as drawn: control characters shown as blanks.
    static QString plainName(const QString& name);

private:
    const ChartCanvas& m_canvas;
    QVector<LegendEntry> m_legend;
    ChartPainter m_drawChart;
    qreal m_dpi = 96;
    QSizeF m_size;
    QRectF m_chart;
    QVector<QRectF> m_rows;
    QVector<QString> m_names; // as drawn, elided where too long
};
