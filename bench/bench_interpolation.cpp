// Values at any energy: what the pointer readout does on each pointer move,
// four plotted curves read at the energy under the pointer (budget: 20 µs a
// move); and the ratio of one table to another.
#include "benchsupport.h"

#include "interpolation.h"
#include "kermatablefile.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace {

struct Curve {
    QVector<double> energies, kermas;
};

// Four shipped tables, as the windows hold plotted curves.
const std::vector<Curve>& curves()
{
    static const std::vector<Curve> out = [] {
        std::vector<Curve> c;
        for (const char* name : { "Data-A/Lung.csv", "Data-A/Muscle.csv", "Data-A/Adipose.csv", "Data-B/Air.csv" }) {
            auto read = readKermaTable(Bench::sourceDir() + u'/' + QLatin1String(name));
            if (!std::holds_alternative<KermaTable>(read))
                return std::vector<Curve> {};
            const KermaTable& t = std::get<KermaTable>(read);
            c.push_back({ QVector<double>(t.energies.cbegin(), t.energies.cend()),
                QVector<double>(t.kermas.cbegin(), t.kermas.cend()) });
        }
        return c;
    }();
    return out;
}

// Energies a pointer sweeping the chart's data area passes, 1E-8 to 1E+2 MeV,
// so some fall outside the tables' range as they do on the chart.
const std::vector<double>& sweep()
{
    static const std::vector<double> out = [] {
        std::vector<double> e;
        e.reserve(605);
        for (int i = 0; i < 605; ++i)
            e.push_back(1e-8 * std::pow(1e10, i / 604.0));
        return e;
    }();
    return out;
}

// Curves prepared once (as a window does when a curve is plotted), then read on each move.
void BM_ReadoutFourPreparedCurves(benchmark::State& state)
{
    std::vector<KermaCurve> prepared;
    for (const Curve& c : curves())
        prepared.push_back(std::get<KermaCurve>(KermaCurve::make(c.energies, c.kermas)));
    if (prepared.size() != 4) {
        state.SkipWithError("shipped tables not readable");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const double energy = sweep()[i];
        for (const KermaCurve& c : prepared) {
            KermaValue v = c.at(energy);
            benchmark::DoNotOptimize(v);
        }
        i = (i + 1) % sweep().size();
    }
}
BENCHMARK(BM_ReadoutFourPreparedCurves);

// The one-off form on the curves' vectors, checking each curve on every move.
void BM_ReadoutFourCurvesFromVectors(benchmark::State& state)
{
    if (curves().size() != 4) {
        state.SkipWithError("shipped tables not readable");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const double energy = sweep()[i];
        for (const Curve& c : curves()) {
            KermaValue v = kermaAt(c.energies, c.kermas, energy);
            benchmark::DoNotOptimize(v);
        }
        i = (i + 1) % sweep().size();
    }
}
BENCHMARK(BM_ReadoutFourCurvesFromVectors);

// The readout's text for an energy outside a curve builds the error's message.
void BM_OutsideRangeMessage(benchmark::State& state)
{
    if (curves().empty()) {
        state.SkipWithError("shipped tables not readable");
        return;
    }
    const KermaValue v = kermaAt(curves()[0].energies, curves()[0].kermas, 50.0);
    for (auto _ : state) {
        QString m = v.error->message();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_OutsideRangeMessage);

void BM_RatioOfTwoTables(benchmark::State& state)
{
    if (curves().size() != 4) {
        state.SkipWithError("shipped tables not readable");
        return;
    }
    const Curve& a = curves()[3];
    const Curve& b = curves()[1];
    for (auto _ : state) {
        CurveRatio r = ratioToReference(a.energies, a.kermas, b.energies, b.kermas);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RatioOfTwoTables)->Unit(benchmark::kMicrosecond);

void setUp() { }

}

FLUVANE_BENCH_MAIN(QCoreApplication, setUp)
