// The stated accuracy of a computed table, per energy: the 1 sd of averages,
// values and readouts.
//
// A computed table (title ending " (computed)" or " (computed, rough)") is the
// mixture rule applied to the elemental kerma factors; its relative 1 sd at
// each energy is sqrt(fᵀ Σ f) / k from the elements' covariance at that
// energy. Its composition comes from the sidecar file beside it, when there is
// one: NAME.csv.composition, one line of the normalised mass fractions
// ("H:0.111898;O:0.888102"), which `fluvane mix` and the composition dialog
// write with every table (the table file itself stays title, density and the
// pairs). Otherwise the shipped computed tables' compositions, compiled in
// (from scripts/derivation/compositions.tsv), are found by title. Tables read
// from their source (the tissues) state no accuracy: they get none.
#pragma once

#include "statedsd.h" // relativeSdAt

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
// `composition`, when given, is the table's own (its sidecar's); otherwise
// the shipped table of this title is looked for.
std::optional<TableSd> computedTableSd(const QString& title, const QVector<double>& energies,
    const QVector<double>& kermas, QString* why = nullptr, const std::optional<QString>& composition = std::nullopt);

// The same for a table read from `path`: its sidecar, when there is one,
// gives the composition.
std::optional<TableSd> computedTableSdOfFile(const QString& path, const QString& title, const QVector<double>& energies,
    const QVector<double>& kermas, QString* why = nullptr);

// The sidecar of the table at `path`: path + ".composition".
QString compositionSidecarPath(const QString& tablePath);

// The sidecar's line for normalised mass fractions, e.g. "H:0.111898;O:0.888102\n".
QByteArray compositionSidecarText(const QStringList& symbols, const QList<double>& fractions);
