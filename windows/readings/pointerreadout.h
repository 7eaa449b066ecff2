// The values under the pointer: while the pointer is over a chart's data area,
// a small tooltip-like window beside it (never drawn on the chart) shows the
// energy there and a line per curve in the curve's colour; the chart's
// accessible description carries the same text.
#pragma once

#include "curvereadout.h"

#include <QHash>
#include <QObject>
#include <QVector>
#include <QWidget>

#include <functional>

class ChartView;

// The window: lines of plain text, each in its own colour, on the tooltip
// colours. It never takes the pointer or the focus.
class ReadoutTip : public QWidget {
    Q_OBJECT
public:
    explicit ReadoutTip(QWidget* owner);
    struct Line {
        QString text;
        QColor color; // invalid: the tooltip's text colour
    };
    void setLines(const QVector<Line>& lines);
    const QVector<Line>& lines() const { return m_lines; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(const QString& text);

    QVector<Line> m_lines;
    QSize m_size;
    // Widths of texts with their digits made 0: the digits of a font are
    // equally wide, so a pointer move measures no text it measured before.
    QHash<QString, int> m_widths;
};

class PointerReadout : public QObject {
    Q_OBJECT
public:
    // The lines at an energy in MeV; nothing to show when empty.
    using LinesAt = std::function<QVector<CurveReadout::Line>(double energy)>;
    // A curve's colour as 0xRRGGBB.
    using CurveColor = std::function<quint32(int curve)>;

    // Follows the chart's pointer; the tip opens over `window`.
    PointerReadout(ChartView* chart, LinesAt lines, CurveColor color, QObject* parent = nullptr);

    // Top of the data area in chart units (the main chart's 7·ln 10 by default).
    void setDataTop(double top) { m_dataTop = top; }
    // Shows or moves the tip for a pointer at (x, y) in chart units, or hides
    // it outside the data area.
    void pointerMoved(float x, float y);
    void hide();

    // The tip, nullptr until first shown.
    ReadoutTip* tip() const { return m_tip; }
    bool isShown() const;
    // What the tip shows, one line each ("" while hidden).
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(float x, float y);

    ChartView* m_chart;
    LinesAt m_lines;
    CurveColor m_color;
    double m_dataTop;
    ReadoutTip* m_tip = nullptr;
    QString m_text;
};
