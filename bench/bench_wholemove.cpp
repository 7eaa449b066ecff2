// A whole pointer move over the main window's chart, as a user's pointer makes
// it: a QMouseEvent to the chart, the events it leads to processed, a round
// trip to the X server (under X), and the events processed again. Each timed
// move of the chart alternates with the same whole move over a bare widget
// that repaints two 1-pixel lines, in the same process, so that the ratio holds
// under a changing load; scripts/bench.sh pins this program and its own Xvfb to
// one core. The chart has 4 or 100 curves plotted (first argument), with the
// pointer readout on or off (second: 1 or 0, as the chart menu's entry sets
// it; on, it opens once the pointer rests); the sweep goes over
// the plotted range and back one pixel column at a time, and the counters are
// medians over the moves that reach another point, and over all moves. A
// third argument of 0 keeps the data list from scrolling (see below).
// Budgets (bench/README.md): a move that changes point ≤ 5× the bare widget
// under Xvfb pinned and ≤ 0.45 ms, offscreen ≤ 8×; 100 curves ≤ 1.2× 4 curves.
#include "benchsupport.h"
#include "chartunits.h"
#include "chartview.h"
#include "crosshair.h"
#include "mainwindow.h"
#include "pointerreadout.h"
#include "viewstate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Bench::median;

// Two 1-pixel lines through the pointer, repainted where they were and are.
class BareWidget : public QWidget {
public:
    BareWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        for (const QPoint& q : { m_at, p }) {
            update(QRect(q.x(), 0, 1, height()));
            update(QRect(0, q.y(), width(), 1));
        }
        m_at = p;
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawLine(m_at.x(), 0, m_at.x(), height());
        painter.drawLine(0, m_at.y(), width(), m_at.y());
    }

private:
    QPoint m_at;
};

// A round trip to the X server, when the platform is X: everything the moves
// sent has been handled by the server when it returns.
void roundTrip()
{
    static xcb_connection_t* connection = [] {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    if (connection)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void wholeMove(QWidget* target, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QCoreApplication::processEvents();
    roundTrip();
    QCoreApplication::processEvents();
}

struct Scene {
    ViewState state;
    std::unique_ptr<Form1> form;
    std::unique_ptr<BareWidget> bare;
    bool ok = false;
};

// A main window in the source tree with `curves` tables of Data-A plotted in turn.
Scene& scene(int curves)
{
    // Kept to the end of the process: windows outlive no application object.
    static std::map<int, Scene*> scenes;
    Scene*& s = scenes[curves];
    if (!s) {
        s = new Scene;
        QDir::setCurrent(Bench::sourceDir());
        s->form = std::make_unique<Form1>(s->state);
        s->form->show();
        s->ok = QTest::qWaitForWindowExposed(s->form.get());
        for (int i = 0; s->ok && i < curves; ++i) {
            s->form->File1->setSelectedIndex(i % s->form->File1->count());
            s->form->File1_Click();
            s->form->Command1_Click();
            QCoreApplication::processEvents();
        }
        s->ok = s->ok && s->state.PlotCount == curves;
        s->bare = std::make_unique<BareWidget>();
        s->bare->resize(s->form->Picture1->size());
        s->bare->move(s->form->geometry().right() + 8, s->form->y());
        s->bare->show();
        s->ok = s->ok && QTest::qWaitForWindowExposed(s->bare.get());
    }
    return *s;
}

void BM_WholeMove(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    if (!s.ok) {
        state.SkipWithError("window not ready");
        return;
    }
    ChartView* chart = s.form->Picture1;
    // The readout as the chart menu's "show values at the pointer" sets it.
    const bool readout = state.range(1) != 0;
    // Third argument 0: the data list made tall enough to hold every row, so
    // that it never scrolls (it runs past the window's bottom, where nothing
    // of it is seen): what a move costs without the list's one-row scroll.
    const bool listScrolls = state.range(2) != 0;
    const int listHeight = s.form->List1->height();
    if (!listScrolls)
        s.form->List1->resize(s.form->List1->width(), s.form->List1->sizeHintForRow(0) * (s.form->List1->count() + 2));
    const auto restoreList = qScopeGuard([&] { s.form->List1->resize(s.form->List1->width(), listHeight); });
    for (PointerReadout* r : s.form->findChildren<PointerReadout*>())
        r->setEnabled(readout);
    const QRect client = chart->contentsRect();
    const QSizeF size(client.size());
    std::vector<QPointF> points;
    std::vector<std::optional<int>> slots;
    const double y = size.height() / 2;
    for (int px = 0; px < client.width(); ++px) {
        const double x = ChartUnits::deviceToChart(QPointF(px + 0.5, y), size).x();
        if (x >= s.state.PointerXMin && x <= s.state.PointerXMax) {
            points.emplace_back(QPointF(px + 0.5, y) + QPointF(client.topLeft()));
            slots.push_back(Crosshair::nearestSlot(s.state, ChartUnits::toSingle(x)));
        }
    }
    for (size_t i = points.size(); i-- > 1;) {
        points.push_back(points[i - 1]);
        slots.push_back(slots[i - 1]);
    }
    // One sweep there and back untimed first, so that every case is timed
    // warm (the data list's row pictures made, the caches of text filled),
    // whichever runs first.
    for (const QPointF& at : points) {
        wholeMove(chart, at);
        wholeMove(s.bare.get(), at - QPointF(client.topLeft()));
    }
    std::vector<double> chartAll, chartChanging, bareAll;
    size_t i = 0;
    for (auto _ : state) {
        const QPointF at = points[i];
        auto start = Bench::Clock::now();
        wholeMove(chart, at);
        const double chartSeconds = Bench::secondsSince(start);
        start = Bench::Clock::now();
        wholeMove(s.bare.get(), at - QPointF(client.topLeft()));
        const double bareSeconds = Bench::secondsSince(start);
        state.SetIterationTime(chartSeconds);
        chartAll.push_back(chartSeconds * 1e6);
        bareAll.push_back(bareSeconds * 1e6);
        if (slots[i] != slots[(i + slots.size() - 1) % slots.size()])
            chartChanging.push_back(chartSeconds * 1e6);
        i = (i + 1) % points.size();
    }
    const double bare = median(bareAll);
    state.counters["changing_us"] = median(chartChanging);
    state.counters["all_us"] = median(chartAll);
    state.counters["bare_us"] = bare;
    state.counters["ratio_changing"] = bare > 0 ? median(chartChanging) / bare : 0;
    state.counters["ratio_all"] = bare > 0 ? median(chartAll) / bare : 0;
}
BENCHMARK(BM_WholeMove)
    ->ArgsProduct({ { 4, 100 }, { 0, 1 }, { 1 } })
    ->Args({ 4, 0, 0 })
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}

FLUVANE_BENCH_MAIN(QApplication, [] {})
