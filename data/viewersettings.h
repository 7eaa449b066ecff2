// What the viewer remembers between runs, in the user's settings (QSettings
// with the organisation and application names that main sets once; tests
// point QSettings at a folder of their own).
#pragma once

#include <QString>

namespace ViewerSettings {

// The names main gives QCoreApplication, which name the settings file
// (~/.config/fluvane/fluvane.conf on Linux).
inline constexpr char OrganizationName[] = "fluvane";
inline constexpr char ApplicationName[] = "fluvane";

// The folder the chart was last saved to; empty when none was remembered.
QString lastSaveFolder();
void setLastSaveFolder(const QString& folder);

// The chart's "distinguish curves by line style" toggle, off unless the user
// turned it on in an earlier run. For the toggle to read when the main window
// starts and to write when the user changes it.
bool distinguishByLineStyle();
void setDistinguishByLineStyle(bool on);

}
