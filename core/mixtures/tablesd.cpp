/*
 * Finds the relative standard deviation of a computed table by recomputing the mixture from its
 * composition, and hands it out only if the recomputed points agree with the table's.
 * computedTableSdOfFile takes the composition from a sidecar file if one exists and passes it to
 * computedTableSd, which otherwise looks the title up in the compiled-in list. A refusal returns
 * no value and, if the caller asked, a reason. compositionSidecarText writes the line that is
 * later read back through parseMassFractions.
 */
#include "tablesd.h"

#include "elementtable.h"
#include "massfractions.h"
#include "mixture.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Title -> composition of the shipped computed tables, from the compiled-in
// copy of scripts/derivation/compositions.tsv (columns: name, role, file,
// title, density, density source, composition, composition source).
const QHash<QString, QString>& shippedCompositions()
{
    // Filled once, on the first call. If the resource cannot be opened the table stays empty for
    // the rest of the run, and each title lookup fails.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        QFile file(QStringLiteral(":/fluvane/compositions.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split('\t');
            // The composition is the seventh field, so a shorter row cannot be used. The row
            // starting with "name" is the column heading.
            if (fields.size() < 7 || fields[0] == "name")
                continue;
            const QString title = QString::fromUtf8(fields[3]);
            // Rows with "-" for a title are left out. If a title occurs twice, the later row
            // replaces the earlier one.
            if (title != QLatin1String("-"))
                out.insert(title, QString::fromUtf8(fields[6]));
        }
        return out;
    }();
    return table;
}

// A computed table is written rounded (four significant digits): its values
// and its composition's agree within this.
constexpr double WrittenPrecision = 1e-3;

}

std::optional<TableSd> computedTableSd(const QString& title, const QVector<double>& energies,
    const QVector<double>& kermas, QString* why, const std::optional<QString>& composition)
{
    auto none = [&](const QString& reason) -> std::optional<TableSd> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Tested before the composition is looked at, so a sidecar alone does not give a table an
    // accuracy.
    if (!title.endsWith(QLatin1String(" (computed)")) && !title.endsWith(QLatin1String(" (computed, rough)")))
        return none(QStringLiteral("the table is not computed from a composition and states no accuracy"));
    QString fractions;
    if (composition) {
        fractions = composition->trimmed();
    } else {
        const auto shipped = shippedCompositions().constFind(title);
        if (shipped == shippedCompositions().cend())
            return none(QStringLiteral("no shipped computed table has the title \"%1\"").arg(title));
        fractions = *shipped;
    }
    const QString* found = &fractions;
    QString error;
    const ElementTable* elements = ElementTable::embeddedShared(&error);
    if (!elements)
        return none(error);
    auto parsed = parseMassFractions(*found);
    if (auto* e = std::get_if<CompositionError>(&parsed))
        return none(e->message());
    auto mixture = computeMixture(std::get<Composition>(parsed), *elements, undeterminedElements());
    if (auto* e = std::get_if<CompositionError>(&mixture))
        return none(e->message());
    const Mixture& m = std::get<Mixture>(mixture);
    // Must come before the loop, which reads all three lists with one index.
    if (qsizetype(m.energies.size()) != energies.size() || energies.size() != kermas.size())
        return none(QStringLiteral("the table's energies are not those of the elemental table"));
    for (qsizetype i = 0; i < energies.size(); ++i) {
        const size_t j = size_t(i);
        if (std::fabs(energies[i] / m.energies[j] - 1) > WrittenPrecision)
            return none(QStringLiteral("the table's energies are not those of the elemental table"));
        // A factor of 1.2345 written as 1.235 is off by about 0.0004 and passes; a value changed
        // by 1 % does not. The negated form also refuses NaN.
        if (!(std::fabs(kermas[i] / m.kermas[j] - 1) <= WrittenPrecision))
            return none(QStringLiteral("the table's values are not those of its composition %1").arg(*found));
    }
    TableSd out;
    out.composition = *found;
    out.relativeSd = QVector<double>(m.relativeSds.cbegin(), m.relativeSds.cend());
    return out;
}

std::optional<TableSd> computedTableSdOfFile(const QString& path, const QString& title, const QVector<double>& energies,
    const QVector<double>& kermas, QString* why)
{
    std::optional<QString> composition;
    QFile sidecar(compositionSidecarPath(path));
    // With an empty path the sidecar's name would be just ".composition", which could match an
    // unrelated file in the working directory.
    if (!path.isEmpty() && sidecar.exists()) {
        // A sidecar that exists but cannot be opened ends the search; the title is not tried
        // instead.
        if (!sidecar.open(QIODevice::ReadOnly | QIODevice::Text)) {
            if (why)
                *why = QStringLiteral("%1: %2").arg(sidecar.fileName(), sidecar.errorString());
            return std::nullopt;
        }
        // An empty sidecar still counts as a given composition, so its empty text is parsed and
        // the shipped list is not consulted.
        composition = QString::fromUtf8(sidecar.read(4096)).section(QLatin1Char('\n'), 0, 0);
    }
    return computedTableSd(title, energies, kermas, why, composition);
}

QString compositionSidecarPath(const QString& tablePath) { return tablePath + QStringLiteral(".composition"); }

QByteArray compositionSidecarText(const QStringList& symbols, const QList<double>& fractions)
{
    QStringList parts;
    // Stops at the shorter list. Six significant digits shift a fraction by at most 0.0000005, far
    // less than the tolerance on the sum when the line is read back.
    for (qsizetype i = 0; i < symbols.size() && i < fractions.size(); ++i)
        parts.append(symbols[i] + QLatin1Char(':') + QString::number(fractions[i], 'g', 6));
    return parts.join(QLatin1Char(';')).toUtf8() + '\n';
}
