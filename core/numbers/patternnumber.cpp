/*
 * Writes a double under a numeric pattern by working on its decimal digits as text, which keeps
 * binary rounding out of the result. FormatNumber splits the pattern, takes the digits of the
 * magnitude, has either scientific or fixed lay them out, and adds the sign last. Both writers
 * round their own copy of the Decimal first and then pick digits by place value, so the layout
 * must use the exponent as it stands after rounding.
 */
#include "patternnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

struct Pattern {
    QString prefix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasPoint = false;
    bool scientific = false;
    char exponentLetter = 'E';
    bool exponentSignAlways = true;
    int minExponentDigits = 0;
    QString suffix;
};

bool isDigitPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

Pattern parsePattern(const QString& text)
{
    Pattern p;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A pattern without "0", "#" or "." is all prefix; the number then follows it as a rounded
    // integer.
    while (i < n && !isDigitPlaceholder(text[i]) && text[i] != u'.')
        ++i;
    p.prefix = text.left(i);
    for (; i < n && isDigitPlaceholder(text[i]); ++i) {
        if (text[i] == u'0')
            ++p.minIntegerDigits;
    }
    if (i < n && text[i] == u'.') {
        p.hasPoint = true;
        for (++i; i < n && isDigitPlaceholder(text[i]); ++i) {
            ++p.maxDecimals;
            // The last "0" decides, not the number of zeros: "0.000####" gives 3 and 7, while
            // "0.0#0" gives 3 and 3.
            if (text[i] == u'0')
                p.minDecimals = p.maxDecimals;
        }
    }
    // An "E" without a sign after it is not an exponent and becomes part of the suffix.
    if (i + 1 < n && (text[i] == u'E' || text[i] == u'e') && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
        p.scientific = true;
        p.exponentLetter = char(text[i].unicode());
        p.exponentSignAlways = text[i + 1] == u'+';
        for (i += 2; i < n && text[i] == u'0'; ++i)
            ++p.minExponentDigits;
    }
    p.suffix = text.mid(i);
    return p;
}

// A non-negative decimal d0.d1d2... x 10^exponent; zero is the digits "0" with exponent 0.
struct Decimal {
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
    // The digit whose place value is 10^place.
    char digitAt(long place) const
    {
        const long index = long(exponent) - place;
        return index >= 0 && index < long(digits.size()) ? digits[size_t(index)] : '0';
    }
};

// The shortest digits that read back as the same double (what std::to_chars gives).
Decimal shortestDigits(double magnitude)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    Decimal d;
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    if (p < result.ptr) { // "e+XX" or "e-XX"
        // The sign is read by hand because std::from_chars does not accept a leading '+'.
        const bool negative = p[1] == '-';
        int exponent = 0;
        std::from_chars(p + 2, result.ptr, exponent);
        d.exponent = negative ? -exponent : exponent;
    }
    if (d.isZero())
        d = Decimal { "0", 0 };
    return d;
}

// Rounds half away from zero so that no digit below the place 10^lowestPlace is left.
void roundToPlace(Decimal& d, long lowestPlace)
{
    // The number of leading digits that stay. For 2.675 and place -2 it is 0 + 2 + 1 = 3; the next
    // digit is '5', so "267" becomes "268".
    const long keep = long(d.exponent) - lowestPlace + 1;
    if (keep >= long(d.digits.size()))
        return;
    // The value is below a tenth of the last place kept, so it cannot round up: 0.06 to whole
    // numbers gives 0. At exactly 0 the first digit still decides, and 0.6 becomes 1.
    if (keep < 0) {
        d = Decimal { "0", 0 };
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (!up) {
        if (d.isZero())
            d = Decimal { "0", 0 };
        return;
    }
    size_t i = d.digits.size();
    // Carries through trailing nines. 9.996 to two decimals keeps "999", which turns to "000"; the
    // '1' put in front and the raised exponent make it 10.00.
    while (i > 0 && d.digits[i - 1] == '9') {
        d.digits[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    } else {
        ++d.digits[i - 1];
    }
}

// The decimals at places -1 .. -maxDecimals below `unitPlace`, trailing zeros past minDecimals dropped.
std::string decimals(const Decimal& d, long unitPlace, const Pattern& p)
{
    std::string out;
    for (int k = 1; k <= p.maxDecimals; ++k)
        out += d.digitAt(unitPlace - k);
    // For 1.25 under "0.000####" the digits "2500000" shrink to "250" and stop there.
    while (int(out.size()) > p.minDecimals && out.back() == '0')
        out.pop_back();
    return out;
}

std::string scientific(Decimal d, const Pattern& p)
{
    if (!d.isZero())
        roundToPlace(d, long(d.exponent) - p.maxDecimals);
    // Reads the exponent after rounding, so 9.996 under "0.00E+00" comes out as 1.00E+01.
    std::string out(1, d.digitAt(d.exponent));
    const std::string fraction = decimals(d, d.exponent, p);
    if (!fraction.empty())
        out += '.' + fraction;
    out += p.exponentLetter;
    if (d.exponent < 0)
        out += '-';
    else if (p.exponentSignAlways)
        out += '+';
    std::string exponentDigits = std::to_string(std::abs(d.exponent));
    if (int(exponentDigits.size()) < p.minExponentDigits)
        exponentDigits.insert(0, size_t(p.minExponentDigits) - exponentDigits.size(), '0');
    return out + exponentDigits;
}

std::string fixed(Decimal d, const Pattern& p)
{
    if (!d.isZero())
        roundToPlace(d, -long(p.maxDecimals));
    // A value below 1 has no integer digits of its own: 0.5 gives ".50" under "#.00" and "0.50"
    // under "0.00".
    const int integerDigits = std::max(d.isZero() || d.exponent < 0 ? 0 : d.exponent + 1, p.minIntegerDigits);
    std::string out;
    for (int place = integerDigits - 1; place >= 0; --place)
        out += d.digitAt(place);
    const std::string fraction = decimals(d, 0, p);
    if (!fraction.empty())
        out += '.' + fraction;
    // Zero under a pattern such as "#.##" leaves no digit at all, so one is supplied.
    if (out.empty())
        out = "0";
    return out;
}

}

QString FormatNumber(double value, const QString& pattern)
{
    const Pattern p = parsePattern(pattern);
    std::string number;
    // Infinities and NaN bypass the digit code, but the prefix and suffix are still added.
    if (std::isnan(value)) {
        number = "nan";
    } else if (std::isinf(value)) {
        number = value < 0 ? "-inf" : "inf";
    } else {
        const Decimal d = shortestDigits(std::fabs(value));
        number = p.scientific ? scientific(d, p) : fixed(d, p);
        const std::string mantissa = number.substr(0, number.find_first_of("eE"));
        // The sign depends on the digits as written: -0.004 under "0.00" is "0.00", without a
        // minus.
        const bool shownAsZero = mantissa.find_first_of("123456789") == std::string::npos;
        if (value < 0 && !shownAsZero)
            number.insert(0, 1, '-');
    }
    return p.prefix + QString::fromLatin1(number.data(), qsizetype(number.size())) + p.suffix;
}
