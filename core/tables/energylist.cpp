/*
 * Reads typed text into a list of positive, finite energies, or reports the first problem with its
 * place. parseEnergyList walks the text once, folding full-width characters to ASCII, and cuts it
 * into tokens at separators. shapeOf checks the grammar of a token before std::from_chars converts
 * it, and its findings also decide which error applies. The result is all or nothing: an error
 * empties the list. EnergyListError::message later builds the wording from the recorded kind,
 * place and token.
 */
#include "energylist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Full-width forms as their ASCII characters; the ideographic space and comma as a blank and a comma.
char16_t asciiForm(char16_t c)
{
    // The full-width block mirrors ASCII at a fixed distance: U+FF11 less 0xFEE0 is 0x31, the
    // digit 1.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFEE0);
    if (c == 0x3000)
        return u' ';
    if (c == 0x3001)
        return u',';
    return c;
}

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }

bool isSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u',' || isLineEnd(c); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the grammar found in a token that is written as a number.
struct Shape {
    bool negative = false;
    // Stays false until the whole token has matched, so a default Shape stands for a refused
    // token.
    bool valid = false;
    std::string digits; // the number without its sign, for from_chars
    long long magnitude = 0; // about the decimal exponent of its first non-zero digit, + 1
    bool zeroMantissa = true;
};

// Accepts an optional sign, digits with an optional point, and an optional exponent. "5." and ".5"
// pass; "1e", "." and "inf" do not, nor does anything with characters left over.
Shape shapeOf(const std::string& s)
{
    Shape shape;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        shape.negative = s[i] == '-';
        ++i;
    }
    const size_t start = i;
    long long intDigits = 0, leadingFractionZeros = 0;
    bool seenNonZero = false, anyDigit = false;
    while (i < s.size() && isDigit(s[i])) {
        anyDigit = true;
        if (s[i] != '0')
            seenNonZero = true;
        // Leading zeros are not counted: "0012.5" gives 2.
        if (seenNonZero)
            ++intDigits;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            anyDigit = true;
            if (s[i] != '0' && !seenNonZero) {
                seenNonZero = true;
            } else if (!seenNonZero) {
                ++leadingFractionZeros;
            }
            ++i;
        }
    }
    if (!anyDigit)
        return shape;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !isDigit(s[i]))
            return shape;
        while (i < s.size() && isDigit(s[i])) {
            // Stops growing once it reaches 1000000000, so a very long exponent cannot overflow,
            // yet stays far beyond the range of a double.
            if (exponent < 1000000000)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != s.size())
        return shape;
    shape.valid = true;
    // Starts after the sign, as std::from_chars does not accept a leading plus.
    shape.digits = s.substr(start);
    shape.zeroMantissa = !seenNonZero;
    // "12.5e3" gives 2 + 3 = 5 and "0.005" gives -2. Only the sign is used later, to tell overflow
    // from underflow.
    shape.magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
    return shape;
}

// Quotes a token for a message, cut after 40 characters. Control characters are written as codes,
// a line feed as \x0A, so they cannot disturb the message.
QString shown(const QString& token)
{
    constexpr int MaxShown = 40;
    QString out;
    int count = 0;
    for (const QChar c : token) {
        if (++count > MaxShown) {
            out += u'…';
            break;
        }
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return u'"' + out + u'"';
}

}

QString EnergyListError::message() const
{
    if (kind == Kind::Empty)
        return QStringLiteral("no energy given");
    QString where = QStringLiteral("column %1: ").arg(column);
    if (multiLine)
        where = QStringLiteral("line %1, ").arg(line) + where;
    switch (kind) {
    case Kind::Empty:
        break;
    case Kind::NotANumber:
        return where + shown(token) + QStringLiteral(" is not a number");
    case Kind::NotPositive:
        return where + shown(token) + QStringLiteral(" is not greater than 0");
    case Kind::TooSmall:
        return where + shown(token) + QStringLiteral(" is too small (it reads as 0)");
    case Kind::TooLarge:
        return where + shown(token) + QStringLiteral(" is too large");
    case Kind::AmbiguousComma:
        // Empty when joining the two halves with a point gives no number, so only the list form
        // can be suggested.
        if (decimalReading.isEmpty())
            return where + shown(token) + QStringLiteral(" is ambiguous: write ") + shown(listReading)
                + QStringLiteral(" for two energies");
        return where + shown(token) + QStringLiteral(" is ambiguous: write ") + shown(decimalReading)
            + QStringLiteral(" or ") + shown(listReading);
    }
    return where;
}

EnergyList parseEnergyList(const QString& text, DigitComma digitComma)
{
    EnergyList out;
    // Found before parsing, because an error on the first line must already know whether more
    // lines follow.
    bool multiLine = false;
    for (const QChar c : text)
        multiLine = multiLine || isLineEnd(c.unicode());

    int line = 1, column = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Call it with `i` at the end of the faulty token: the length and the token text are taken
    // from start to i. The line is still right then, as a token holds no line end.
    auto fail = [&](EnergyListError::Kind kind, qsizetype start, int startColumn) {
        EnergyListError e;
        e.kind = kind;
        e.line = line;
        e.column = startColumn;
        e.offset = start;
        e.length = i - start;
        e.token = text.mid(start, i - start);
        e.multiLine = multiLine;
        out.energies.clear();
        out.error = e;
        return out;
    };
    // -1 means that no number has been read yet, so a comma at the very start is a plain
    // separator.
    qsizetype lastStart = -1; // where the number just read began
    int lastColumn = 0;
    const auto digitAt = [&text, n](qsizetype at) {
        // Capped at 0x7F before the cast: U+0131 cut to one byte would be 0x31 and pass for the
        // digit 1.
        return at >= 0 && at < n && isDigit(char(std::min<char16_t>(asciiForm(text[at].unicode()), 0x7F)));
    };
    while (i < n) {
        const char16_t c = asciiForm(text[i].unicode());
        // A comma typed as "," or its full-width form ("、" is never a decimal mark).
        const bool typedComma = text[i] == u',' || text[i] == QChar(0xFF0C);
        // Only a comma with a digit directly on both sides is ambiguous: "1,5" is refused, while
        // "1, 5" is two energies.
        if (digitComma == DigitComma::Refused && typedComma && lastStart >= 0 && digitAt(i - 1) && digitAt(i + 1)) {
            // Stops at the next separator, so in "1,234,5" the report covers "1,234".
            qsizetype end = i + 1;
            while (end < n && !isSeparator(asciiForm(text[end].unicode())))
                ++end;
            // The readings in ASCII forms, as they would be typed.
            const auto ascii = [&text](qsizetype from, qsizetype to) {
                QString out;
                for (qsizetype k = from; k < to; ++k)
                    out += QChar(asciiForm(text[k].unicode()));
                return out;
            };
            const QString before = ascii(lastStart, i);
            const QString after = ascii(i + 1, end);
            const QString decimal = before + u'.' + after;
            // Moved first, so that the reported token spans both halves and the comma.
            i = end;
            EnergyList failed = fail(EnergyListError::Kind::AmbiguousComma, lastStart, lastColumn);
            failed.error->listReading = before + QStringLiteral(", ") + after;
            // "14,1" can be read as "14.1" or "14, 1". "1.5,2" would join to "1.5.2", which is no
            // number, so it gets the list reading alone.
            if (shapeOf(decimal.toStdString()).valid && !before.contains(u'.') && !after.contains(u'.'))
                failed.error->decimalReading = decimal;
            return failed;
        }
        if (isSeparator(c)) {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i; // CR LF is one line end
            if (isLineEnd(c)) {
                ++line;
                column = 1;
            } else {
                // A tab counts as one column, like a blank or comma.
                ++column;
            }
            ++i;
            continue;
        }
        const qsizetype start = i;
        const int startColumn = column;
        lastStart = start;
        lastColumn = startColumn;
        std::string ascii;
        bool onlyAscii = true;
        for (; i < n; ++i) {
            const char16_t t = asciiForm(text[i].unicode());
            if (isSeparator(t))
                break;
            if (!QChar::isLowSurrogate(t))
                ++column; // a surrogate pair is one character
            // Characters outside ASCII are left out of `ascii`, so the flag must block the parse:
            // "1é5" would otherwise read as 15.
            if (t >= 0x80)
                onlyAscii = false;
            else
                ascii += char(t);
        }
        const Shape shape = onlyAscii ? shapeOf(ascii) : Shape {};
        if (!shape.valid)
            return fail(EnergyListError::Kind::NotANumber, start, startColumn);
        // Must come before the conversion: the digits carry no sign, so "-5" would be read as 5.
        // Zeros such as "0e5" are refused here too.
        if (shape.negative || shape.zeroMantissa)
            return fail(EnergyListError::Kind::NotPositive, start, startColumn);
        double value = 0;
        const char* first = shape.digits.data();
        const char* last = first + shape.digits.size();
        const auto result = std::from_chars(first, last, value);
        // from_chars reports overflow and underflow with the same code. "1e400" has magnitude 401
        // and is too large; "1e-400" has -399 and is too small.
        if (result.ec == std::errc::result_out_of_range)
            return fail(shape.magnitude > 0 ? EnergyListError::Kind::TooLarge : EnergyListError::Kind::TooSmall, start,
                startColumn);
        if (result.ec != std::errc() || result.ptr != last)
            return fail(EnergyListError::Kind::NotANumber, start, startColumn);
        if (!std::isfinite(value))
            return fail(EnergyListError::Kind::TooLarge, start, startColumn);
        // Catches a non-zero number that was converted to 0 without a range error.
        if (!(value > 0))
            return fail(EnergyListError::Kind::TooSmall, start, startColumn);
        out.energies.append(value);
    }
    // Text that is blank or holds only separators ends here, so a list without an error has at
    // least one energy.
    if (out.energies.isEmpty()) {
        out.error = EnergyListError {};
        out.error->multiLine = multiLine;
    }
    return out;
}
