// The accessible description of a chart, which a screen reader reads: made of
// parts that different features fill in (what the chart shows with its curves
// and crosshair point, the values at the pointer), joined in a fixed order, so
// that no feature overwrites another's text.
#pragma once

#include <QString>

class QWidget;

namespace ChartDescription {

enum class Part { Contents, Readout };

// Sets one part ("" removes it) and the chart's description to all parts, one
// line each.
void set(QWidget* chart, Part which, const QString& text);
QString part(const QWidget* chart, Part which);

}
