/*
 * Turns two tab-separated tables, or the arrays built into the program, into an ElementTable.
 * Bytes from a device pass through readAll, then dataLines splits them into numbered fields, and
 * parse checks and stores these; the first fault ends the work and comes back as an
 * ElementTableError instead of a table. parse takes the factor table first, because its header and
 * energies fix the indices that the covariance rows are matched against. embedded fills the same
 * members from the compiled arrays, and embeddedShared keeps one such result for the whole
 * program. The list of undetermined elements is read separately, with a fixed list to fall back
 * on.
 */
#include "elementtable.h"

#include "embeddedelements.h"
#include "printfnumber.h"
#include "viewstate.h"

#include <QFile>
#include <QList>

#include <charconv>
#include <cmath>
#include <utility>

namespace {

// The ":/" prefix makes QFile look among the resources compiled into the program, not on disk.
const QString UndeterminedResource = QStringLiteral(":/fluvane/elements/undetermined.txt");

// Used when the build carries no undetermined.txt.
const QStringList FixedUndetermined
    = { QStringLiteral("Na"), QStringLiteral("Mg"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Fe"),
          QStringLiteral("Ar"), QStringLiteral("F"), QStringLiteral("Si"), QStringLiteral("Ti") };

// Reads a whole field as one finite number, independent of the locale. std::from_chars takes no
// leading "+", so that is skipped first. Requiring result.ptr to reach the end refuses trailing
// text such as "1.5 " or "1.5x", and the isfinite test refuses "inf" and "nan", which from_chars
// itself accepts.
std::optional<double> number(const QByteArray& text)
{
    double value = 0.0;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || begin == end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Makes a field fit for an error message: at most 32 bytes of it, with control and format
// characters replaced by U+FFFD so that they cannot break up or reorder the message. The cut
// counts bytes, so it may split a multi-byte character, which then decodes to a replacement
// character too.
QString shown(const QByteArray& field)
{
    QString text = QString::fromUtf8(field.left(32));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar(0xFFFD);
    return text;
}

// The data lines of a table: "#" comments and (at the end) empty lines left out.
struct Line {
    // 1-based line in the file, with comment lines counted, so that errors point to the line an
    // editor shows.
    int number = 0;
    QList<QByteArray> fields;
};

// Splits a table into its data lines, the header being the first of them. A "#" marks a comment
// only as the first byte of a line; anywhere else it is data.
std::variant<QList<Line>, ElementTableError> dataLines(const QByteArray& text, const QString& name)
{
    QList<Line> lines;
    QList<QByteArray> raw = text.split('\n');
    // A final line end leaves one empty piece after the split, which is no line of the file. Just
    // one is dropped, so a second line end at the end of the file is reported as an empty line. An
    // empty text gives an empty list, which parse reports as a missing header.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw.at(i);
        // Files with CR LF line ends are split at the LF, so the CR would otherwise stick to the
        // last field and make it an invalid number or name.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('#'))
            continue;
        if (line.isEmpty())
            return ElementTableError { name, int(i + 1), 0, QStringLiteral("empty line") };
        lines.append(Line { int(i + 1), line.split('\t') });
    }
    return lines;
}

// Reads the device from its current position. A closed device is opened here and stays open
// afterwards; one that is already open is used as it is.
std::variant<QByteArray, ElementTableError> readAll(QIODevice& device, const QString& name)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return ElementTableError { name, 0, 0, QStringLiteral("cannot be opened: %1").arg(device.errorString()) };
    // Asking for one byte more than the limit tells a file of exactly MaxFileBytes, which is
    // accepted, from a larger one, without reading the rest of it.
    const QByteArray bytes = device.read(ElementTableLimits::MaxFileBytes + 1);
    if (bytes.size() > ElementTableLimits::MaxFileBytes)
        return ElementTableError { name, 0, 0,
            QStringLiteral("larger than %1 bytes").arg(ElementTableLimits::MaxFileBytes) };
    // No bytes at the end of the device means an empty file, which is left to parse to refuse; no
    // bytes before the end means that reading failed.
    if (bytes.isEmpty() && !device.atEnd())
        return ElementTableError { name, 0, 0, QStringLiteral("cannot be read: %1").arg(device.errorString()) };
    return bytes;
}

}

QString ElementTableError::message() const
{
    QString where = file;
    if (line > 0)
        where += QStringLiteral(", line %1").arg(line);
    if (field > 0)
        where += QStringLiteral(", field %1").arg(field);
    return where + QStringLiteral(": ") + what;
}

// Works on a local table that is returned only when both texts pass, so a caller gets either a
// complete table or an error, never a half-filled one.
std::variant<ElementTable, ElementTableError> ElementTable::parse(
    const QByteArray& factors, const QString& factorsName, const QByteArray& covariance, const QString& covarianceName)
{
    ElementTable table;

    // The factor table: header, then one row per energy.
    auto factorLines = dataLines(factors, factorsName);
    if (auto* error = std::get_if<ElementTableError>(&factorLines))
        return *error;
    const QList<Line>& rows = std::get<QList<Line>>(factorLines);
    if (rows.isEmpty())
        return ElementTableError { factorsName, 0, 0, QStringLiteral("no header line") };
    const Line& header = rows.first();
    const auto headerError = [&](int field, const QString& what) {
        return ElementTableError { factorsName, header.number, field, what };
    };
    if (header.fields.value(0) != "energy_MeV")
        return headerError(1, QStringLiteral("the header must start with \"energy_MeV\""));
    // One energy field plus two per element makes an odd count of at least 3: 3 fields are one
    // element, 5 are two. The loop below relies on this when it reads field f + 1.
    if (header.fields.size() < 3 || header.fields.size() % 2 == 0)
        return headerError(0, QStringLiteral("the header must name each element followed by its sd column"));
    for (qsizetype f = 1; f < header.fields.size(); f += 2) {
        const QString symbol = QString::fromUtf8(header.fields.at(f));
        // Names must be unique because indexOf finds the first match, so the columns of a second
        // one could not be reached by name.
        if (symbol.isEmpty() || table.m_symbols.contains(symbol))
            return headerError(
                int(f + 1), QStringLiteral("element \"%1\" is empty or named twice").arg(shown(header.fields.at(f))));
        if (header.fields.at(f + 1) != "sd_" + header.fields.at(f))
            return headerError(int(f + 2), QStringLiteral("\"sd_%1\" expected after \"%1\"").arg(symbol));
        table.m_symbols.append(symbol);
    }
    const qsizetype n = table.m_symbols.size();
    // One empty column per element, so that the rows below can append to it.
    table.m_factors.assign(size_t(n), {});
    table.m_sds.assign(size_t(n), {});
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const Line& row = rows.at(r);
        // The exact count gives each column one value per row, which keeps all columns as long as
        // m_energies.
        if (row.fields.size() != 1 + 2 * n)
            return ElementTableError { factorsName, row.number, 0,
                QStringLiteral("%1 fields, %2 expected").arg(row.fields.size()).arg(1 + 2 * n) };
        for (qsizetype f = 0; f < row.fields.size(); ++f) {
            const auto value = number(row.fields.at(f));
            const auto fieldError = [&](const QString& what) {
                return ElementTableError { factorsName, row.number, int(f + 1), what };
            };
            if (!value)
                return fieldError(QStringLiteral("not a finite number: \"%1\"").arg(shown(row.fields.at(f))));
            if (f == 0) {
                if (!(*value > 0.0))
                    return fieldError(QStringLiteral("the energy is not positive"));
                // Strictly rising, so equal energies are refused too. The covariance part needs
                // this: it finds energies by walking forward and comparing for equality.
                if (!table.m_energies.empty() && !(*value > table.m_energies.back()))
                    return fieldError(QStringLiteral("the energy does not rise"));
                table.m_energies.push_back(*value);
            } else {
                if (*value < 0.0)
                    return fieldError(QStringLiteral("negative"));
                // Fields 1 and 2 belong to element 0, fields 3 and 4 to element 1. For f = 4, (4 -
                // 1) / 2 = 1 and f is even, so the value goes to m_sds[1]; f = 3 goes to
                // m_factors[1].
                const size_t element = size_t((f - 1) / 2);
                (f % 2 == 1 ? table.m_factors : table.m_sds)[element].push_back(*value);
            }
        }
    }
    if (table.m_energies.size() != size_t(TablePointCount))
        return ElementTableError { factorsName, 0, 0,
            QStringLiteral("%1 energy rows, %2 expected").arg(table.m_energies.size()).arg(TablePointCount) };

    // The covariance: one row per energy and pair (a, b), a not after b in the header.
    auto covarianceLines = dataLines(covariance, covarianceName);
    if (auto* error = std::get_if<ElementTableError>(&covarianceLines))
        return *error;
    const QList<Line>& cov = std::get<QList<Line>>(covarianceLines);
    if (cov.isEmpty())
        return ElementTableError { covarianceName, 0, 0, QStringLiteral("no header line") };
    const QList<QByteArray> expectedHeader { "energy_MeV", "a", "b", "cov" };
    if (cov.first().fields != expectedHeader)
        return ElementTableError { covarianceName, cov.first().number, 0,
            QStringLiteral("the header must be \"energy_MeV<TAB>a<TAB>b<TAB>cov\"") };
    const size_t points = table.m_energies.size();
    // A full n × n matrix for each energy, so that lookups need no ordering of a and b.
    table.m_covariance.assign(points, std::vector<double>(size_t(n * n), 0.0));
    // Marks the pairs already read. The matrix cannot tell this itself, since 0.0 is also a valid
    // covariance.
    std::vector<std::vector<bool>> given(points, std::vector<bool>(size_t(n * n), false));
    // Kept across rows and only ever raised, so the rows must follow the energy order of the
    // factor table, with all pairs of one energy together.
    size_t point = 0;
    for (qsizetype r = 1; r < cov.size(); ++r) {
        const Line& row = cov.at(r);
        const auto fail = [&](int field, const QString& what) {
            return ElementTableError { covarianceName, row.number, field, what };
        };
        if (row.fields.size() != 4)
            return fail(0, QStringLiteral("%1 fields, 4 expected").arg(row.fields.size()));
        const auto energy = number(row.fields.at(0));
        if (!energy)
            return fail(1, QStringLiteral("not a finite number: \"%1\"").arg(shown(row.fields.at(0))));
        // Exact comparison works because both tables go through number(): "0.01" and "1E-2" give
        // the same double. A row for an earlier or unknown energy runs point to the end and is
        // refused. An energy that is stepped over is not noticed here but by the completeness
        // check at the end.
        while (point < points && table.m_energies[point] != *energy)
            ++point;
        if (point == points)
            return fail(
                1, QStringLiteral("energy %1 is not the next energy of %2").arg(shown(row.fields.at(0)), factorsName));
        const int a = table.indexOf(QString::fromUtf8(row.fields.at(1)));
        const int b = table.indexOf(QString::fromUtf8(row.fields.at(2)));
        if (a < 0)
            return fail(2, QStringLiteral("\"%1\" is not an element of %2").arg(shown(row.fields.at(1)), factorsName));
        if (b < 0)
            return fail(3, QStringLiteral("\"%1\" is not an element of %2").arg(shown(row.fields.at(2)), factorsName));
        // With one allowed order, a pair cannot come in twice as (a, b) and (b, a) with different
        // values.
        if (a > b)
            return fail(2,
                QStringLiteral("%1 comes after %2 in the header; pairs are written (a, b) with a first")
                    .arg(table.m_symbols.at(a), table.m_symbols.at(b)));
        const auto value = number(row.fields.at(3));
        if (!value)
            return fail(4, QStringLiteral("not a finite number: \"%1\"").arg(shown(row.fields.at(3))));
        // Only the diagonal is a variance; a covariance between two elements may be negative.
        if (a == b && *value < 0.0)
            return fail(4, QStringLiteral("a variance is negative"));
        // Row a, column b of the flat matrix. With n = 3, the pair (0, 2) is cell 2 and its mirror
        // (2, 0) is cell 6. Only the cell with a not after b is marked in given.
        const size_t ab = size_t(a) * size_t(n) + size_t(b);
        if (given[point][ab])
            return fail(0,
                QStringLiteral("the pair (%1, %2) is given twice at this energy")
                    .arg(table.m_symbols.at(a), table.m_symbols.at(b)));
        given[point][ab] = true;
        table.m_covariance[point][ab] = *value;
        // The mirrored cell lets covariance(a, b, point) answer in either order; for a variance it
        // is the same cell again.
        table.m_covariance[point][size_t(b) * size_t(n) + size_t(a)] = *value;
    }
    // Each energy needs n(n + 1) / 2 pairs, 6 for three elements. A gap would otherwise stay 0.0
    // and pass for a real covariance.
    for (size_t p = 0; p < points; ++p)
        for (qsizetype a = 0; a < n; ++a)
            for (qsizetype b = a; b < n; ++b)
                if (!given[p][size_t(a) * size_t(n) + size_t(b)])
                    return ElementTableError { covarianceName, 0, 0,
                        QStringLiteral("no covariance of (%1, %2) at %3 MeV")
                            .arg(table.m_symbols.at(a), table.m_symbols.at(b))
                            .arg(QString::fromLatin1(formatC("%.2E", table.m_energies[p]))) };
    return table;
}

// A fault in reading the factors returns before the covariance device is touched.
std::variant<ElementTable, ElementTableError> ElementTable::read(
    QIODevice& factors, const QString& factorsName, QIODevice& covariance, const QString& covarianceName)
{
    auto factorBytes = readAll(factors, factorsName);
    if (auto* error = std::get_if<ElementTableError>(&factorBytes))
        return *error;
    auto covarianceBytes = readAll(covariance, covarianceName);
    if (auto* error = std::get_if<ElementTableError>(&covarianceBytes))
        return *error;
    return parse(std::get<QByteArray>(factorBytes), factorsName, std::get<QByteArray>(covarianceBytes), covarianceName);
}

// Copies the arrays without repeating the checks of parse, so they must already keep its rules on
// order, sizes and symmetry.
std::variant<ElementTable, ElementTableError> ElementTable::embedded()
{
    if (!EmbeddedElements::Available)
        return ElementTableError { QStringLiteral("kerma-elements.tsv"), 0, 0,
            QStringLiteral("this build carries no elemental kerma factors (core/mixtures/elements/kerma-elements.tsv "
                           "and kerma-elements-cov.tsv were missing when it was configured)") };
    // The arrays the build wrote from the two files (embeddedelements.h).
    ElementTable table;
    const auto n = size_t(EmbeddedElements::ElementCount);
    const auto points = size_t(EmbeddedElements::PointCount);
    for (size_t e = 0; e < n; ++e)
        table.m_symbols.append(QString::fromLatin1(EmbeddedElements::Symbols[e]));
    table.m_energies.assign(EmbeddedElements::Energies, EmbeddedElements::Energies + points);
    for (size_t e = 0; e < n; ++e) {
        // Cuts the flat array into one column per element: with 117 points, element 2 takes the
        // values 234 to 350.
        table.m_factors.emplace_back(
            EmbeddedElements::Factors + e * points, EmbeddedElements::Factors + (e + 1) * points);
        table.m_sds.emplace_back(EmbeddedElements::Sds + e * points, EmbeddedElements::Sds + (e + 1) * points);
    }
    // Each energy has a block of n * n values, laid out as m_covariance expects, so it is copied
    // whole.
    for (size_t p = 0; p < points; ++p)
        table.m_covariance.emplace_back(
            EmbeddedElements::Covariance + p * n * n, EmbeddedElements::Covariance + (p + 1) * n * n);
    return table;
}

const ElementTable* ElementTable::embeddedShared(QString* error)
{
    // A local static is initialised on the first call, once even if several threads arrive
    // together. A failure is kept as well, so later calls report the same error without trying
    // again.
    static const auto loaded = embedded();
    if (const auto* failure = std::get_if<ElementTableError>(&loaded)) {
        if (error)
            *error = failure->message();
        return nullptr;
    }
    // Points into the static, so callers share it and must not delete it.
    return &std::get<ElementTable>(loaded);
}

// Cuts each line at its first "#", so "Na # note" gives "Na"; trimming also removes the CR of a CR
// LF line end. A repeated symbol keeps its first place. Symbols are not compared with any element
// table here.
QStringList parseUndeterminedElements(const QByteArray& text)
{
    QStringList symbols;
    for (QByteArray line : text.split('\n')) {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (!line.isEmpty() && !symbols.contains(QString::fromUtf8(line)))
            symbols.append(QString::fromUtf8(line));
    }
    return symbols;
}

QStringList undeterminedElements()
{
    QFile file(UndeterminedResource);
    // The fixed list stands in only when the resource cannot be opened. A resource that opens but
    // names no element gives an empty list.
    if (file.open(QIODevice::ReadOnly))
        return parseUndeterminedElements(file.readAll());
    return FixedUndetermined;
}
