// Reading values in the main window: the readout beside the pointer over the
// chart (an entry of the chart's menu, remembered between runs, off at first),
// the values window (Ctrl+E, "値を読む…"), the ratio window (Ctrl+R,
// "比を表示…") and the neutron-field window (Ctrl+F, "中性子場で平均…"), all
// following the plotted curves; and, an entry of the chart's menu remembered
// between runs and off at first, the 1-sd bands of computed curves under the
// main chart's curves. Nothing else here draws on the main chart or changes
// its crosshair.
#pragma once

#include "curvereadout.h"

#include <QObject>

class ChartView;
class FieldWindow;
class PointerReadout;
class QAction;
class RatioWindow;
class ResultActions;
class ValuesWindow;
class QWidget;
struct ViewState;

// What the value reading works on; each must outlive it.
struct ReadingSources {
    QWidget* window = nullptr; // takes the shortcuts, parents the windows and messages, owns the reading
    ChartView* chart = nullptr; // the readout follows the pointer over it
    const ViewState* state = nullptr; // the plotted curves
    // The chart's context menu takes the entries; the ratio window follows its line styles.
    ResultActions* chartMenu = nullptr;
};

class ValueReading : public QObject {
    Q_OBJECT
public:
    // Adds the shortcuts to the window and the entries to the chart's
    // menu. The window calls curvesChanged() whenever its curves change.
    explicit ValueReading(const ReadingSources& sources);

    PointerReadout* readout() const { return m_readout; }
    ValuesWindow* valuesWindow() const { return m_values; } // nullptr until first opened
    RatioWindow* ratioWindow() const { return m_ratio; } // nullptr until first opened
    FieldWindow* fieldWindow() const { return m_field; } // nullptr until first opened

    // Open (or raise) a window; with no curve plotted, say that one must be plotted first.
    void openValues();
    void openRatio();
    void openField();

    // The menu entries' texts.
    static QString valuesMenuText();
    static QString ratioMenuText();
    static QString fieldMenuText();
    static QString pointerValuesText();

    // The readout beside the pointer over the main chart and the ratio chart;
    // remembered between runs.
    void setPointerValuesShown(bool shown);
    bool pointerValuesShown() const;
    QAction* pointerValuesAction() const { return m_pointerValues; }

    // The light band k·(1 ± σ/k) of each computed curve under the curves of
    // the main chart; remembered between runs.
    static QString sdBandsText();
    void setSdBandsShown(bool shown);
    bool sdBandsShown() const;
    QAction* sdBandsAction() const { return m_sdBands; }

    // The plotted curves changed (Plot, Redraw, Reset): the windows follow.
    void curvesChanged();

private:
    bool needCurves(const QString& purpose);
    void findSds();
    void updateBands();
    void showWindow(QWidget* window);

    QWidget* m_window;
    const ViewState* m_state;
    ResultActions* m_chartMenu;
    ChartView* m_chart;
    CurveSet m_curves;
    // The stated sd of each plotted curve, found once per plot: the curves
    // they were found for (path, title and pairs) and the sds.
    QVector<PlottedCurve> m_sdCurves;
    CurveSds m_sds;
    PointerReadout* m_readout = nullptr;
    QAction* m_pointerValues = nullptr;
    QAction* m_sdBands = nullptr;
    ValuesWindow* m_values = nullptr;
    RatioWindow* m_ratio = nullptr;
    FieldWindow* m_field = nullptr;
    // Each window is placed over the main window the first time it is shown,
    // then stays where the user left it.
    bool m_valuesPlaced = false;
    bool m_ratioPlaced = false;
    bool m_fieldPlaced = false;
};
