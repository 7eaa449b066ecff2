/*
 * Gathers a curve's name, palette colour and viewer line style into one value.
 */
#include "legendentry.h"

#include "linestyles.h"
#include "palette.h"
#include "viewstate.h"

LegendEntry viewerLegendEntry(const PlottedCurve& curve, int index, bool distinguish)
{
    return { curve.name, PaletteColor(curve.colorIndex), LineStyles::viewerStyle(index, distinguish) };
}
