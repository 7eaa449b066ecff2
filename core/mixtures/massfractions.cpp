/*
 * Reads a list such as "H 0.112, O 0.888" into a Composition in one pass from left to right. Each
 * round of the loop skips separators, takes a symbol, then a blank or colon, then a number, and
 * appends one entry; the first fault ends the parse with its position in the text. Only when the
 * whole text is read are the fractions summed and compared with 1. Faults of the list as a whole
 * carry position 0.
 */
#include "massfractions.h"

#include "printfnumber.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Blanks and line ends separate entries just as commas do, so "H 0.112 O 0.888" needs no comma.
bool isEntrySeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(' ') || c == QLatin1Char('\t')
        || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
// ASCII letters only: a look-alike from another script ends the symbol and is then reported, not
// silently taken as part of it.
bool isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString printed(const char* format, double value) { return QString::fromLatin1(formatC(format, value)); }

// The end of a decimal number starting at i (optional sign, digits with an
// optional fraction, optional exponent), or i when there is none.
qsizetype numberEnd(const QString& text, qsizetype i, qsizetype end)
{
    qsizetype j = i;
    if (j < end && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
        ++j;
    qsizetype digits = 0;
    while (j < end && isDigit(text.at(j)))
        ++j, ++digits;
    if (j < end && text.at(j) == QLatin1Char('.')) {
        ++j;
        while (j < end && isDigit(text.at(j)))
            ++j, ++digits;
    }
    if (digits == 0)
        return i;
    // An exponent is taken only if digits follow: in "1e5" the end is after the 5, in "1e+" after
    // the 1. The "e" left over then makes the caller refuse the number.
    if (j < end && (text.at(j) == QLatin1Char('e') || text.at(j) == QLatin1Char('E'))) {
        qsizetype k = j + 1;
        if (k < end && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        if (k < end && isDigit(text.at(k))) {
            while (k < end && isDigit(text.at(k)))
                ++k;
            j = k;
        }
    }
    return j;
}

}

std::variant<Composition, CompositionError> parseMassFractions(const QString& text, const AtomicWeights& weights)
{
    using namespace MassFractionLimits;
    // Takes an index into text; characterPosition turns it into the position that is reported.
    const auto fail = [&](qsizetype index, const QString& what) {
        return CompositionError { characterPosition(text, index), what };
    };
    if (text.size() > MaxLength)
        return CompositionError { 0, QStringLiteral("the list is longer than %1 characters").arg(MaxLength) };

    Composition composition;
    // Where each accepted symbol starts, to refuse a second one and name the place of the first.
    QHash<QString, qsizetype> seenAt;
    const qsizetype end = text.size();
    qsizetype i = 0;
    qsizetype lastComma = -1; // a comma since the last entry, for "H 0.5,,O 0.5"
    while (true) {
        // Any number of blanks and line ends may stand between entries, but at most one comma or
        // semicolon. Blanks do not clear lastComma, so "H 0.5, , O 0.5" is refused as well. One
        // comma before the first entry or after the last is accepted.
        while (i < end && isEntrySeparator(text.at(i))) {
            const bool comma = text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char(';');
            if (comma && lastComma >= 0)
                return fail(i, QStringLiteral("an empty entry between two separators"));
            if (comma)
                lastComma = i;
            ++i;
        }
        // Past this point text.at(i) is valid, which the checks on an empty symbol rely on.
        if (i >= end)
            break;

        // The element symbol.
        const qsizetype symbolStart = i;
        while (i < end && isLetter(text.at(i)))
            ++i;
        const QString symbol = text.mid(symbolStart, i - symbolStart);
        if (symbol.isEmpty()) {
            if (isDigit(text.at(i)) || text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char('-')) {
                // Recognises a decimal comma: in "H 0,5" the 0 is taken as the fraction of H and
                // the comma as a separator, so the 5 at index 4 arrives here with "," before it
                // and a digit before that.
                const bool decimalComma = i >= 2 && text.at(i - 1) == QLatin1Char(',') && isDigit(text.at(i - 2));
                return fail(i,
                    decimalComma ? QStringLiteral(
                        "a number with no element symbol before it (write decimals with \".\", not \",\")")
                                 : QStringLiteral("a number with no element symbol before it"));
            }
            // A character made of a surrogate pair is quoted whole, since half of it would not be
            // valid text.
            const qsizetype length
                = text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            return fail(i, QStringLiteral("stray character \"%1\"").arg(quotedForMessage(text.mid(i, length), 1)));
        }
        if (!weights.contains(symbol)) {
            // Symbols are matched with their case, so "CA" is refused, with "Ca" suggested if
            // weights has it. The case is not corrected silently, and words longer than two
            // letters get no suggestion.
            const QString capitalised = symbol.left(1).toUpper() + symbol.mid(1).toLower();
            if (symbol.size() <= 2 && weights.contains(capitalised))
                return fail(symbolStart,
                    QStringLiteral("unknown element symbol \"%1\" (did you mean \"%2\"?)")
                        .arg(quotedForMessage(symbol), capitalised));
            return fail(symbolStart, QStringLiteral("unknown element symbol \"%1\"").arg(quotedForMessage(symbol)));
        }
        if (seenAt.contains(symbol))
            return fail(symbolStart,
                QStringLiteral("%1 is listed twice (first at position %2)")
                    .arg(symbol)
                    .arg(characterPosition(text, seenAt.value(symbol))));

        // Blanks or a colon, then the number.
        const qsizetype separatorStart = i;
        while (i < end && isBlank(text.at(i)))
            ++i;
        if (i < end && text.at(i) == QLatin1Char(':')) {
            ++i;
            while (i < end && isBlank(text.at(i)))
                ++i;
        }
        // Tested before the missing blank, because for "H," both conditions hold and the missing
        // fraction is the real fault.
        if (i >= end || text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')
            || text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char(';'))
            return fail(i, QStringLiteral("%1 has no fraction").arg(symbol));
        // Nothing was skipped after the symbol, as in "H0.5".
        if (i == separatorStart)
            return fail(i, QStringLiteral("%1 and its fraction need a blank or a colon between them").arg(symbol));
        const qsizetype numberStart = i;
        const qsizetype numberStop = numberEnd(text, i, end);
        if (numberStop == numberStart)
            return fail(i, QStringLiteral("the fraction of %1 is not a number").arg(symbol));
        // The number has to end at a separator or at the end of the text. In "H 0.5O 0.5" it stops
        // at the "O", and the message quotes "0.5O", one character beyond the number.
        if (numberStop < end && !isEntrySeparator(text.at(numberStop)))
            return fail(numberStop,
                QStringLiteral("the fraction of %1 is not a number: \"%2\"")
                    .arg(symbol, quotedForMessage(text.mid(numberStart, numberStop - numberStart + 1))));
        if (numberStop - numberStart > MaxNumberLength)
            return fail(numberStart,
                QStringLiteral("the fraction of %1 is longer than %2 characters").arg(symbol).arg(MaxNumberLength));
        const std::string digits = text.mid(numberStart, numberStop - numberStart).toStdString();
        // std::from_chars accepts "-" but not "+". The string is not empty here, as numberEnd
        // found at least one digit.
        const char* first = digits.c_str() + (digits.front() == '+' ? 1 : 0);
        double value = 0.0;
        const auto result = std::from_chars(first, digits.c_str() + digits.size(), value);
        // Asked before the general failure below, so that a well-formed number such as 1e999 is
        // called out of range and not "not a number".
        if (result.ec == std::errc::result_out_of_range || !std::isfinite(value))
            return fail(numberStart,
                QStringLiteral("the fraction of %1 is out of range: %2").arg(symbol, QString::fromStdString(digits)));
        if (result.ec != std::errc() || result.ptr != digits.c_str() + digits.size())
            return fail(numberStart, QStringLiteral("the fraction of %1 is not a number").arg(symbol));
        // Zero is allowed, and "-0" passes too because it compares equal to zero.
        if (value < 0.0)
            return fail(numberStart,
                QStringLiteral("the fraction of %1 is negative: %2").arg(symbol, QString::fromStdString(digits)));
        i = numberStop;

        seenAt.insert(symbol, symbolStart);
        composition.entries.append(CompositionEntry { symbol, value, characterPosition(text, symbolStart) });
        // The entry is complete, so the next comma is again the first one.
        lastComma = -1;
    }

    if (composition.entries.isEmpty())
        return CompositionError { 0, QStringLiteral("the list of mass fractions is empty") };
    // The fractions are only checked, not rescaled: the entries keep the values as written, and
    // their sum may differ from 1 within the tolerance. A sum that overflowed to infinity fails
    // the comparison too.
    const double sum = composition.totalWeight();
    // With room for binary rounding: 0.5 + 0.495 is a little below 0.995.
    if (!(std::fabs(sum - 1.0) <= SumTolerance + SumRounding)) {
        QString what = QStringLiteral("the fractions sum to %1, not 1 (within %2)")
                           .arg(printed("%.6g", sum), printed("%g", SumTolerance));
        // The same tolerance scaled to 100: "H 11.2, O 88.8" sums to 100 and gets the hint, but is
        // still refused.
        if (std::fabs(sum - 100.0) <= 100.0 * SumTolerance)
            what += QStringLiteral("; they look like percentages: write 0.101, not 10.1");
        return CompositionError { 0, what };
    }
    return composition;
}
