// Resident size of the viewer after one plot and after 1,000 plots of the same
// table in one main window, each plot painted as the event loop would.
#include "benchsupport.h"

#include "mainwindow.h"
#include "screenunits.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

void BM_ResidentSize_Plots(benchmark::State& state)
{
    QDir::setCurrent(Bench::sourceDir());
    double afterOne = 0, afterAll = 0;
    const int plots = int(state.range(0));
    for (auto _ : state) {
        ViewState view;
        Form1 form(view);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            state.SkipWithError("window not exposed");
            break;
        }
        const auto found = form.File1->findItems(QStringLiteral("Muscle.csv"), Qt::MatchExactly);
        if (found.isEmpty()) {
            state.SkipWithError("Muscle.csv not listed");
            break;
        }
        form.File1->setSelectedIndex(form.File1->row(found.first()));
        form.File1_Click();
        for (int i = 1; i <= plots; ++i) {
            form.Command1_Click();
            QCoreApplication::processEvents();
            if (i == 1)
                afterOne = Bench::residentKiB();
        }
        afterAll = Bench::residentKiB();
        if (view.PlotCount != plots)
            state.SkipWithError("a plot failed");
    }
    state.counters["rss_1_MiB"] = afterOne / 1024.0;
    state.counters["rss_n_MiB"] = afterAll / 1024.0;
    state.counters["growth_KiB"] = afterAll - afterOne;
}
BENCHMARK(BM_ResidentSize_Plots)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void setUp()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
}

}

FLUVANE_BENCH_MAIN(QApplication, setUp)
