// Number text for output that is read back by programs: the shortest text that
// reads back as the same double, with "." as the decimal point whatever the
// locale (e.g. 14 -> "14", 6.615e-15 -> "6.615e-15", 1e-08 -> "1e-08").
#pragma once

#include <QString>

QString shortestNumberText(double value);
