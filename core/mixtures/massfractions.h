// Lists of mass fractions to compositions: "H 0.101, C 0.776, N 0.035" or
// "H:0.111898,O:0.888102". Entries are separated by commas, semicolons, blanks,
// tabs or line ends; within an entry the symbol and its number by blanks or a
// colon. Each fraction is ≥ 0 and they must sum to 1 within 0.005 (published
// compositions are rounded); the mixture step then normalises them.
#pragma once

#include "chemicalformula.h"
#include "composition.h"

#include <QString>

#include <variant>

namespace MassFractionLimits {
constexpr double SumTolerance = 0.005;
// Added to the allowance for the rounding of decimal fractions in binary.
constexpr double SumRounding = 1e-12;
constexpr int MaxLength = 65536; // characters of the list
constexpr int MaxNumberLength = 64; // characters of one number
}

// An element named twice is refused (naming both positions) rather than
// summed: in a list of fractions it is almost always a typing slip.
std::variant<Composition, CompositionError> parseMassFractions(
    const QString& text, const AtomicWeights& weights = AtomicWeights::standard());
