/*
 * Finds the table behind a TABLE argument, be it a path or standard input, and the names under
 * which tables and columns are shown. A command must read all its tables through one TableInput,
 * since that object remembers whether standard input was taken.
 */
#include "tableinput.h"

#include "curvereadout.h"

#include <QFileInfo>

namespace CommandLine {

namespace {
    const QString StandardInputArgument = QStringLiteral("-");
}

QString standardInputName() { return QStringLiteral("standard input"); }

TableInput::TableInput(int standardInput)
    : m_standardInput(standardInput)
{
}

std::variant<KermaTable, TableReadError> TableInput::read(const QString& argument)
{
    if (argument != StandardInputArgument)
        return readKermaTable(argument, TableOpening::PipesToo);
    if (m_standardInputTaken)
        return TableReadError { standardInputName(), 0, 0,
            QStringLiteral("is read once per command; \"-\" is given more than once") };
    // Set before the read, so a failed read uses standard input up as well.
    m_standardInputTaken = true;
    return readKermaTable(m_standardInput, standardInputName());
}

QString TableInput::repeatedStandardInput(const QStringList& arguments)
{
    if (arguments.count(StandardInputArgument) < 2)
        return {};
    return QStringLiteral("\"-\" (standard input) can be given once per command; it is given %1 times")
        .arg(arguments.count(StandardInputArgument));
}

QString tableName(const QString& argument, const KermaTable& table)
{
    if (argument == StandardInputArgument)
        return table.title.trimmed().isEmpty() ? standardInputName() : table.title.trimmed();
    const QString name = QFileInfo(argument).fileName();
    // Only a final .csv is cut, in any case: data/water.CSV gives "water", water.txt stays whole.
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? name.left(name.size() - 4) : name;
}

QString headerLine(const QStringList& columns)
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString& column : columns)
        names.append(CurveReadout::columnName(column));
    return names.join(u'\t') + u'\n';
}

}
