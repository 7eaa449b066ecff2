// Appending a plotted curve so that what it has in common with the curves
// before it is stored once: equal energy grids, kerma vectors, paths, names
// and titles share one copy through Qt's implicit sharing. Every curve keeps
// its exact values; a later change to one detaches it as any Qt container does.
#pragma once

#include "viewstate.h"

void appendSharingCurve(QVector<PlottedCurve>& curves, PlottedCurve curve);
