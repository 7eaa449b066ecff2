// Reading a stated 1 sd between a table's points, and the sd of a ratio of
// two tables: one rule for the command line, the readouts and the copied
// tables. Where the sd of a table comes from is the mixtures' (tablesd.h).
#pragma once

#include <QString>
#include <QVector>

#include <optional>

// The relative sd at `energy` between tabulated points: linear in ln E from
// one point's to the next's (what the fold integrates); nothing outside the
// table's range.
std::optional<double> relativeSdAt(const QVector<double>& energies, const QVector<double>& relativeSd, double energy);

// The relative sd of a ratio from those of its two tables, taken as
// independent: sqrt(a² + b²), a table without a stated sd counting 0; nothing
// when neither has one.
std::optional<double> ratioRelativeSd(std::optional<double> table, std::optional<double> reference);

// A relative sd as the screen shows it: "± 0.15 %", two significant digits,
// "." whatever the locale.
QString relativeSdText(double relative);
