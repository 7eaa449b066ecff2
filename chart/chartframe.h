// The two drawing routines of the chart: the empty chart (grid, frame, axis
// texts) and a loaded table as a curve over it.
#pragma once

#include "chartcanvas.h"
#include "viewstate.h"

// Clears the surface and draws the empty chart. Leaves the line width at 2
// pixels and the font size at 16 pt.
void DrawChartFrame(ChartCanvas& canvas);

// Draws slots 1 to 117 of the loaded table as one point and 116 lines in slot
// order, in the colour of ColorIndex, with the line width in force. A table
// with a slot that holds no positive finite value is refused as a whole:
// nothing is drawn and the result is false.
bool PlotCurve(ChartCanvas& canvas, const ViewState& state);
