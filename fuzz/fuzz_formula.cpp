// libFuzzer target: the input, as UTF-8, goes through the chemical-formula
// parser. A result must be a composition of positive finite weights, each
// element once, or an error with a message and a position inside the text.
#include "chemicalformula.h"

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
        std::fprintf(stderr, "fuzz_formula: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = parseChemicalFormula(text);
    if (const auto* error = std::get_if<CompositionError>(&parsed)) {
        require(!error->what.isEmpty(), "empty message");
        require(error->position >= 0 && error->position <= text.size() + 1, "position outside the text");
        return 0;
    }
    const Composition& composition = std::get<Composition>(parsed);
    require(!composition.entries.isEmpty(), "composition without elements");
    QSet<QString> seen;
    for (const CompositionEntry& entry : composition.entries) {
        require(entry.weight > 0 && std::isfinite(entry.weight), "weight not positive");
        require(!seen.contains(entry.symbol), "element twice");
        require(AtomicWeights::standard().contains(entry.symbol), "unknown element accepted");
        require(entry.position >= 1 && entry.position <= text.size(), "position outside the text");
        seen.insert(entry.symbol);
    }
    double sum = 0;
    for (const double f : composition.massFractions()) {
        require(f > 0 && f <= 1, "fraction out of range");
        sum += f;
    }
    require(std::fabs(sum - 1) < 1e-9, "fractions do not sum to 1");
    return 0;
}
