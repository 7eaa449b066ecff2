// Number formatting for display: a double written under a numeric pattern of
// the kind "  0.00E+00" or "0.000####", with "." as the decimal point whatever
// the locale. Rounding is half away from zero on the shortest decimal digits
// that read back as the same double, so a value read from "2.675" rounds as
// the digits 2.675 and not as the binary value below them.
#pragma once

#include <QString>

// The three patterns of the viewer.
namespace NumberPatterns {
inline const QString Energy = QStringLiteral("  0.00E+00"); // energies in the data list
inline const QString Kerma = QStringLiteral("   0.00E+00"); // kerma factors in the data list
inline const QString Density = QStringLiteral("0.000####"); // the density preview
}

// Pattern elements, in this order:
// - leading blanks (and any other text before the digits): copied unchanged;
// - "0" and "#" before ".": the integer part, with at least as many digits as
//   there are "0"s (one digit in scientific notation);
// - ".", then "0"s: decimal places always shown, then "#"s: decimal places
//   shown only when they are not trailing zeros;
// - "E+00" (or "E-00", sign only when negative; "e" writes a lower-case e):
//   scientific notation, mantissa 1 to below 10 (zero: mantissa 0, exponent 0),
//   exponent with at least as many digits as there are "0"s, more when needed;
// - any text after that: copied unchanged.
// A negative value gets "-" right before its first digit; a value that rounds
// to zero is written without it. Infinities and NaN are written "inf", "-inf"
// and "nan" in place of the number.
QString FormatNumber(double value, const QString& pattern);
