// Text colours that stay legible where the design fixes a light background:
// the desktop's colour where it contrasts enough with the background, else
// black (or white on a dark one).
#pragma once

#include <QColor>

class QWidget;

namespace ReadableColor {

// Contrast ratio of two colours by their relative luminance, 1 to 21.
qreal contrast(const QColor& a, const QColor& b);
// `wanted` when it contrasts at least 4.5 : 1 with `background`, else black
// or white, whichever contrasts more.
QColor on(const QColor& background, const QColor& wanted);
// Whether white text contrasts more with `background` than black.
bool isDark(const QColor& background);
// `wanted` on a light background; on a dark one, where it contrasts less than
// 4.5 : 1, the same hue lightened until it does.
QColor ofHueOn(const QColor& background, const QColor& wanted);

// A window whose background the design fixes: its default text colour (and so
// that of every control on it without a colour of its own) is kept legible on
// that background, now and whenever the desktop's colours change.
void keepWindowTextReadable(QWidget* window, const QColor& background);

}
