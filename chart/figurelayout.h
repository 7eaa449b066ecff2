// A figure laid out from its size and its font: the data area, the tick
// labels centred on their ticks, the axis titles, the legend and the margins
// are placed from the figure's pixels and the text's metrics, so that a figure
// reads the same at a journal column's width as at a poster's. Draws the
// kerma factors on log-log axes, or their ratios to a reference on a linear
// ratio axis (with a line at 1), as the ratio window does. Units are logical
// pixels at 96 dpi.
#pragma once

#include "figurerequest.h"
#include "legendentry.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class FigureInk;
class FigureText;
class QPainter;

class FigureLayout {
public:
    static constexpr qreal DefaultFontSize = 15.75; // points, the viewer chart's own
    static constexpr qreal LegendFontRatio = 14.0 / 15.75; // the legend's text to the axes'
    static constexpr int MinPlotSide = 100; // pixels of the data area on either side
    static constexpr int MaxLabelStep = 2; // decades from one labelled tick to the next, at most
    // The data area of a figure drawn without a size: the viewer chart's frame.
    static constexpr int DefaultPlotWidth = 516, DefaultPlotHeight = 542;

    static constexpr quint32 MajorGridColor = 0xB4B4B4;
    static constexpr quint32 MinorGridColor = 0xE1E1E1;

    // A tick's label: its value, its text (a power label: "10" and the
    // exponent raised), where its ink lies, and where its text starts.
    struct Label {
        double value = 0;
        QString text;
        QString exponent; // power labels only
        QRectF ink;
        QPointF baseline; // of text; the exponent follows it
        QPointF exponentBaseline;
    };

    // The figure of the request at its size (the default one when it has none).
    explicit FigureLayout(const FigureRequest& request);
    // The same request laid out at another size.
    FigureLayout(const FigureRequest& request, const QSize& size);

    // Why the request cannot be drawn at its size (too small, an empty range,
    // no ratio in the range); empty when it can.
    std::optional<FigureFailure> failure() const { return m_failure; }
    // The smallest figure that holds the request's labels and legend legibly,
    // as close to `size` as it can be: at least its width and its height.
    static QSize smallestSize(const FigureRequest& request, const QSize& size);

    QSize size() const { return m_size; }
    QRectF plotRect() const { return m_plot; }
    bool isRatio() const { return m_ratio; }
    // The pixel column of an energy, the pixel row of a kerma factor or ratio.
    double xOf(double energy) const;
    double yOf(double value) const;
    const QVector<Label>& xLabels() const { return m_xLabels; }
    const QVector<Label>& yLabels() const { return m_yLabels; }
    // The legend's rows: the line sample and the name of each entry, in order.
    const QVector<QRectF>& legendRows() const { return m_rows; }
    const QVector<LegendEntry>& legend() const { return m_legend; }
    QString xTitle() const { return m_xTitle; }
    QString yTitle() const { return m_yTitle; }

    // Draws the figure from the painter's origin in logical pixels; texts
    // resolve against the painter's device.
    void paint(QPainter& painter) const;
    // The same with the figure's primitives (figureink.h): to a painter, or as SVG.
    void draw(FigureInk& ink) const;

    // A line drawn over the curves, cut to the data area: from and to an
    // (energy, value) pair, `width` pixels wide.
    void addLine(const QPointF& from, const QPointF& to, quint32 rgb, qreal width);

    // Whether the request is measured with the design face's carried metrics
    // (figuretext.h): a vector figure whose texts it holds. The family its
    // texts are measured in.
    static bool measuresWithDesignFace(const FigureRequest& request);
    QString textFamily() const;

    // The axis titles in a language ("ja", "en").
    static QString energyTitle(const QString& language);
    static QString kermaTitle(const QString& language);
    static QString ratioTitle(const QString& language);
    static QString referenceEntry(const QString& language, const QString& reference);

private:
    struct Series {
        quint32 rgb = 0;
        int style = 0;
        QVector<double> x, y; // energies and values; a value that is not finite breaks the line
    };
    struct Mark {
        QPointF from, to;
        quint32 rgb = 0;
        qreal width = 1;
    };
    void layOut(const FigureRequest& request, QSize size);
    std::unique_ptr<FigureText> textAt(qreal points) const;
    bool refuse(const QString& what);

    std::optional<FigureFailure> m_failure;
    bool m_ratio = false;
    bool m_designFace = false;
    QSize m_size;
    QRectF m_plot;
    double m_xLow = 1e-8, m_xHigh = 1e2, m_yLow = 1e-20, m_yHigh = 1e-13;
    qreal m_fontSize = DefaultFontSize;
    FigureRequest::Grid m_grid = FigureRequest::Grid::All;
    QVector<double> m_xMajor, m_xMinor, m_yMajor, m_yMinor; // grid lines, in values
    QVector<Label> m_xLabels, m_yLabels;
    QVector<Series> m_series;
    std::optional<quint32> m_oneRgb; // the line at 1 of a ratio figure
    QString m_xTitle, m_yTitle;
    QPointF m_xTitleBaseline, m_yTitleBaseline; // the y title's before its turn
    QVector<LegendEntry> m_legend;
    QVector<QRectF> m_rows;
    QVector<QString> m_names; // as drawn, elided where too long
    QVector<Mark> m_marks;
    QRectF m_legendBox; // inside the data area: the box behind the legend
};
