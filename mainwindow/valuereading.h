// Reading values in the main window: the readout beside the pointer over the
// chart, the values window (Ctrl+E, "値を読む…") and the ratio window (Ctrl+R,
// "比を表示…"), all following the plotted curves. Nothing here draws on the
// main chart or changes its crosshair.
#pragma once

#include "curvereadout.h"

#include <QObject>

class Form1;
class PointerReadout;
class QAction;
class RatioWindow;
class ValuesWindow;

class ValueReading : public QObject {
    Q_OBJECT
public:
    // Adds the shortcuts and the chart menu's entries to the window, which owns this.
    explicit ValueReading(Form1* window);

    PointerReadout* readout() const { return m_readout; }
    ValuesWindow* valuesWindow() const { return m_values; } // nullptr until first opened
    RatioWindow* ratioWindow() const { return m_ratio; } // nullptr until first opened

    // Open (or raise) a window; with no curve plotted, say that one must be plotted first.
    void openValues();
    void openRatio();

    // The menu entries' texts.
    static QString valuesMenuText();
    static QString ratioMenuText();

private:
    void curvesChanged();
    bool needCurves(const QString& purpose);

    Form1* m_window;
    CurveSet m_curves;
    PointerReadout* m_readout = nullptr;
    ValuesWindow* m_values = nullptr;
    RatioWindow* m_ratio = nullptr;
};
