/*
 * Reads and writes the viewer's remembered options through short-lived QSettings objects, guarded
 * by one process-wide flag. checkFiles examines the candidate paths and sets the flag; open
 * returns null while it is set. The readers and writers all go through open, so that one check
 * turns them to defaults and no-ops together.
 */
#include "viewersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace ViewerSettings {

namespace {
    const QString LastSaveFolderKey = QStringLiteral("chart/lastSaveFolder");
    const QString LineStyleKey = QStringLiteral("chart/distinguishByLineStyle");
    const QString PointerValuesKey = QStringLiteral("chart/showValuesAtPointer");
    const QString SdBandsKey = QStringLiteral("chart/showSdBands");

    bool store(const QString& key, bool on)
    {
        const std::unique_ptr<QSettings> settings = open();
        if (!settings)
            return false;
        settings->setValue(key, on);
        // setValue only changes the copy in memory; without this sync, the status below would not
        // yet show a failed write.
        settings->sync();
        return settings->status() == QSettings::NoError;
    }

    // Returns a reference so that checkFiles can assign to the flag. It starts false, so settings
    // count as usable until a check finds otherwise.
    bool& ignoring()
    {
        static bool ignored = false;
        return ignored;
    }

    QString kindText(IgnoredFile::Kind kind)
    {
        switch (kind) {
        case IgnoredFile::Kind::Fifo:
            return QCoreApplication::translate("ViewerSettings", "FIFO (名前付きパイプ)");
        case IgnoredFile::Kind::CharacterDevice:
            return QCoreApplication::translate("ViewerSettings", "キャラクタデバイス");
        case IgnoredFile::Kind::BlockDevice:
            return QCoreApplication::translate("ViewerSettings", "ブロックデバイス");
        case IgnoredFile::Kind::Socket:
            return QCoreApplication::translate("ViewerSettings", "ソケット");
        case IgnoredFile::Kind::Folder:
            return QCoreApplication::translate("ViewerSettings", "フォルダ");
        case IgnoredFile::Kind::Other:
            // Leaves the switch for the general wording below. With no default label, the compiler
            // can warn when a new Kind has no case.
            break;
        }
        return QCoreApplication::translate("ViewerSettings", "特殊なファイル");
    }
}

QStringList files()
{
    // As QSettings finds them on Linux: the first generic configuration
    // location is the user's, the others are the system's.
    const QString appFile = QLatin1String(OrganizationName) + u'/' + QLatin1String(ApplicationName) + u".conf";
    const QString orgFile = QLatin1String(OrganizationName) + u".conf";
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // takeFirst also removes the user's folder from the list, so the loops below visit only the
    // system folders.
    const QString user = folders.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           : folders.takeFirst();
    QStringList out { user + u'/' + appFile, user + u'/' + orgFile };
    // Two passes keep the order by file name first: with system folders A and B, the application
    // file of A, then of B, then the organisation file of A, then of B.
    for (const QString& folder : folders)
        out << folder + u'/' + appFile;
    for (const QString& folder : folders)
        out << folder + u'/' + orgFile;
    return out;
}

std::optional<IgnoredFile> checkFiles()
{
    // Cleared first, so a later call can bring the settings back into use once the odd file is
    // gone.
    ignoring() = false;
    for (const QString& path : files()) {
        struct stat status { };
        // stat rather than lstat: a link to a regular file passes, and a link to a FIFO is caught.
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
            continue; // missing or unreachable: QSettings reads nothing there either
        IgnoredFile ignored;
        ignored.path = path;
        ignored.kind = S_ISFIFO(status.st_mode) ? IgnoredFile::Kind::Fifo
            : S_ISCHR(status.st_mode)           ? IgnoredFile::Kind::CharacterDevice
            : S_ISBLK(status.st_mode)           ? IgnoredFile::Kind::BlockDevice
            : S_ISSOCK(status.st_mode)          ? IgnoredFile::Kind::Socket
            : S_ISDIR(status.st_mode)           ? IgnoredFile::Kind::Folder
                                                : IgnoredFile::Kind::Other;
        ignoring() = true;
        // One such file is enough to rule out QSettings, so the search ends here and later ones
        // are not reported.
        return ignored;
    }
    return std::nullopt;
}

bool inUse() { return !ignoring(); }

QString ignoredMessage(const IgnoredFile& file)
{
    // The path and the kind go in through one arg call, so a path containing %2 does not disturb
    // the message.
    return QCoreApplication::translate("ViewerSettings",
        "設定ファイル %1 は%2で、通常のファイルではないため読みません。既定の設定で始め、今回は設定を保存しません。")
        .arg(QDir::toNativeSeparators(file.path), kindText(file.kind));
}

std::unique_ptr<QSettings> open()
{
    if (!inUse())
        return nullptr;
    // UserScope writes to the user's file but still falls back to the system's files when reading,
    // which is why files() lists those too.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QString::fromLatin1(OrganizationName), QString::fromLatin1(ApplicationName));
}

QString lastSaveFolder()
{
    const std::unique_ptr<QSettings> settings = open();
    // Unused settings and a missing key both come out as an empty string.
    return settings ? settings->value(LastSaveFolderKey).toString() : QString();
}

void setLastSaveFolder(const QString& folder)
{
    // There is no sync or status check here: the value is written out when the QSettings object is
    // destroyed at the end of the if, and a failure goes unreported.
    if (const std::unique_ptr<QSettings> settings = open())
        settings->setValue(LastSaveFolderKey, folder);
}

bool distinguishByLineStyle()
{
    const std::unique_ptr<QSettings> settings = open();
    return settings && settings->value(LineStyleKey, false).toBool();
}

bool setDistinguishByLineStyle(bool on) { return store(LineStyleKey, on); }

bool showValuesAtPointer()
{
    const std::unique_ptr<QSettings> settings = open();
    return settings && settings->value(PointerValuesKey, false).toBool();
}

bool setShowValuesAtPointer(bool on) { return store(PointerValuesKey, on); }

bool showSdBands()
{
    const std::unique_ptr<QSettings> settings = open();
    // Unused settings, a missing key and a stored false all read as off; inUse() tells the first
    // from the others.
    return settings && settings->value(SdBandsKey, false).toBool();
}

bool setShowSdBands(bool on) { return store(SdBandsKey, on); }

}
