// `fluvane mix`: a kerma table of any composition, from the command line.
//
//   fluvane mix --title TITLE --density D (--formula F | --fractions LIST)
//               --output FILE|DIR|- [--force] [--report]
//
// Writes a `KermaTableFile` computed by the mixture rule from the elemental
// factors compiled into the program. Refusals (a problem with the arguments or
// the composition) print one line naming the problem and where, write nothing,
// and return 2; a failure to write returns 1.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// `arguments` are those after the word "mix". `--output -` writes the file's
// bytes to `out`; messages and the report go to `err`.
int runMixCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// What `fluvane mix --help` prints.
QString mixUsage();

class ElementTable;
// The same with another elemental table and list of undetermined elements
// (the tests' fixtures); `table` null: the one compiled into the program.
int runMixCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, const ElementTable* table,
    const QStringList& undetermined);
