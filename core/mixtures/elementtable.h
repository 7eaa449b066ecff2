// The elemental kerma factors the mixture rule sums: for each element and each
// of the 117 energies the factor (Gy m² per unit fluence, per unit mass of the
// element) with its standard deviation, and per energy the covariance between
// the elements (core/mixtures/elements/kerma-elements.tsv and kerma-elements-cov.tsv).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// What is wrong with one of the two files, and where.
struct ElementTableError {
    QString file; // the name the file was given as
    int line = 0; // 1-based; 0 when the fault has no line
    int field = 0; // 1-based field of that line; 0 when none
    QString what;

    // "FILE, line 4, field 3: WHAT"
    QString message() const;
};

class ElementTable {
public:
    // The elements, in the order of the factor table's header.
    const QStringList& symbols() const { return m_symbols; }
    int indexOf(const QString& symbol) const { return int(m_symbols.indexOf(symbol)); }
    // The energies in MeV, rising.
    const std::vector<double>& energies() const { return m_energies; }
    int pointCount() const { return int(m_energies.size()); }
    double factor(int element, int point) const { return m_factors[size_t(element)][size_t(point)]; }
    double sd(int element, int point) const { return m_sds[size_t(element)][size_t(point)]; }
    double covariance(int a, int b, int point) const
    {
        return m_covariance[size_t(point)][size_t(a) * size_t(m_symbols.size()) + size_t(b)];
    }

    // Reads the two tables' text. Energies must be those of the factor table,
    // in its order, and every pair of elements must be given once per energy.
    static std::variant<ElementTable, ElementTableError> parse(const QByteArray& factors, const QString& factorsName,
        const QByteArray& covariance, const QString& covarianceName);
    // The same from two open devices, each read whole (up to a size limit).
    static std::variant<ElementTable, ElementTableError> read(
        QIODevice& factors, const QString& factorsName, QIODevice& covariance, const QString& covarianceName);

    // The tables compiled into the program; an error when this build has none.
    static std::variant<ElementTable, ElementTableError> embedded();
    // Loaded once; nullptr (and the error in `error`) when the build has none.
    static const ElementTable* embeddedShared(QString* error = nullptr);

private:
    QStringList m_symbols;
    std::vector<double> m_energies;
    std::vector<std::vector<double>> m_factors; // [element][point]
    std::vector<std::vector<double>> m_sds;
    std::vector<std::vector<double>> m_covariance; // [point][a * n + b], symmetric
};

namespace ElementTableLimits {
constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
}

// The elements that the tissue tables do not determine, whose factors rest on
// weak priors only: from core/mixtures/elements/undetermined.txt when the build has it,
// otherwise the fixed list below.
QStringList undeterminedElements();
// Parses undetermined.txt: one symbol a line, "#" comments, blank lines ignored.
QStringList parseUndeterminedElements(const QByteArray& text);
