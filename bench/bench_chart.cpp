// The chart layer: the empty chart and one curve, on a surface of the main
// window's chart client size.
#include "benchsupport.h"

#include "chartframe.h"
#include "kermatablefile.h"
#include "palette.h"
#include "screenunits.h"

#include <QGuiApplication>

namespace {

const QSize ChartClient(605, 605);

void BM_DrawChartFrame(benchmark::State& state)
{
    ChartCanvas canvas(ChartClient);
    DrawChartFrame(canvas); // fonts resolved once, as at window load
    for (auto _ : state) {
        DrawChartFrame(canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawChartFrame)->Unit(benchmark::kMillisecond);

void BM_PlotCurve(benchmark::State& state)
{
    ViewState view;
    if (ReadTableFile(Bench::shippedTable(), view)) {
        state.SkipWithError("shipped table not readable");
        return;
    }
    view.ColorIndex = ColorIndexes::Red;
    ChartCanvas canvas(ChartClient);
    DrawChartFrame(canvas);
    canvas.setLineWidth(2);
    for (auto _ : state) {
        if (!PlotCurve(canvas, view)) {
            state.SkipWithError("curve refused");
            break;
        }
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_PlotCurve)->Unit(benchmark::kMicrosecond);

void setUp() { installFontSubstitutes(); }

}

FLUVANE_BENCH_MAIN(QGuiApplication, setUp)
