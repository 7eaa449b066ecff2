// Keyboard and screen-reader access to the main window: names and descriptions
// of its controls, a chart description that follows the curves and the
// crosshair, Shift+F10 and the Menu key for the chart's and the data list's
// context menus, and focus frames from the start.
#pragma once

class Form1;
class QString;

void prepareMainWindowAccess(Form1& form);

// The chart's description as it stands: what it shows, its curves, and the
// crosshair's point while the crosshair is shown.
QString chartAccessibleDescription(const Form1& form);
// The same with the curves' part already made (AccessibleText::curvesPart).
QString chartAccessibleDescription(const Form1& form, const QString& curvesPart);
