// Reading values in the main window: what the readout beside the pointer adds
// to a pointer move with four and with a hundred curves plotted (the values, the tip's text, its
// size and place, the chart's description), and opening the ratio window with
// ten curves plotted, to its first painted frame, and a screen reader reading
// the values window's table of a hundred thousand energies. The windows are
// shown on the offscreen platform.
#include "benchsupport.h"

#include "chartunits.h"
#include "chartview.h"
#include "mainwindow.h"
#include "pointerreadout.h"
#include "ratiowindow.h"
#include "screenunits.h"
#include "valuereading.h"
#include "valueswindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// The shipped folders with `curves` tables of Data-A plotted, in list order
// (again from the first when the list ends).
struct Window {
    ViewState state;
    std::unique_ptr<Form1> form;
    bool ok = false;

    explicit Window(int curves)
    {
        QDir::setCurrent(Bench::sourceDir());
        form = std::make_unique<Form1>(state);
        form->show();
        const int files = form->File1->count();
        ok = QTest::qWaitForWindowExposed(form.get()) && files > 0;
        for (int i = 0; ok && i < curves; ++i) {
            form->File1->setSelectedIndex(i % files);
            form->File1_Click();
            form->Command1_Click();
            ok = state.Curves.size() == i + 1;
        }
        QCoreApplication::processEvents();
    }
    ValueReading& reading() const { return *form->findChild<ValueReading*>(); }
};

// Pointer x positions across the data area and back, one pixel column at a time.
std::vector<float> sweep(const ChartView& chart, float& y)
{
    const QSizeF client(chart.contentsRect().size());
    std::vector<float> xs;
    for (int px = 0; px < int(client.width()); ++px) {
        const double x = ChartUnits::deviceToChart(QPointF(px + 0.5, 0), client).x();
        if (x > 0 && x < 23.0)
            xs.push_back(ChartUnits::toSingle(x));
    }
    for (size_t i = xs.size(); i-- > 1;)
        xs.push_back(xs[i - 1]);
    y = ChartUnits::toSingle(ChartUnits::deviceToChart(QPointF(0, client.height() / 2), client).y());
    return xs;
}

// A move while the readout is open (it is turned on, and opened at once).
void pointerReadout(benchmark::State& state, int curves)
{
    static std::map<int, Window*> windows;
    Window*& w = windows[curves];
    if (!w)
        w = new Window(curves);
    if (!w->ok) {
        state.SkipWithError("window not ready");
        return;
    }
    w->reading().setPointerValuesShown(true);
    PointerReadout* readout = w->reading().readout();
    readout->setDelay(0);
    float y = 0;
    const std::vector<float> xs = sweep(*w->form->Picture1, y);
    readout->pointerMoved(xs[0], y);
    QTest::qWait(20);
    size_t i = 0;
    for (auto _ : state) {
        const auto start = Bench::Clock::now();
        readout->pointerMoved(xs[i], y);
        state.SetIterationTime(Bench::secondsSince(start));
        QCoreApplication::processEvents(); // not timed: the tip's repaint, as after each event
        i = (i + 1) % xs.size();
    }
    if (!readout->isShown())
        state.SkipWithError("the readout was not shown");
}

void BM_PointerReadout_FourCurves(benchmark::State& state) { pointerReadout(state, 4); }
BENCHMARK(BM_PointerReadout_FourCurves)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PointerReadout_HundredCurves(benchmark::State& state) { pointerReadout(state, 100); }
BENCHMARK(BM_PointerReadout_HundredCurves)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The part of the readout without widgets: four values and their texts.
void BM_ReadoutLines_FourCurves(benchmark::State& state)
{
    static Window* w = new Window(4);
    if (!w->ok) {
        state.SkipWithError("window not ready");
        return;
    }
    const CurveSet curves(w->state.Curves);
    double energy = 1e-7;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurveReadout::plainText(CurveReadout::valueLines(curves, energy)));
        energy = energy > 20 ? 1e-7 : energy * 1.01;
    }
}
BENCHMARK(BM_ReadoutLines_FourCurves)->Unit(benchmark::kMicrosecond);

void BM_OpenRatioWindow_TenCurves(benchmark::State& state)
{
    static Window* w = new Window(10);
    if (!w->ok) {
        state.SkipWithError("window not ready");
        return;
    }
    for (auto _ : state) {
        // Each iteration opens a window made anew, as the first Ctrl+R does.
        const auto start = Bench::Clock::now();
        auto* ratio = new RatioWindow(w->form.get());
        ratio->setCurves(w->state.Curves);
        ratio->show();
        const bool exposed = QTest::qWaitForWindowExposed(ratio);
        QCoreApplication::processEvents(); // the first frame painted
        state.SetIterationTime(Bench::secondsSince(start));
        if (!exposed)
            state.SkipWithError("the ratio window was not shown");
        delete ratio;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenRatioWindow_TenCurves)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every cell of rows 0, 50,000 and 99,999 of the values window's table of
// 100,000 energies with four curves, found through the table interface and
// read by name, as a screen reader walks them the first time after the table
// is made (each iteration makes it anew, not timed).
void BM_ValuesTableAccessibleWalk_HundredThousandRows(benchmark::State& state)
{
    static Window* w = new Window(4);
    if (!w->ok) {
        state.SkipWithError("window not ready");
        return;
    }
    constexpr int Rows = 100000;
    w->reading().openValues();
    ValuesWindow* values = w->reading().valuesWindow();
    QVector<double> energies;
    energies.reserve(Rows);
    for (int i = 0; i < Rows; ++i)
        energies.append(3.0e-8 * std::pow(10.0, 8.8 * i / (Rows - 1)));
    values->setEnergies(energies);
    QCoreApplication::processEvents();
    QAccessible::setActive(true); // a made-anew table drops the cells read before
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(values->table());
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells || cells->rowCount() != Rows) {
        state.SkipWithError("the table has not 100,000 rows");
        return;
    }
    const int columns = cells->columnCount();
    qsizetype chars = 0;
    for (auto _ : state) {
        values->setCurves(w->state.Curves);
        const auto start = Bench::Clock::now();
        for (const int row : { 0, Rows / 2, Rows - 1 }) {
            for (int c = 0; c < columns; ++c)
                chars += cells->cellAt(row, c)->text(QAccessible::Name).size();
        }
        benchmark::DoNotOptimize(table->childCount());
        state.SetIterationTime(Bench::secondsSince(start));
    }
    QAccessible::setActive(false);
    benchmark::DoNotOptimize(chars);
}
// Few iterations: making the table anew, between them, takes far longer than the walk.
BENCHMARK(BM_ValuesTableAccessibleWalk_HundredThousandRows)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

void setUp()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
}

}

FLUVANE_BENCH_MAIN(QApplication, setUp)
