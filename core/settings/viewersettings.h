// What the viewer remembers between runs, in the user's settings (QSettings
// with the organisation and application names that main sets once:
// ~/.config/fluvane/fluvane.conf on Linux; tests point QSettings at a folder
// of their own). This is the one place that names the keys.
//
// QSettings reads its files as soon as it is made, and opening a FIFO there
// waits for a writer forever. So main calls checkFiles() before anything
// reads the settings: when one of the files QSettings would read is there but
// is not a regular file, the settings are not used at all for that run.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ViewerSettings {

// The names main gives QCoreApplication, which name the settings file.
inline constexpr char OrganizationName[] = "fluvane";
inline constexpr char ApplicationName[] = "fluvane";

// The files QSettings reads under the names above, in its order: in the
// user's folder ($XDG_CONFIG_HOME, else ~/.config) fluvane/fluvane.conf and
// the organisation-wide fluvane.conf, then the same two in each system
// folder ($XDG_CONFIG_DIRS, else /etc/xdg).
QStringList files();

// A file of files() that is there but is not a regular file (links followed).
struct IgnoredFile {
    enum class Kind { Fifo, CharacterDevice, BlockDevice, Socket, Folder, Other };
    QString path;
    Kind kind = Kind::Other;
};

// Looks at files() without opening any. When one is not a regular file, the
// settings stay unused for the rest of the run: the readers below give the
// defaults and the writers store nothing. Each call decides anew.
std::optional<IgnoredFile> checkFiles();

// False after checkFiles() found a file that is not a regular file.
bool inUse();

// The one line said about an ignored file, in the interface language (the
// translator must be installed first): which file, what it is, and that the
// viewer runs with its defaults and keeps nothing.
QString ignoredMessage(const IgnoredFile& file);

// The user's settings, under the names above; nullptr while !inUse().
std::unique_ptr<QSettings> open();

// The folder the chart was last saved to; empty when none was remembered.
QString lastSaveFolder();
void setLastSaveFolder(const QString& folder);

// Curves after the first drawn dashed, dotted ... on the chart; off unless set.
bool distinguishByLineStyle();
// False when the setting could not be stored (a read-only or unwritable file,
// or settings not in use this run).
bool setDistinguishByLineStyle(bool on);

// The values at the pointer beside it over the charts; off unless set.
bool showValuesAtPointer();
// False when the setting could not be stored.
bool setShowValuesAtPointer(bool on);

// The 1-sd bands of computed curves on the main chart; off unless set.
bool showSdBands();
// False when the setting could not be stored.
bool setShowSdBands(bool on);

}
