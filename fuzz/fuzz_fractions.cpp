// libFuzzer target: the input, as UTF-8, goes through the mass-fraction
// parser. A result must hold each element once, fractions ≥ 0 summing to 1
// within the tolerance, or an error with a message and a position inside the text.
#include "massfractions.h"

#include <QSet>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_fractions: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = parseMassFractions(text);
    if (const auto* error = std::get_if<CompositionError>(&parsed)) {
        require(!error->what.isEmpty(), "empty message");
        require(error->position >= 0 && error->position <= text.size() + 1, "position outside the text");
        return 0;
    }
    const Composition& composition = std::get<Composition>(parsed);
    QSet<QString> seen;
    for (const CompositionEntry& entry : composition.entries) {
        require(entry.weight >= 0 && std::isfinite(entry.weight), "fraction negative or not finite");
        require(!seen.contains(entry.symbol), "element twice");
        require(AtomicWeights::standard().contains(entry.symbol), "unknown element accepted");
        seen.insert(entry.symbol);
    }
    // The parser's own allowance: the tolerance and the rounding of decimal fractions in binary.
    require(
        std::fabs(composition.totalWeight() - 1) <= MassFractionLimits::SumTolerance + MassFractionLimits::SumRounding,
        "sum outside the tolerance");
    double sum = 0;
    for (const double f : composition.massFractions())
        sum += f;
    require(std::fabs(sum - 1) < 1e-12, "normalised fractions do not sum to 1");
    return 0;
}
