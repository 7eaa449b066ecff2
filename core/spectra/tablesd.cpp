/*
 * Answers each request with no sd, whatever the table holds.
 */
#include "tablesd.h"

std::optional<TableSd> computedTableSd(const QString&, const QVector<double>&, const QVector<double>&, QString*)
{
    return std::nullopt;
}
