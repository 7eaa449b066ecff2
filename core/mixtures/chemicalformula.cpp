/*
 * Turns a chemical formula into one weight per element, using atomic weights read from
 * tab-separated text. AtomicWeights::parse fills the table row by row; standard() runs it once on
 * the built-in resource and keeps the result. parseChemicalFormula walks the formula once from
 * left to right with a stack of open groups: a symbol adds to the top group, and a closing
 * parenthesis multiplies that group and merges it into the one below. Counts are multiplied by
 * atomic weights only when a single group is left. In both parsers the first fault found ends the
 * work.
 */
#include "chemicalformula.h"

#include <QFile>
#include <QList>
#include <QtGlobal>

#include <charconv>
#include <cmath>

namespace {

const QString StandardTablePath = QStringLiteral(":/fluvane/elements/atomic-weights.tsv");

// One level of parentheses: the counts of its elements so far.
struct Group {
    QHash<QString, double> counts;
    qsizetype openedAt = -1; // index of its "(", -1 for the whole formula
    // Cleared by a symbol or by a closed inner group; if still true at the ")", the parentheses
    // hold nothing.
    bool empty = true;
};

// Plain ASCII ranges rather than QChar::isUpper() and its like, so that letters and digits of
// other scripts end up as stray characters.
bool isAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isAsciiLower(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}

std::variant<AtomicWeights, QString> AtomicWeights::parse(const QByteArray& text, const QString& sourceName)
{
    AtomicWeights table;
    const QList<QByteArray> lines = text.split('\n');
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        // split() keeps empty lines, so i + 1 is the line number in the file, with comments and
        // blank lines counted.
        const auto fail = [&](const QString& what) {
            return QStringLiteral("%1, line %2: %3").arg(sourceName).arg(i + 1).arg(what);
        };
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (!headerSeen) {
            if (fields.size() < 3 || fields.at(0) != "Z" || fields.at(1) != "symbol" || fields.at(2) != "weight")
                return fail(QStringLiteral("the header must start \"Z<TAB>symbol<TAB>weight\""));
            headerSeen = true;
            continue;
        }
        if (fields.size() < 3)
            return fail(QStringLiteral("%1 fields, at least 3 expected").arg(fields.size()));
        const QString symbol = QString::fromLatin1(fields.at(1));
        const bool symbolOk = symbol.size() >= 1 && symbol.size() <= 2 && isAsciiUpper(symbol.at(0))
            && (symbol.size() == 1 || isAsciiLower(symbol.at(1)));
        if (!symbolOk)
            return fail(QStringLiteral("field 2 is not an element symbol"));
        if (table.m_weights.contains(symbol))
            return fail(QStringLiteral("%1 is listed twice").arg(symbol));
        double weight = 0.0;
        const QByteArray& w = fields.at(2);
        const auto result = std::from_chars(w.constData(), w.constData() + w.size(), weight);
        // from_chars may stop before the end of the field, and it also reads "nan" and "inf". The
        // ptr test catches the first, !(weight > 0.0) is true for NaN, and isfinite rejects
        // infinity.
        if (result.ec != std::errc() || result.ptr != w.constData() + w.size() || !(weight > 0.0)
            || !std::isfinite(weight))
            return fail(QStringLiteral("field 3 is not a positive number"));
        table.m_weights.insert(symbol, weight);
        // The hash has no order of its own; this list keeps the order of the rows.
        table.m_symbols.append(symbol);
    }
    if (table.m_symbols.isEmpty())
        return QStringLiteral("%1: no element listed").arg(sourceName);
    return table;
}

const AtomicWeights& AtomicWeights::standard()
{
    // A function-local static is filled on the first call and only once, even when several threads
    // arrive together, so later calls cost no parsing.
    static const AtomicWeights table = [] {
        QFile file(StandardTablePath);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("%s", qPrintable(QStringLiteral("%1: %2").arg(StandardTablePath, file.errorString())));
        auto parsed = parse(file.readAll(), StandardTablePath);
        if (auto* error = std::get_if<QString>(&parsed))
            qFatal("%s", qPrintable(*error));
        return std::get<AtomicWeights>(std::move(parsed));
    }();
    return table;
}

std::optional<double> AtomicWeights::weight(const QString& symbol) const
{
    const auto it = m_weights.constFind(symbol);
    if (it == m_weights.constEnd())
        return std::nullopt;
    return *it;
}

std::variant<Composition, CompositionError> parseChemicalFormula(const QString& formula, const AtomicWeights& weights)
{
    using namespace ChemicalFormulaLimits;
    const auto fail = [&](qsizetype index, const QString& what) {
        return CompositionError { characterPosition(formula, index), what };
    };

    qsizetype begin = 0;
    qsizetype end = formula.size();
    while (begin < end && formula.at(begin).isSpace())
        ++begin;
    while (end > begin && formula.at(end - 1).isSpace())
        --end;
    if (begin == end)
        return CompositionError { 0, QStringLiteral("the formula is empty") };
    if (formula.size() > MaxLength)
        return CompositionError { 0, QStringLiteral("the formula is longer than %1 characters").arg(MaxLength) };

    QStringList order; // symbols in order of first appearance
    QHash<QString, qsizetype> firstIndex;
    // The bottom entry stands for the whole formula and is never popped, so last() always has a
    // group to return.
    QList<Group> stack { Group {} };

    // Reads a count at i, if there is one: 1 when none is written.
    const auto readCount = [&](qsizetype& i, double& count) -> std::optional<CompositionError> {
        count = 1.0;
        if (i >= end || !isAsciiDigit(formula.at(i)))
            return std::nullopt;
        const qsizetype start = i;
        qint64 value = 0;
        while (i < end && isAsciiDigit(formula.at(i))) {
            value = value * 10 + (formula.at(i).unicode() - '0');
            // Tested after each digit, so value never exceeds 10 × MaxCount + 9 and a long run of
            // digits cannot overflow it.
            if (value > MaxCount)
                return fail(start, QStringLiteral("count larger than %1").arg(MaxCount));
            ++i;
        }
        if (value == 0)
            return fail(start, QStringLiteral("a count of 0"));
        // "0" and "00" have already failed as a count of 0; this catches forms such as "02".
        if (formula.at(start) == QLatin1Char('0'))
            return fail(start, QStringLiteral("a count starting with 0: \"%1\"").arg(formula.mid(start, i - start)));
        count = double(value);
        return std::nullopt;
    };

    qsizetype i = begin;
    while (i < end) {
        const QChar c = formula.at(i);
        if (isAsciiUpper(c)) {
            const qsizetype start = i;
            QString symbol(c);
            ++i;
            // A lower-case letter always joins the capital before it: "Co" is one symbol, "CO" is
            // two. There is no second try with the capital alone when the pair is unknown.
            if (i < end && isAsciiLower(formula.at(i))) {
                symbol += formula.at(i);
                ++i;
            }
            if (!weights.contains(symbol))
                return fail(start, QStringLiteral("unknown element symbol \"%1\"").arg(symbol));
            double count = 1.0;
            if (auto error = readCount(i, count))
                return *error;
            Group& group = stack.last();
            // operator[] starts a new symbol at 0, so repeated symbols add up: "CH3CH3" gives C 2
            // and H 6.
            group.counts[symbol] += count;
            group.empty = false;
            if (!firstIndex.contains(symbol)) {
                firstIndex.insert(symbol, start);
                order.append(symbol);
            }
        } else if (c == QLatin1Char('(')) {
            // The stack also holds the whole formula, so 64 open parentheses make its size 65, and
            // the 65th "(" fails.
            if (stack.size() > MaxDepth)
                return fail(i, QStringLiteral("parentheses nested deeper than %1").arg(MaxDepth));
            Group group;
            group.openedAt = i;
            stack.append(group);
            ++i;
        } else if (c == QLatin1Char(')')) {
            if (stack.size() == 1)
                return fail(i, QStringLiteral("\")\" closes no parenthesis"));
            if (stack.last().empty)
                return fail(stack.last().openedAt, QStringLiteral("empty parentheses"));
            ++i;
            double count = 1.0;
            if (auto error = readCount(i, count))
                return *error;
            // The group must be taken off before last() is called, which then gives the enclosing
            // one. In "Ca10(PO4)6(OH)2", O gets 4 × 6 = 24 from the first group and 1 × 2 = 2 from
            // the second, 26 in all.
            const Group inner = stack.takeLast();
            Group& outer = stack.last();
            for (auto it = inner.counts.constBegin(); it != inner.counts.constEnd(); ++it)
                outer.counts[it.key()] += it.value() * count;
            outer.empty = false;
        } else if (isAsciiDigit(c)) {
            return fail(i, QStringLiteral("a count with no element or group before it"));
        } else if (isAsciiLower(c)) {
            return fail(i, QStringLiteral("\"%1\": element symbols start with a capital letter").arg(c));
        } else {
            // Takes both halves of a surrogate pair, so that the message quotes the whole
            // character.
            const qsizetype length = c.isHighSurrogate() && i + 1 < end && formula.at(i + 1).isLowSurrogate() ? 2 : 1;
            return fail(i, QStringLiteral("stray character \"%1\"").arg(quotedForMessage(formula.mid(i, length), 1)));
        }
    }
    // With several groups open, the innermost one is reported.
    if (stack.size() > 1)
        return fail(stack.last().openedAt, QStringLiteral("\"(\" is not closed"));

    Composition composition;
    const Group& whole = stack.first();
    double total = 0;
    for (const QString& symbol : order) {
        // Each symbol passed contains() when it was read, so weight() has a value to dereference.
        // Counts multiply through nested groups: 1000000 at each of 64 levels would be 1e384,
        // beyond a double's range.
        const double count = whole.counts.value(symbol);
        // The count itself, its mass or the formula's mass beyond the range of numbers.
        total += count * *weights.weight(symbol);
        if (!std::isfinite(count) || !std::isfinite(total))
            return fail(firstIndex.value(symbol), QStringLiteral("the count of %1 is too large").arg(symbol));
        composition.entries.append(CompositionEntry {
            symbol, count * *weights.weight(symbol), characterPosition(formula, firstIndex.value(symbol)) });
    }
    return composition;
}
