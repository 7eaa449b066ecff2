// Reading the plotted curves at any energy: the values of every curve at the
// pointer's energy (the readout beside the pointer and the chart's accessible
// description), at typed energies (the values window's table and its copied
// text), and ratios of every curve to a reference at an energy. Values are
// interpolated in log(E)–log(k) between tabulated points and never
// extrapolated (interpolation.h).
#pragma once

#include "interpolation.h"
#include "viewstate.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <variant>

// Per plotted curve, the stated relative sd (σ/k) at each of its tabulated
// points; empty for a curve without one (a table of the source).
using CurveSds = QVector<QVector<double>>;

// The plotted curves, each checked once, then asked for values many times.
class CurveSet {
public:
    CurveSet() = default;
    // `sds`, when given, holds one entry per curve (tablesd.h finds them).
    explicit CurveSet(const QVector<PlottedCurve>& curves, const CurveSds& sds = {});
    // The same, taking over what `earlier` (a set of the same curves before
    // a change) checked of the curves that are still the same: a plot then
    // checks only the curve it adds.
    CurveSet(const QVector<PlottedCurve>& curves, const CurveSds& sds, const CurveSet& earlier);

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString& name(int curve) const { return m_entries[curve].name; }
    qint16 colorIndex(int curve) const { return m_entries[curve].colorIndex; }
    // The curve's kerma factor at an energy in MeV, or why there is none (a
    // table that breaks a rule has no value anywhere).
    KermaValue valueAt(int curve, double energy) const;
    // valueAt(curve) / valueAt(reference), or why there is none; a problem of
    // the reference carries the role Reference.
    KermaValue ratioAt(int curve, int reference, double energy) const;
    // Whether the curve has a stated sd, and its relative sd at an energy
    // (nothing outside its range or without one).
    bool hasSd(int curve) const { return !m_entries[curve].relativeSd.isEmpty(); }
    bool anySd() const;
    std::optional<double> relativeSdAt(int curve, double energy) const;
    // The relative sd of valueAt(curve) / valueAt(reference), the two taken
    // as independent (statedsd.h); nothing when neither has a stated sd.
    std::optional<double> ratioRelativeSdAt(int curve, int reference, double energy) const;
    // The curves that differ from every earlier one in name or table, in plot
    // order: a table plotted again in another colour reads the same.
    const QVector<int>& distinct() const { return m_distinct; }

private:
    // One plotted curve, kept small: the set holds one for every plot.
    struct Entry {
        QString name;
        // The checked curve, or the first rule its table breaks.
        std::variant<KermaCurve, InterpolationError> made;
        QVector<double> energies; // the table's, for the sd between points
        QVector<double> relativeSd; // per tabulated point; empty without a stated sd
        qint16 colorIndex = 0;
    };
    QVector<Entry> m_entries;
    QVector<int> m_distinct;
};

namespace CurveReadout {

// 4 significant figures for the screen: a kerma factor "6.616E-15", an
// energy "1.400E+01", a ratio "1.023", "0.9876" or "1.000" (from 0.001 to
// below 10000, else "1.234E+05" or "0.000E+00"); "." whatever the locale.
QString kermaText(double value);
QString energyText(double mev);
QString ratioText(double ratio);
// Shown where a curve has no value.
extern const QString NoValue; // "—"

// One line of the pointer readout: the curve it belongs to (-1 for the
// energy line), its text, and whether the curve has a value there.
struct Line {
    int curve = -1;
    QString text;
    bool hasValue = true;
};

// The energy line ("1.402E+01 MeV"), then per curve "name  6.616E-15 Gy m²"
// or "name  —"; a curve with a stated sd adds it ("…  Gy m²  ± 0.15 %").
QVector<Line> valueLines(const CurveSet& curves, double energy);
// The same for the listed curves only, in the order given.
QVector<Line> valueLines(const CurveSet& curves, double energy, const QVector<int>& which);
// The energy line, then per curve other than the reference
// "name / reference  1.023" or "… —", with the ratio's sd ("1.023  ± 0.21 %")
// when either has a stated one.
QVector<Line> ratioLines(const CurveSet& curves, int reference, double energy);
// The same for the curves `which` only, in that order (the reference among
// them is left out), so that the cost follows the lines shown.
QVector<Line> ratioLines(const CurveSet& curves, int reference, double energy, const QVector<int>& which);
// The lines as one plain text, one line each (the accessible description).
QString plainText(const QVector<Line>& lines);

// The values at typed energies: one row per energy, one column per curve.
struct ValueTable {
    QVector<double> energies;
    QStringList names;
    QVector<QVector<KermaValue>> cells; // [row][column]
    QVector<bool> hasSd; // per column: the curve has a stated sd
    QVector<QVector<std::optional<double>>> relativeSds; // [row][column], where there is a value and an sd
};
ValueTable valueTable(const CurveSet& curves, const QVector<double>& energies);
// Tab-separated, every line ending "\n": the header "Energy (MeV)" and the
// curve names (tabs and line ends made blanks), then per row the energy and
// the values in full precision (shortest text that reads back the same
// double, "." as the decimal point); a cell without a value is empty. When
// any curve has a stated sd, each value column is followed by "name 1 sd"
// (Gy m², full precision), empty for a curve without one.
QString tableText(const ValueTable& table);

// Header text of a column: a name with tabs and line ends made blanks.
QString columnName(const QString& name);

}
