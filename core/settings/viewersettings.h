// What the viewer remembers between runs, in the user's settings (QSettings
// with the organisation and application names that main sets once:
// ~/.config/fluvane/fluvane.conf on Linux; tests point QSettings at a folder
// of their own). This is the one place that names the keys.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace ViewerSettings {

// The names main gives QCoreApplication, which name the settings file.
inline constexpr char OrganizationName[] = "fluvane";
inline constexpr char ApplicationName[] = "fluvane";

// The user's settings, under the names above.
std::unique_ptr<QSettings> open();

// The folder the chart was last saved to; empty when none was remembered.
QString lastSaveFolder();
void setLastSaveFolder(const QString& folder);

// Curves after the first drawn dashed, dotted ... on the chart; off unless set.
bool distinguishByLineStyle();
// False when the setting could not be stored (a read-only or unwritable file).
bool setDistinguishByLineStyle(bool on);

// The values at the pointer beside it over the charts; off unless set.
bool showValuesAtPointer();
// False when the setting could not be stored.
bool setShowValuesAtPointer(bool on);

}
