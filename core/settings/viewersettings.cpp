#include "viewersettings.h"

namespace ViewerSettings {

namespace {
    const QString LastSaveFolderKey = QStringLiteral("chart/lastSaveFolder");
    const QString LineStyleKey = QStringLiteral("chart/distinguishByLineStyle");
    const QString PointerValuesKey = QStringLiteral("chart/showValuesAtPointer");

    bool store(const QString& key, bool on)
    {
        const std::unique_ptr<QSettings> settings = open();
        settings->setValue(key, on);
        settings->sync();
        return settings->status() == QSettings::NoError;
    }
}

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QString::fromLatin1(OrganizationName), QString::fromLatin1(ApplicationName));
}

QString lastSaveFolder() { return open()->value(LastSaveFolderKey).toString(); }

void setLastSaveFolder(const QString& folder) { open()->setValue(LastSaveFolderKey, folder); }

bool distinguishByLineStyle() { return open()->value(LineStyleKey, false).toBool(); }

bool setDistinguishByLineStyle(bool on) { return store(LineStyleKey, on); }

bool showValuesAtPointer() { return open()->value(PointerValuesKey, false).toBool(); }

bool setShowValuesAtPointer(bool on) { return store(PointerValuesKey, on); }

}
