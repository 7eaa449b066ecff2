// Line styles that tell curves apart where colour does not (a grey print):
// style 0 is solid, then dashed, dotted, dash-dotted, long-dashed and
// dash-dot-dotted, repeating. The colours and styles a figure made from a
// shell gives its curves when none are named.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace LineStyles {

constexpr int Solid = 0;
// The patterns after solid; style n > 0 draws pattern (n - 1) mod PatternCount.
constexpr int PatternCount = 5;

// Dash, gap, dash, gap ... in pen widths, as a pen takes it; empty for solid
// (and for a negative style).
QVector<qreal> dashPattern(int style);

// The style of the curve plotted index-th (0: the first) on the viewer's
// chart: solid when distinguishing is off, else solid for the first and a
// pattern for each after it.
int viewerStyle(int index, bool distinguish);

// The palette index of the index-th curve of a figure when no colour is
// given: red, blue, dark green, black, then again.
qint16 defaultColourIndex(int index);

// The names a colour is given by on the command line, in the order of the
// colour options: red, blue, darkgreen, black.
QStringList colourNames();
std::optional<qint16> colourIndexByName(const QString& name);

// Styles of a figure's curves from their palette indices: with `eachStyled`
// every curve after the first takes the next pattern; otherwise a curve is
// solid unless an earlier one has its colour, and then takes the next pattern
// after that curve's.
QVector<int> figureStyles(const QVector<qint16>& colourIndices, bool eachStyled);

}
