// One curve as a legend names and draws it: its name, colour and line style.
// The one kind of legend entry of the viewer: the main chart's saved figures,
// `fluvane plot` figures and the ratio chart all take it.
#pragma once

#include <QString>
#include <QtGlobal>

struct PlottedCurve;

struct LegendEntry {
    QString name;
    quint32 rgb = 0; // 0xRRGGBB
    int style = 0; // LineStyles
};

// The index-th plotted curve (0: the first) as the viewer shows it: its name,
// its palette colour and the line style the viewer's chart draws it in, with
// distinguishing by line style on or off (LineStyles::viewerStyle).
LegendEntry viewerLegendEntry(const PlottedCurve& curve, int index, bool distinguish);
