// The kerma averaged over a neutron field: four plotted curves folded over a
// spectrum of 1,000 groups (goal: 1 ms for the four), over the continuous
// Watt form, and reading a 1,000-group spectrum file's bytes.
#include "benchsupport.h"

#include "fluence.h"
#include "fold.h"
#include "kermatablefile.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace {

// All or nothing: one table that cannot be read gives an empty list, which foldFour detects by the
// size. The static keeps the result, so the files are read once for both fold benchmarks.
const std::vector<KermaCurve>& curves()
{
    static const std::vector<KermaCurve> out = [] {
        std::vector<KermaCurve> c;
        for (const char* name : { "Data-A/Lung.csv", "Data-A/Muscle.csv", "Data-B/A-150.csv", "Data-B/Water.csv" }) {
            auto read = readKermaTable(Bench::sourceDir() + u'/' + QLatin1String(name));
            if (!std::holds_alternative<KermaTable>(read))
                return std::vector<KermaCurve> {};
            const KermaTable& t = std::get<KermaTable>(read);
            c.push_back(std::get<KermaCurve>(KermaCurve::make(QVector<double>(t.energies.cbegin(), t.energies.cend()),
                QVector<double>(t.kermas.cbegin(), t.kermas.cend()))));
        }
        return c;
    }();
    return out;
}

// 1,000 groups even in lethargy from 1e-9 to 20 MeV, a Watt-like shape.
QByteArray groupFile()
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i) {
        // The bounds grow by a constant factor of 2e10^(1/1000), about 1.024: group 0 starts at
        // 1e-9, group 500 at about 1.41e-4, and group 999 ends at 20. The upper bound of one group
        // and the lower bound of the next come from the same expression and are written with 17
        // digits, so they agree exactly.
        const double lo = 1e-9 * std::pow(2e10, i / 1000.0), hi = 1e-9 * std::pow(2e10, (i + 1) / 1000.0);
        // The geometric mean is the middle of the group in lethargy.
        const double mid = std::sqrt(lo * hi);
        // The added 1e-6 keeps the values from fading to almost nothing at the ends: in the first
        // group the shape alone is only about 5e-14.
        text += QByteArray::number(lo, 'g', 17) + ' ' + QByteArray::number(hi, 'g', 17) + ' '
            + QByteArray::number(mid * std::exp(-mid) * std::sinh(std::sqrt(2 * mid)) + 1e-6, 'g', 17) + '\n';
    }
    return text;
}

void foldFour(benchmark::State& state, const Spectrum& spectrum)
{
    // This first call also loads the curves, before timing starts.
    if (curves().size() != 4) {
        state.SkipWithError("shipped tables not readable");
        return;
    }
    for (auto _ : state) {
        // One iteration folds all four curves, so the reported time is for the four together.
        for (const KermaCurve& c : curves()) {
            auto r = fold(c, spectrum);
            benchmark::DoNotOptimize(r);
        }
    }
}

void BM_FoldFourCurvesThousandGroups(benchmark::State& state)
{
    // The spectrum is built and parsed before foldFour starts its loop, so only folding is timed.
    // std::get throws if the parser returned something other than a Spectrum.
    foldFour(state, std::get<Spectrum>(parseSpectrumFile(groupFile(), QStringLiteral("groups"))));
}
BENCHMARK(BM_FoldFourCurvesThousandGroups)->Unit(benchmark::kMicrosecond);

void BM_FoldFourCurvesWatt(benchmark::State& state)
{
    foldFour(state, std::get<Spectrum>(parseSpectrumForm(QStringLiteral("watt:0.988,2.249"))));
}
BENCHMARK(BM_FoldFourCurvesWatt)->Unit(benchmark::kMicrosecond);

void BM_ParseThousandGroupFile(benchmark::State& state)
{
    // Generated once outside the loop, so the time covers parsing and releasing the result.
    const QByteArray bytes = groupFile();
    for (auto _ : state) {
        auto s = parseSpectrumFile(bytes, QStringLiteral("groups"));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ParseThousandGroupFile)->Unit(benchmark::kMicrosecond);

void setUp() { }

}

FLUVANE_BENCH_MAIN(QCoreApplication, setUp)
