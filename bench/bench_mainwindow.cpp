// The main window's handlers as a user meets them: a pointer move over the
// chart, the Plot command, and a file click beside a crowded directory. The
// window is shown on the offscreen platform, so "with repaint" processes the
// paint that the handler asked for, as the event loop does after each event.
#include "benchsupport.h"

#include "chartunits.h"
#include "crosshair.h"
#include "mainwindow.h"
#include "screenunits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A shown main window in its own working directory, with one file selected in
// File1 and, when asked, plotted.
class Window {
public:
    explicit Window(const QString& workingDir)
        : m_dir(workingDir)
    {
        enter();
        form = std::make_unique<Form1>(state);
        form->show();
        ok = QTest::qWaitForWindowExposed(form.get());
        settle();
    }

    void enter() const { QDir::setCurrent(m_dir); }

    bool selectInFile1(const QString& name)
    {
        const auto found = form->File1->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        form->File1->setSelectedIndex(form->File1->row(found.first()));
        form->File1_Click();
        settle();
        return form->SelectedPath.endsWith(name);
    }

    bool plot()
    {
        form->Command1_Click();
        settle();
        return state.PlotCount > 0;
    }

    static void settle() { QCoreApplication::processEvents(); }

    ViewState state;
    std::unique_ptr<Form1> form;
    bool ok = false;

private:
    QString m_dir;
};

// The shipped folders, with Muscle selected and plotted.
Window& shippedWindow()
{
    static Window* w = [] {
        auto* window = new Window(Bench::sourceDir());
        window->ok = window->ok && window->selectInFile1(QStringLiteral("Muscle.csv")) && window->plot();
        return window;
    }();
    w->enter();
    return *w;
}

// Data-A as shipped beside a Data-B of `files` tables.
Window& crowdedWindow(int files)
{
    static std::map<int, Window*> windows;
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    Window*& w = windows[files];
    if (!w) {
        dirs.push_back(std::make_unique<QTemporaryDir>());
        const QString root = dirs.back()->path();
        const bool made = Bench::makeCrowdedFolders(root, files);
        w = new Window(root);
        w->ok = made && w->ok && w->form->File2->count() == files && w->selectInFile1(QStringLiteral("Muscle.csv"));
    }
    w->enter();
    return *w;
}

// Pointer x positions of a sweep over the plotted range and back, one pixel
// column at a time.
std::vector<float> sweep(const Window& w, float& y)
{
    const QSizeF client(w.form->Picture1->contentsRect().size());
    std::vector<float> xs;
    for (int px = 0; px < int(client.width()); ++px) {
        const double x = ChartUnits::deviceToChart(QPointF(px + 0.5, 0), client).x();
        if (x >= w.state.PointerXMin && x <= w.state.PointerXMax)
            xs.push_back(ChartUnits::toSingle(x));
    }
    for (size_t i = xs.size(); i-- > 1;)
        xs.push_back(xs[i - 1]);
    y = ChartUnits::toSingle(ChartUnits::deviceToChart(QPointF(0, client.height() / 2), client).y());
    return xs;
}

// Which moves of a sweep reach another point than the move before (cyclic).
std::vector<bool> pointChanges(const Window& w, const std::vector<float>& xs)
{
    std::vector<std::optional<int>> slots;
    slots.reserve(xs.size());
    for (float x : xs)
        slots.push_back(Crosshair::nearestSlot(w.state, x));
    std::vector<bool> changes;
    for (size_t i = 0; i < xs.size(); ++i)
        changes.push_back(slots[i] != slots[(i + xs.size() - 1) % xs.size()]);
    return changes;
}

enum class Moves { All, ChangingPoint, KeepingPoint };

// One timed move per iteration, of the kind asked for: the sweep goes on in
// between, untimed and painted, so each timed move starts from the state the
// sweep leaves, as a user's pointer does.
void pointerMove(benchmark::State& state, bool withRepaint, Moves kind)
{
    Window& w = shippedWindow();
    if (!w.ok) {
        state.SkipWithError("window not ready");
        return;
    }
    float y = 0;
    const std::vector<float> xs = sweep(w, y);
    const std::vector<bool> changes = pointChanges(w, xs);
    const auto wanted = [&](size_t i) { return kind == Moves::All || changes[i] == (kind == Moves::ChangingPoint); };
    size_t i = 0;
    for (auto _ : state) {
        while (!wanted(i)) {
            w.form->Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, xs[i], y);
            QCoreApplication::processEvents();
            i = (i + 1) % xs.size();
        }
        const auto start = Bench::Clock::now();
        w.form->Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, xs[i], y);
        if (withRepaint)
            QCoreApplication::processEvents();
        state.SetIterationTime(Bench::secondsSince(start));
        if (!withRepaint)
            QCoreApplication::processEvents(); // not timed: the next move starts from a painted window
        i = (i + 1) % xs.size();
    }
}

void BM_PointerMove_Handler(benchmark::State& state) { pointerMove(state, false, Moves::All); }
BENCHMARK(BM_PointerMove_Handler)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A move that reaches another point: the handler, the data list's selection
// and scroll, and every repaint they ask for.
void BM_PointerMove_ChangesPoint(benchmark::State& state) { pointerMove(state, true, Moves::ChangingPoint); }
BENCHMARK(BM_PointerMove_ChangesPoint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A move that stays on the same point: nothing is repainted.
void BM_PointerMove_KeepsPoint(benchmark::State& state) { pointerMove(state, true, Moves::KeepingPoint); }
BENCHMARK(BM_PointerMove_KeepsPoint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole road of a move: the mouse event into the chart widget, its signal,
// the handler and the repaint.
void BM_PointerMove_Event(benchmark::State& state)
{
    Window& w = shippedWindow();
    if (!w.ok) {
        state.SkipWithError("window not ready");
        return;
    }
    ChartView* chart = w.form->Picture1;
    const QRect client = chart->contentsRect();
    float y = 0;
    const std::vector<float> xs = sweep(w, y);
    std::vector<QPointF> points;
    for (float x : xs) {
        const QPointF p = ChartUnits::chartToDevice(double(x), double(y), QSizeF(client.size()));
        points.push_back(p + QPointF(client.topLeft()));
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto start = Bench::Clock::now();
        QMouseEvent move(
            QEvent::MouseMove, points[i], chart->mapToGlobal(points[i]), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        QCoreApplication::processEvents();
        state.SetIterationTime(Bench::secondsSince(start));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_PointerMove_Event)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Plot: read the whole file, 117 rows, the curve and the first legend slot.
void plotCommand(benchmark::State& state, bool withRepaint)
{
    Window& w = shippedWindow();
    if (!w.ok) {
        state.SkipWithError("window not ready");
        return;
    }
    for (auto _ : state) {
        // At most 100 curves, reset untimed: a plot's cost grows a little
        // with the curves on the chart, and the library chooses how many
        // iterations to run.
        if (w.state.Curves.size() >= 100) {
            w.form->Command3_Click();
            if (!w.selectInFile1(QStringLiteral("Muscle.csv"))) {
                state.SkipWithError("Muscle.csv not listed after Reset");
                return;
            }
            QCoreApplication::processEvents();
        }
        w.state.PlotCount = 0; // each plot writes a legend slot, as the first four do
        const auto start = Bench::Clock::now();
        w.form->Command1_Click();
        if (withRepaint)
            QCoreApplication::processEvents();
        state.SetIterationTime(Bench::secondsSince(start));
        if (!withRepaint)
            QCoreApplication::processEvents();
    }
    if (w.state.PlotCount != 1)
        state.SkipWithError("plot failed");
}

void BM_PlotCommand(benchmark::State& state) { plotCommand(state, false); }
BENCHMARK(BM_PlotCommand)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlotCommand_WithRepaint(benchmark::State& state) { plotCommand(state, true); }
BENCHMARK(BM_PlotCommand_WithRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A click in File1 refreshes File2, which holds state.range(0) files, in a
// folder unchanged since the last click: its changes are reported (or, on a
// file system without reports, its time vouches for it once a second old).
void fileClick(benchmark::State& state, bool withRepaint)
{
    const int files = int(state.range(0));
    Window& w = crowdedWindow(files);
    if (!w.ok) {
        state.SkipWithError("crowded folders not ready");
        return;
    }
    for (auto _ : state) {
        const auto start = Bench::Clock::now();
        w.form->File1_Click();
        if (withRepaint)
            QCoreApplication::processEvents();
        state.SetIterationTime(Bench::secondsSince(start));
        if (!withRepaint)
            QCoreApplication::processEvents();
    }
    if (w.form->File2->count() != files)
        state.SkipWithError("File2 not refreshed");
    state.counters["rss_MiB"] = Bench::residentKiB() / 1024.0;
}

void BM_FileClick(benchmark::State& state) { fileClick(state, false); }
BENCHMARK(BM_FileClick)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FileClick_WithRepaint(benchmark::State& state) { fileClick(state, true); }
BENCHMARK(BM_FileClick_WithRepaint)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same click when the folder has changed since the last one: a file is
// added to it, untimed, before each click (and removed after it), so that
// each click shows a row more than the click before.
void BM_FileClick_FolderChanged(benchmark::State& state)
{
    const int files = int(state.range(0));
    Window& w = crowdedWindow(files);
    if (!w.ok) {
        state.SkipWithError("crowded folders not ready");
        return;
    }
    int added = 0;
    for (auto _ : state) {
        QFile f(QStringLiteral("Data-B/Added-%1.csv").arg(added++));
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot add a file");
            break;
        }
        f.close();
        const auto start = Bench::Clock::now();
        w.form->File1_Click();
        QCoreApplication::processEvents();
        state.SetIterationTime(Bench::secondsSince(start));
        QFile::remove(f.fileName());
    }
    w.form->File1_Click(); // the folder as it was, for the benchmarks after
    state.counters["rss_MiB"] = Bench::residentKiB() / 1024.0;
}
BENCHMARK(BM_FileClick_FolderChanged)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void setUp()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
}

}

FLUVANE_BENCH_MAIN(QApplication, setUp)
