/*
 * Ties the main window's chart to the pointer readout, the sd bands and three windows that are
 * built on first use. Curve data enters through curvesChanged(), which finds the sds, builds the
 * CurveSet from them, renews the bands and hands the curves to the windows that exist. The open
 * functions pass through needCurves() and fill a new window from the current state, so one opened
 * late misses nothing. The two checkable entries, the stored settings and the drawing are kept in
 * step by the two setters.
 */
#include "valuereading.h"

#include "chartcanvas.h"
#include "chartunits.h"
#include "chartview.h"
#include "fieldwindow.h"
#include "palette.h"
#include "pointerreadout.h"
#include "ratiowindow.h"
#include "resultactions.h"
#include "tablesd.h"
#include "valueswindow.h"
#include "viewersettings.h"
#include "viewstate.h"

#include <QAction>
#include <QMessageBox>

#include <algorithm>

QString ValueReading::valuesMenuText() { return tr("値を読む…"); }

QString ValueReading::ratioMenuText() { return tr("比を表示…"); }

QString ValueReading::fieldMenuText() { return tr("中性子場で平均…"); }
QString ValueReading::pointerValuesText() { return tr("ポインタの値を表示"); }
QString ValueReading::sdBandsText() { return tr("1 sd の帯を表示"); }

// Tells the windows apart by comparing with m_values and m_ratio; a window that is neither counts
// as the field window. The member must therefore be set before the call, as the open functions do.
void ValueReading::showWindow(QWidget* window)
{
    // Over the main window the first time, then where the user left it.
    bool& placed = window == m_values ? m_valuesPlaced : window == m_ratio ? m_ratioPlaced : m_fieldPlaced;
    if (!placed) {
        placed = true;
        // Centred by its own size: with the main frame's centre at (800, 500), a window of 640 ×
        // 420 gets its corner at (480, 290).
        const QRect main = m_window->frameGeometry();
        window->move(main.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    // show() does nothing for a window that is already visible behind others, hence the raise and
    // the activation.
    window->show();
    window->raise();
    window->activateWindow();
}

// The readout comes before the actions, since the pointer entry takes its check mark from it.
// curvesChanged() runs last because it uses both the readout and the canvas.
ValueReading::ValueReading(const ReadingSources& sources)
    : QObject(sources.window)
    , m_window(sources.window)
    , m_state(sources.state)
    , m_chartMenu(sources.chartMenu)
    , m_chart(sources.chart)
{
    QWidget* window = sources.window;
    setObjectName(QStringLiteral("valueReading"));
    m_readout = new PointerReadout(
        sources.chart,
        [this](double energy, int maxCurves) {
            // Each distinct curve once, only as many as are shown.
            const QVector<int>& distinct = m_curves.distinct();
            ReadoutLines read;
            read.lines = CurveReadout::valueLines(m_curves, energy, distinct.mid(0, maxCurves));
            // With 7 distinct curves and room for 5, five lines are read and `more` is 2; with 3
            // curves the difference of -2 is raised to 0.
            read.more = std::max(0, int(distinct.size()) - maxCurves);
            return read;
        },
        [this](int curve) { return PaletteColor(m_curves.colorIndex(curve)); }, this);
    m_readout->setEnabled(ViewerSettings::showValuesAtPointer());

    auto* values = new QAction(valuesMenuText(), window);
    values->setObjectName(QStringLiteral("valuesAction"));
    values->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    values->setShortcutContext(Qt::WindowShortcut);
    connect(values, &QAction::triggered, this, &ValueReading::openValues);
    auto* ratio = new QAction(ratioMenuText(), window);
    ratio->setObjectName(QStringLiteral("ratioAction"));
    ratio->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    ratio->setShortcutContext(Qt::WindowShortcut);
    connect(ratio, &QAction::triggered, this, &ValueReading::openRatio);
    auto* field = new QAction(fieldMenuText(), window);
    field->setObjectName(QStringLiteral("fieldAction"));
    field->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    field->setShortcutContext(Qt::WindowShortcut);
    connect(field, &QAction::triggered, this, &ValueReading::openField);
    m_pointerValues = new QAction(pointerValuesText(), window);
    m_pointerValues->setObjectName(QStringLiteral("pointerValuesAction"));
    m_pointerValues->setCheckable(true);
    // Set before toggled is connected, so that taking over the stored state does not store it
    // again.
    m_pointerValues->setChecked(m_readout->isEnabled());
    connect(m_pointerValues, &QAction::toggled, this, &ValueReading::setPointerValuesShown);
    m_sdBands = new QAction(sdBandsText(), window);
    m_sdBands->setObjectName(QStringLiteral("sdBandsAction"));
    m_sdBands->setCheckable(true);
    m_sdBands->setChecked(ViewerSettings::showSdBands());
    m_chart->canvas().setBandsShown(m_sdBands->isChecked());
    connect(m_sdBands, &QAction::toggled, this, &ValueReading::setSdBandsShown);
    // A shortcut works only for an action attached to a widget. The two checkable entries have no
    // shortcut and go to the menu alone.
    window->addActions({ values, ratio, field });
    sources.chartMenu->addChartActions({ m_pointerValues, m_sdBands, values, ratio, field });
    // The ratio window draws its curves in the main chart's line styles.
    connect(sources.chartMenu, &ResultActions::lineStylesShownChanged, this, [this](bool shown) {
        if (m_ratio)
            m_ratio->setLineStylesShown(shown);
    });
    curvesChanged();
}

void ValueReading::curvesChanged()
{
    const QVector<PlottedCurve>& curves = m_state->Curves;
    // The sds come first: the CurveSet and the bands read m_sds by the index of the curve.
    findSds();
    m_curves = CurveSet(curves, m_sds, m_curves);
    updateBands();
    // What the readout shows was read from the former curves.
    m_readout->hide();
    if (m_values)
        m_values->setCurves(curves, m_sds);
    if (m_ratio)
        m_ratio->setCurves(curves, m_sds);
    if (m_field)
        m_field->setCurves(curves);
}

// Reuse goes by position and compares path, title and both number lists, not the colour. With A
// and B known and C added, only C reaches computedTableSdOfFile(); after a call with no curves
// each one is looked up again.
void ValueReading::findSds()
{
    // Curves are only appended, recoloured or all cleared: a curve found
    // before keeps its sd, so that a plot reads the new curve's sidecar only.
    const QVector<PlottedCurve>& curves = m_state->Curves;
    CurveSds sds;
    sds.reserve(curves.size());
    for (qsizetype i = 0; i < curves.size(); ++i) {
        const PlottedCurve& c = curves[i];
        if (i < m_sdCurves.size() && m_sdCurves[i].path == c.path && m_sdCurves[i].title == c.title
            && m_sdCurves[i].energies == c.energies && m_sdCurves[i].kermas == c.kermas) {
            sds.append(m_sds[i]);
            continue;
        }
        const std::optional<TableSd> sd = computedTableSdOfFile(c.path, c.title, c.energies, c.kermas);
        // A curve without an sd still gets an entry, an empty vector, so that index i means the
        // same curve in both lists.
        sds.append(sd ? sd->relativeSd : QVector<double>());
    }
    // Both are replaced together: the test above checks the length of m_sdCurves only and then
    // reads m_sds at the same index.
    m_sdCurves = curves;
    m_sds = sds;
}

// Reached from the menu entry and from code. setChecked() emits toggled and so enters here once
// more; by then the check mark agrees, and the recursion ends.
void ValueReading::setPointerValuesShown(bool shown)
{
    m_readout->setEnabled(shown);
    if (m_ratio)
        m_ratio->readout()->setEnabled(shown);
    if (m_pointerValues->isChecked() != shown)
        m_pointerValues->setChecked(shown);
    ViewerSettings::setShowValuesAtPointer(shown); // a setting that cannot be stored only lasts this run
}

bool ValueReading::pointerValuesShown() const { return m_readout->isEnabled(); }

// The canvas holds the state that sdBandsShown() reports. The check mark is brought into line as
// in setPointerValuesShown(), with the same single re-entry.
void ValueReading::setSdBandsShown(bool shown)
{
    m_chart->canvas().setBandsShown(shown);
    if (m_sdBands->isChecked() != shown)
        m_sdBands->setChecked(shown);
    ViewerSettings::setShowSdBands(shown); // a setting that cannot be stored only lasts this run
}

bool ValueReading::sdBandsShown() const { return m_chart->canvas().bandsShown(); }

void ValueReading::updateBands()
{
    // Per computed curve, in plot order: the upper edge k·(1 + σ/k) rising in
    // energy, then the lower k·(1 − σ/k) back, in the curve's colour.
    const QVector<PlottedCurve>& curves = m_state->Curves;
    QVector<ChartCanvas::Band> bands;
    for (qsizetype c = 0; c < curves.size() && c < m_sds.size(); ++c) {
        const QVector<double>& sd = m_sds[c];
        const PlottedCurve& curve = curves[c];
        // Empty marks a curve without an sd. Any other length than that of the energies would make
        // the loops below read past an end.
        if (sd.isEmpty() || sd.size() != curve.energies.size())
            continue;
        ChartCanvas::Band band;
        band.rgb = PaletteColor(curve.colorIndex);
        const qsizetype n = curve.energies.size();
        // Two edges of n points with two coordinates each: 3 energies give 12 numbers.
        band.coords.reserve(4 * n);
        // The sd is relative, so it acts as a factor: a kerma of 2.0 with an sd of 0.1 gives edges
        // at 2.2 and 1.8.
        const auto add = [&](qsizetype i, double factor) {
            band.coords.append(ChartUnits::toSingle(ChartUnits::energyToX(curve.energies[i])));
            band.coords.append(ChartUnits::toSingle(ChartUnits::kermaToY(curve.kermas[i] * factor)));
        };
        for (qsizetype i = 0; i < n; ++i)
            add(i, 1.0 + sd[i]);
        // Going back in falling energy makes the two edges one closed outline. The index is
        // signed, so it can reach -1 and end the loop. An sd of 1.2 would give the factor -0.2,
        // which is raised to 1e-6.
        for (qsizetype i = n - 1; i >= 0; --i)
            add(i, std::max(1.0 - sd[i], 1e-6)); // a lower edge at or below 0 has no logarithm
        bands.append(band);
    }
    m_chart->canvas().setBands(bands);
}

bool ValueReading::needCurves(const QString& purpose)
{
    if (!m_state->Curves.isEmpty())
        return true;
    // Not modal for the event loop: the user closes it as any message.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Fluvane"),
        tr("%1には、先に曲線を描画して下さい。").arg(purpose), QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("needCurvesMessage"));
    // open() returns before the user has answered, so the box lives on the heap and deletes itself
    // when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

// The window is made once and kept. It is filled here only when new, since curvesChanged() feeds
// it from then on.
void ValueReading::openValues()
{
    if (!needCurves(tr("値を読む")))
        return;
    if (!m_values) {
        m_values = new ValuesWindow(m_window);
        m_values->setCurves(m_state->Curves, m_sds);
    }
    showWindow(m_values);
}

// A new ratio window also takes over the line styles and the readout's state, because earlier
// changes had no window to reach.
void ValueReading::openRatio()
{
    if (!needCurves(tr("比を表示する")))
        return;
    if (!m_ratio) {
        m_ratio = new RatioWindow(m_window);
        m_ratio->setLineStylesShown(m_chartMenu->lineStylesShown());
        m_ratio->readout()->setEnabled(m_readout->isEnabled());
        m_ratio->setCurves(m_state->Curves, m_sds);
    }
    showWindow(m_ratio);
}

// Works as openValues() does, except that the field window is given the curves without their sds.
void ValueReading::openField()
{
    if (!needCurves(tr("中性子場で平均する")))
        return;
    if (!m_field) {
        m_field = new FieldWindow(m_window);
        m_field->setCurves(m_state->Curves);
    }
    showWindow(m_field);
}
