// Chemical formulas to compositions: element symbols with counts, and
// parenthesised groups with counts, nested to any depth ("H2O", "C5H8O2",
// "Ca10(PO4)6(OH)2", "((CH3)2)3"), weighted by standard atomic weights.
#pragma once

#include "composition.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The standard atomic weights by element symbol (core/mixtures/elements/atomic-weights.tsv).
class AtomicWeights {
public:
    // Reads the table's text: "#" comment lines, a header line, then rows
    // "Z<TAB>symbol<TAB>weight[<TAB>note]". An error names the line.
    static std::variant<AtomicWeights, QString> parse(const QByteArray& text, const QString& sourceName);

    // The table compiled into the program. It is part of the program, so a
    // fault in it ends the process with the parse error.
    static const AtomicWeights& standard();

    std::optional<double> weight(const QString& symbol) const;
    bool contains(const QString& symbol) const { return m_weights.contains(symbol); }
    // Symbols in order of atomic number.
    const QStringList& symbols() const { return m_symbols; }

private:
    QHash<QString, double> m_weights;
    QStringList m_symbols;
};

namespace ChemicalFormulaLimits {
constexpr int MaxLength = 4096; // characters of the formula
constexpr int MaxCount = 1000000; // the largest count after a symbol or a group
constexpr int MaxDepth = 64; // nesting of parentheses
}

// The composition of `formula`: one entry per element in order of first
// appearance, weight = total count × atomic weight. Blanks before and after
// the formula are ignored; inside it every character must belong to it.
std::variant<Composition, CompositionError> parseChemicalFormula(
    const QString& formula, const AtomicWeights& weights = AtomicWeights::standard());
