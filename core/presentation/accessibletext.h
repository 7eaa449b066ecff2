// What a screen reader says for the chart: what it shows, its curves with
// their colours, and the crosshair's point. Each part is one function, so that
// the window can put together the parts it has (a pointer readout adds its own).
#pragma once

#include "viewstate.h"

#include <QString>
#include <QStringList>

namespace AccessibleText {

// "red", "blue", "dark green", "black"; "" for another index.
QString colorName(qint16 colorIndex);
// What the empty chart shows: its axes and their ranges.
QString chartContents();
// The curves on the chart with their colours, "" when there are none.
QString curvesPart(const ViewState& state);
// The crosshair's point, slot 1 to 117 of the tables, e.g.
// "2.50E+00 MeV, 3.33E-15 Gy m²"; "" when the slot holds no pair.
QString crosshairPart(const ViewState& state, int slot);
// The parts that are not empty, in order, as one description.
QString chartDescription(const QStringList& parts);

}
