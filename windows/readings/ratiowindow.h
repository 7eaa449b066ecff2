// The ratio window: every plotted curve divided by a reference curve (the
// first plotted unless the user picks another) against energy, with its own
// readout at the pointer; Ctrl+C copies energy and every ratio in full
// precision, and the chart saves as PNG, SVG or PDF as the main chart does.
// Each ratio is drawn in the line style the main chart gives its curve.
// Escape, Ctrl+W and its "閉じる" button close it.
#pragma once

#include "chartexport.h"
#include "curvereadout.h"
#include "pointerreadout.h"
#include "ratiochart.h"
#include "ratioset.h"

#include <QWidget>

class ChartView;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class RatioWindow : public QWidget {
    Q_OBJECT
public:
    explicit RatioWindow(QWidget* parent = nullptr);

    // The curves to compare; the reference stays the same curve while it is
    // still plotted, else becomes the first. `sds`: the curves' stated sds
    // (one per curve, or none), shown with the ratios they bear on.
    void setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds = {});
    int reference() const { return m_set.reference; }
    void setReference(int curve);
    // Whether the main chart draws curves after the first dashed, dotted ...
    // (ResultActions::lineStylesShown); off at first.
    bool lineStylesShown() const { return m_lineStyles; }
    void setLineStylesShown(bool shown);

    QComboBox* referenceBox() const { return m_reference; }
    ChartView* chart() const { return m_chart; }
    PointerReadout* readout() const { return m_readout; }
    QPushButton* closeButton() const { return m_close; }
    // What the chart shows, as its accessible description gives it.
    QString chartContents() const;
    const RatioChartLayout& layout() const { return m_layout; }
    // What the pointer readout shows at an energy: each distinct curve but
    // the reference once, at most `maxCurves`, and how many more there are.
    ReadoutLines linesAt(double energy, int maxCurves) const;

    // Energy and every ratio, tab-separated, "" with no curve.
    QString copiedText() const;
    bool copyTable();
    // Writes the chart without asking; on failure errorMessage says what failed and where.
    bool saveChart(const QString& path, ChartExporter::Format format, QString* errorMessage = nullptr);
    void saveChartWithDialog(ChartExporter::Format format);
    std::unique_ptr<QMenu> createChartMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void referenceChosen(int index);
    void redraw();
    void describeChart();

    QVector<PlottedCurve> m_curves;
    CurveSds m_sds;
    CurveSet m_curveSet;
    RatioSet m_set;
    RatioChartLayout m_layout;
    bool m_lineStyles = false;
    QComboBox* m_reference = nullptr;
    QLabel* m_note = nullptr;
    ChartView* m_chart = nullptr;
    PointerReadout* m_readout = nullptr;
    QPushButton* m_close = nullptr;
    QString m_lastFolder;
};
