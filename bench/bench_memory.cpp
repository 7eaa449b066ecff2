// Resident size of the viewer after one plot and after 1,000 plots of the same
// table in one main window, each plot painted as the event loop would; and
// with a folder of 100,000 tables listed. Each is read in a process of its
// own (--benchmark_filter), since the heap keeps what an earlier one freed.
#include "benchsupport.h"

#include "mainwindow.h"
#include "screenunits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shows the window and selects Muscle.csv in File1, or says why not.
bool showWithMuscleSelected(Form1& form, benchmark::State& state)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("window not exposed");
        return false;
    }
    const auto found = form.File1->findItems(QStringLiteral("Muscle.csv"), Qt::MatchExactly);
    if (found.isEmpty()) {
        state.SkipWithError("Muscle.csv not listed");
        return false;
    }
    form.File1->setSelectedIndex(form.File1->row(found.first()));
    return true;
}

void BM_ResidentSize_Plots(benchmark::State& state)
{
    QDir::setCurrent(Bench::sourceDir());
    double afterOne = 0, afterAll = 0;
    const int plots = int(state.range(0));
    for (auto _ : state) {
        ViewState view;
        Form1 form(view);
        if (!showWithMuscleSelected(form, state))
            break;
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

// Data-A as shipped beside a Data-B of state.range(0) tables, the window shown
// and File1 clicked ten times, a table added to Data-B before each click, so
// that every click lists the changed folder.
void BM_ResidentSize_Files(benchmark::State& state)
{
    const int files = int(state.range(0));
    QTemporaryDir dir;
    const QString root = dir.path();
    if (!Bench::makeCrowdedFolders(root, files)) {
        state.SkipWithError("cannot make the folders");
        return;
    }
    QDir::setCurrent(root);
    const double before = Bench::residentKiB();
    double listed = 0;
    for (auto _ : state) {
        ViewState view;
        Form1 form(view);
        if (!showWithMuscleSelected(form, state))
            break;
        for (int i = 0; i < 10; ++i) {
            QFile added(QStringLiteral("Data-B/Added-%1.csv").arg(i));
            if (!added.open(QIODevice::WriteOnly)) {
                state.SkipWithError("cannot add a file");
                break;
            }
            added.close();
            form.File1_Click();
            QCoreApplication::processEvents();
        }
        listed = Bench::residentKiB();
        if (form.File2->count() != files + 10)
            state.SkipWithError("Data-B not listed");
    }
    QDir::setCurrent(Bench::sourceDir());
    state.counters["rss_MiB"] = listed / 1024.0;
    state.counters["before_window_MiB"] = before / 1024.0;
}
BENCHMARK(BM_ResidentSize_Files)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void setUp()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
}

}

FLUVANE_BENCH_MAIN(QApplication, setUp)
