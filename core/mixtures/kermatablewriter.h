// Writing a computed kerma table as a `KermaTableFile`: the title line, the
// density, then the 117 pairs "energy,kerma", every line ending CR LF. Also the
// checks of title and density, and the file name a title gives.
#pragma once

#include "mixture.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What is wrong with the title as the first line of a table, or nothing.
// Refused: an empty title, one with a line end or another control character
// (with its position), text that is not valid Unicode, more than 4096 bytes.
std::optional<QString> titleProblem(const QString& title);

// True when the title already marks the table as computed: it holds the word
// "computed" (any case), as in "Water (computed)".
bool titleSaysComputed(const QString& title);

// The title written into the file: trimmed, with " (computed)" appended unless
// it already says so. For a rough table (Mixture::rough) the mark is
// " (computed, rough)": appended, or put in place of a " (computed)" at the
// end; a title that says "computed" elsewhere gets " (rough)". Both marks
// begin with " (computed", which is how a computed table's title is told.
QString computedTitle(const QString& title, bool rough = false);

// What is wrong with the density, or nothing: it must be a positive finite number.
std::optional<QString> densityProblem(double density);

// The file name a title gives, "My plastic (computed)" → "My plastic.csv":
// - the mark " (computed)" or " (computed, rough)" at the end is dropped,
//   blanks at both ends too;
// - characters that Linux or Windows refuse or that are unsafe in a name
//   (/ \ : * ? " < > |, control and invisible format characters) become "_";
// - a leading "." becomes "_" (no hidden file), trailing dots are dropped
//   (Windows drops them), a Windows device name (CON, NUL, COM1 ...) gets "_";
// - letters of every script (Japanese included) are kept as they are.
// Refused, with the reason in `error`: a title with nothing left that names
// anything (empty, only dots, blanks and replaced characters, so "." and ".."
// too), and a name longer than 255 bytes in UTF-8.
std::optional<QString> tableFileName(const QString& title, QString* error);

// The table's bytes: `title` as given (UTF-8) on line 1, the density as C's
// "%.6g" on line 2, then "%.2E,%.3E" for each energy and kerma factor.
QByteArray kermaTableText(const QString& title, double density, const Mixture& mixture);

namespace TableFileNameLimits {
constexpr int MaxNameBytes = 255;
}
