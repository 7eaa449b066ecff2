// Chart units: the user coordinate system of the chart surface and the
// log-log mapping of energies and kerma factors into it. The client area spans
// x from -3.5 (left) to 23.5 (right) and y from 16.5 (top) down to -1.5.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace ChartUnits {

constexpr double Left = -3.5, Right = 23.5, Top = 16.5, Bottom = -1.5;
constexpr double Width = Right - Left; // 27
constexpr double Height = Top - Bottom; // 18

constexpr double EnergyOffset = 18.420680743952367; // -ln(1.0E-8)
constexpr double KermaOffset = 46.051701859880914; // -ln(1.0E-20)
// The crosshair's search x uses this rounded constant, not EnergyOffset.
constexpr double SearchEnergyOffset = 18.421;

// The client area at design size, in twips on either side; the overlays' design
// geometry is given in twips over it.
constexpr double DesignClientTwips = 9075.0;

// x of an energy in MeV: ln(E) - ln(1.0E-8). Not finite for E <= 0.
double energyToX(double mev);
// y of a kerma factor in Gy m²: ln(K) - ln(1.0E-20). Not finite for K <= 0.
double kermaToY(double gym2);
// A chart position as the surface and the overlays take it.
float toSingle(double v);

// Chart units to a position in a client area of the given size (any device
// unit, origin top-left), and back.
QPointF chartToDevice(double x, double y, const QSizeF& area);
QPointF deviceToChart(const QPointF& p, const QSizeF& area);

// Cuts the segment a-b to the part inside box; false when no part lies
// inside. The cut is computed from the line's implicit form, so it stays precise
// for end points very far out. The rasterizer goes wrong far beyond the
// surface, so geometry is cut to the guard box before it is drawn.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box);
// Chart units: the surface and 200 units (some 4500 pixels at design size) around it.
QRectF guardBox();

// Twips from the top-left of the design client area to chart units.
double designTwipsToX(double twips);
double designTwipsToY(double twips);

}
