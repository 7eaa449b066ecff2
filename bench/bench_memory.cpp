// Resident size of the viewer after one plot and after 1,000 plots of the same
// table in one main window, each plot painted as the event loop would, with
// the live heap each plot adds (mallinfo2: bytes in use, all arenas); and
// with a folder of 100,000 tables listed, and with the shipped folders, the
// same window and clicks, to take the difference. Each is read in a process of
// its own (--benchmark_filter), since the heap keeps what an earlier one freed.
// Budgets: live heap ≤ 0.5 KiB a plot; ≤ 16 MiB more with 100,000 files than
// with the shipped folders.
#include "benchsupport.h"

#include "mainwindow.h"
#include "screenunits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <algorithm>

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
    size_t heapOne = 0, heapAll = 0;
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
            if (i == 1) {
                Bench::settle();
                afterOne = Bench::residentKiB();
                heapOne = mallinfo2().uordblks;
            }
        }
        Bench::settle();
        afterAll = Bench::residentKiB();
        heapAll = mallinfo2().uordblks;
        if (view.PlotCount != plots)
            state.SkipWithError("a plot failed");
    }
    state.counters["rss_1_MiB"] = afterOne / 1024.0;
    state.counters["rss_n_MiB"] = afterAll / 1024.0;
    state.counters["growth_KiB"] = afterAll - afterOne;
    state.counters["heap_per_plot_KiB"] = (double(heapAll) - double(heapOne)) / 1024.0 / std::max(1, plots - 1);
}
BENCHMARK(BM_ResidentSize_Plots)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Data-A as shipped beside a Data-B of state.range(0) tables (0: a copy of the
// shipped Data-B), the window shown and File1 clicked ten times, a table added
// to Data-B before each click, so that every click lists the changed folder.
void residentSizeListed(benchmark::State& state, int files)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    bool made = Bench::makeCrowdedFolders(root, files);
    int listedFiles = files;
    if (made && files == 0) {
        const QDir shipped(Bench::sourceDir() + QStringLiteral("/Data-B"));
        for (const QString& name : shipped.entryList({ QStringLiteral("*.csv") }, QDir::Files)) {
            made = made && QFile::copy(shipped.filePath(name), root + QStringLiteral("/Data-B/") + name);
            ++listedFiles;
        }
    }
    if (!made) {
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
        if (form.File2->count() != listedFiles + 10)
            state.SkipWithError("Data-B not listed");
    }
    QDir::setCurrent(Bench::sourceDir());
    state.counters["rss_MiB"] = listed / 1024.0;
    state.counters["before_window_MiB"] = before / 1024.0;
}

void BM_ResidentSize_Files(benchmark::State& state) { residentSizeListed(state, int(state.range(0))); }
BENCHMARK(BM_ResidentSize_Files)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentSize_ShippedFolders(benchmark::State& state) { residentSizeListed(state, 0); }
BENCHMARK(BM_ResidentSize_ShippedFolders)->Iterations(1)->Unit(benchmark::kMillisecond);

void setUp()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
}

}

FLUVANE_BENCH_MAIN(QApplication, setUp)
