/*
 * Reads and writes two chart preferences. A default QSettings finds its store by the organisation
 * and application names set on QCoreApplication, so those must be set before the first call.
 */
#include "viewersettings.h"

#include <QSettings>

namespace {

const QString LastSaveFolderKey = QStringLiteral("chart/lastSaveFolder");
const QString LineStyleKey = QStringLiteral("chart/distinguishByLineStyle");

}

namespace ViewerSettings {

QString lastSaveFolder() { return QSettings().value(LastSaveFolderKey).toString(); }

void setLastSaveFolder(const QString& folder) { QSettings().setValue(LastSaveFolderKey, folder); }

bool distinguishByLineStyle() { return QSettings().value(LineStyleKey, false).toBool(); }

void setDistinguishByLineStyle(bool on) { QSettings().setValue(LineStyleKey, on); }

}
