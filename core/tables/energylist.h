// Typed lists of energies in MeV, as a user writes them in a window or on the
// command line: "14", "1.4E+1", "14.0", ".5", "5.", "+2e-3", separated by
// blanks, tabs, commas or line ends, in any mix and number.
//
// A number is an optional "+", digits with an optional "." and fraction (at
// least one digit in all), and an optional exponent "E" or "e" with an
// optional sign and digits. "." is the decimal point whatever the locale; a
// comma always separates two numbers. Full-width digits, signs, points,
// letters and commas (as a Japanese input method types them) count as their
// ASCII forms; the ideographic space and "、" separate like a blank and a comma.
// Each number must be finite and greater than 0.
//
// The whole text is refused at its first bad token, with the token's place.
#pragma once

#include <QString>
#include <QVector>

#include <optional>

struct EnergyListError {
    enum class Kind {
        Empty, // no number at all (only separators, or nothing)
        NotANumber, // the token is not written as a number
        NotPositive, // a number that is 0 or negative
        TooSmall, // a positive number so small that it reads as 0
        TooLarge, // a number beyond the largest double
        AmbiguousComma, // "1,5": a comma between two digits, refused when asked (see parseEnergyList)
    };
    Kind kind = Kind::Empty;
    int line = 0; // 1-based line of the token; 0 for Empty
    int column = 0; // 1-based character (code point) column of the token's start in its line
    qsizetype offset = 0; // the token's place in the text, in UTF-16 units (for selecting it in an editor)
    qsizetype length = 0;
    QString token; // the token as typed
    // For AmbiguousComma: the two readings, e.g. "1.5" (empty when that is no
    // number) and "1, 5".
    QString decimalReading, listReading;

    // One line, e.g. `column 4: "1O" is not a number`; with "line 2, " before
    // the column when the text has more than one line. Control characters of
    // the token are escaped, and a long token is cut.
    QString message() const;
    bool multiLine = false; // whether message() names the line
};

struct EnergyList {
    QVector<double> energies; // in the order typed; empty when error is set
    std::optional<EnergyListError> error;
    bool ok() const { return !error; }
};

// How a comma between two digits with no blank ("1,5") reads: as a
// separator, as the windows have always read it; or refused as ambiguous,
// naming both readings, where a decimal comma would otherwise give a wrong
// value without a word (the command line). "1, 5" and "1 5" are two energies
// either way.
enum class DigitComma { Separates, Refused };

EnergyList parseEnergyList(const QString& text, DigitComma digitComma = DigitComma::Separates);
