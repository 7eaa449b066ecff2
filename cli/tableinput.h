// Tables named on the command line, and the header line of printed columns,
// shared by the subcommands that read tables.
//
// A TABLE argument is a path, or "-" for standard input, which a command reads
// once: a second "-" is refused, since the first read took the input whole.
// A path may name a pipe as well as a file (`fluvane value <(fluvane mix ...)`
// passes /dev/fd/N), read up to the same size bound as a file.
#pragma once

#include "kermatablefile.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace CommandLine {

// What standard input is called in messages and as a curve's name.
QString standardInputName();

class TableInput {
public:
    // Standard input's descriptor (the tests give another).
    explicit TableInput(int standardInput = 0);

    // The table `argument` names; the error says why there is none, naming
    // the argument (or standard input) and where in it.
    std::variant<KermaTable, TableReadError> read(const QString& argument);

    // Whether `arguments` name "-" more than once: the message to refuse them
    // with before anything is read, or "" when they do not.
    static QString repeatedStandardInput(const QStringList& arguments);

private:
    int m_standardInput;
    bool m_standardInputTaken = false;
};

// The name of the curve a TABLE argument gives: the file's name without
// ".csv", as the viewer names its curves; the table's title for standard input.
QString tableName(const QString& argument, const KermaTable& table);

// The header line of --header: the column names, tab-separated, with tabs and
// line ends in them made blanks; ends with a line end.
QString headerLine(const QStringList& columns);

}
