// The stated accuracy of a computed table, per energy, for the fold's 1 sd.
//
// A computed table (title ending " (computed)") is the mixture rule applied to
// the elemental kerma factors; its relative 1 sd at each energy is
// sqrt(fᵀ Σ f) / k from the elements' covariance at that energy. The shipped
// computed tables' compositions are compiled in (from
// scripts/derivation/compositions.tsv) and found by title. Tables read from
// their source (the tissues) state no accuracy: they get none.
#pragma once

#include <QString>
#include <QVector>

#include <optional>

struct TableSd {
    QVector<double> relativeSd; // one per tabulated point, σ/k
    QString composition; // e.g. "H:0.111898;O:0.888102"
};

// The relative sd of the table with this title and these points, or nothing
// when the table is not a shipped computed table, this build has no elemental
// table, or the table's values are not those of its composition (an edited
// file): then `why` (when given) says which.
std::optional<TableSd> computedTableSd(
    const QString& title, const QVector<double>& energies, const QVector<double>& kermas, QString* why = nullptr);
