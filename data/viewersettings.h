// What the viewer remembers between runs, all in one settings file (Qt's
// native format for the user: ~/.config/Fluvane/fluvane.conf on Linux). This
// is the one place that names the file.
#pragma once

#include <QSettings>

#include <memory>

namespace ViewerSettings {

inline constexpr char Organisation[] = "Fluvane";
inline constexpr char Application[] = "fluvane";

std::unique_ptr<QSettings> open();

// Curves after the first drawn dashed, dotted ... on the chart; off unless set.
bool distinguishByLineStyle();
// False when the setting could not be stored (a read-only or unwritable file).
bool setDistinguishByLineStyle(bool on);

}
