// The values under the pointer, when the user asks for them: once the pointer
// rests over a chart's data area for the platform's tooltip delay, a small
// tooltip-like window beside it (never drawn on the chart, never under the
// pointer, never taking a pointer event) shows the energy there and a line
// per distinct curve in the curve's colour, as many as fit on the screen;
// the chart's accessible description carries the same text.
#pragma once

#include "curvereadout.h"

#include <QHash>
#include <QObject>
#include <QTimer>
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
        bool operator==(const Line& other) const { return text == other.text && color == other.color; }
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

// What the readout shows at an energy: the energy line first, then at most
// the curves asked for, and how many more there are.
struct ReadoutLines {
    QVector<CurveReadout::Line> lines;
    int more = 0;
};

class PointerReadout : public QObject {
    Q_OBJECT
public:
    // The lines at an energy in MeV for at most `maxCurves` curves; nothing
    // to show when empty. Its cost should not grow with the curves left out.
    using BoundedLinesAt = std::function<ReadoutLines(double energy, int maxCurves)>;
    // Every line at an energy; the readout shows each text once, as many as fit.
    using LinesAt = std::function<QVector<CurveReadout::Line>(double energy)>;
    // A curve's colour as 0xRRGGBB.
    using CurveColor = std::function<quint32(int curve)>;

    // Follows the chart's pointer once enabled; the tip opens over the chart's window.
    PointerReadout(ChartView* chart, BoundedLinesAt lines, CurveColor color, QObject* parent = nullptr);
    PointerReadout(ChartView* chart, const LinesAt& lines, CurveColor color, QObject* parent = nullptr);

    // Off at first: the pointer then only moves what the chart itself moves.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // How long the pointer rests before the tip opens, in ms (the platform's
    // tooltip delay unless set).
    void setDelay(int ms) { m_rest.setInterval(ms); }
    int delay() const { return m_rest.interval(); }

    // Top of the data area in chart units (the main chart's 7·ln 10 by default).
    void setDataTop(double top) { m_dataTop = top; }
    // A pointer at (x, y) in chart units: moves the open tip there, opens it
    // after the rest, or hides it outside the data area.
    void pointerMoved(float x, float y);
    void hide();

    // The tip, nullptr until first shown.
    ReadoutTip* tip() const { return m_tip; }
    bool isShown() const;
    // What the tip shows, one line each ("" while hidden).
    QString text() const { return m_text; }
    // The line that stands for curves that did not fit.
    static QString moreText(int more);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAt(float x, float y);
    // Where the tip goes for a pointer at `pointer` (global), and how many
    // lines fit there.
    QPoint placeFor(const QPoint& pointer, const QSize& size) const;
    int linesThatFit(const QPoint& pointer) const;
    QPoint globalPointer(float x, float y) const;

    ChartView* m_chart;
    BoundedLinesAt m_lines;
    CurveColor m_color;
    double m_dataTop;
    bool m_enabled = false;
    QTimer m_rest;
    float m_restX = 0;
    float m_restY = 0;
    ReadoutTip* m_tip = nullptr;
    QString m_text;
    // What the open tip was made for: a move to the same energy with the same
    // room changes nothing but the place.
    double m_shownEnergy = -1;
    int m_shownFit = -1;
};
