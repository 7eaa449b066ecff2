// The data layer: number formatting under the viewer's three patterns, and the
// two reads of a shipped table file.
#include "benchsupport.h"

#include "kermatablefile.h"
#include "patternnumber.h"

#include <QCoreApplication>

#include <vector>

namespace {

// The values the viewer formats: a table's energies, kerma factors and density.
struct Values {
    std::vector<double> energies, kermas, densities;
};

// Read at the first call and then shared, so the benchmarks time formatting and not file access. A
// true result from ReadTableFile means failure; the early return then leaves all three lists
// empty, the fixed densities too, and formatEach skips on that.
const Values& values()
{
    static const Values v = [] {
        Values out;
        ViewState state;
        if (ReadTableFile(Bench::shippedTable(), state))
            return out;
        // The tables are indexed from 1 to TablePointCount, and slot 0 is not used here. Each
        // entry is dereferenced, so a successful read must have set them all.
        for (int i = 1; i <= TablePointCount; ++i) {
            out.energies.push_back(*state.EnergyTable[size_t(i)]);
            out.kermas.push_back(*state.KermaTable[size_t(i)]);
        }
        out.densities = { 1.05, 0.92, 1.0, 1.85, 1.1, 0.26, 1.205e-3, 0.0899e-3 };
        return out;
    }();
    return v;
}

void formatEach(benchmark::State& state, const std::vector<double>& list, const QString& pattern)
{
    // Needed before the loop, which reads list[0] and takes a remainder by list.size().
    if (list.empty()) {
        state.SkipWithError("shipped table not readable");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        QString s = FormatNumber(list[i], pattern);
        benchmark::DoNotOptimize(s);
        // Cycles through the list, so the time is an average over its values: with the eight
        // densities, i runs 0 to 7 and then returns to 0.
        i = (i + 1) % list.size();
    }
}

void BM_FormatNumber_Energy(benchmark::State& state) { formatEach(state, values().energies, NumberPatterns::Energy); }
BENCHMARK(BM_FormatNumber_Energy);

void BM_FormatNumber_Kerma(benchmark::State& state) { formatEach(state, values().kermas, NumberPatterns::Kerma); }
BENCHMARK(BM_FormatNumber_Kerma);

void BM_FormatNumber_Density(benchmark::State& state)
{
    formatEach(state, values().densities, NumberPatterns::Density);
}
BENCHMARK(BM_FormatNumber_Density);

void BM_ReadTablePreview(benchmark::State& state)
{
    const QString path = Bench::shippedTable();
    for (auto _ : state) {
        // A new preview is built and destroyed in each iteration, so both are part of the time.
        TablePreview preview = ReadTablePreview(path);
        if (preview.error) {
            state.SkipWithError("preview failed");
            break;
        }
        benchmark::DoNotOptimize(preview);
    }
}
BENCHMARK(BM_ReadTablePreview)->Unit(benchmark::kMicrosecond);

void BM_ReadTableFile(benchmark::State& state)
{
    const QString path = Bench::shippedTable();
    // Kept outside the loop: each read fills the same state again, and constructing it is not
    // timed.
    ViewState view;
    for (auto _ : state) {
        if (ReadTableFile(path, view)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_ReadTableFile)->Unit(benchmark::kMicrosecond);

void setUp() { }

}

FLUVANE_BENCH_MAIN(QCoreApplication, setUp)
