/*
 * Decides which pair of table folders to read, and notes the folders searched on the way. A folder
 * given as an option wins outright; otherwise the working folder is tried, then the installed one,
 * and the first that holds a table folder is taken. The per-user folder is no rival in that order:
 * its pair is added to whatever was found, even when nothing was.
 */
#include "datalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString TissuesName = QStringLiteral("Data-A");
const QString SubstitutesName = QStringLiteral("Data-B");

// One of the two is enough, so a working folder with only Data-B still wins over an installed
// folder that has both.
bool holdsATableFolder(const QString& folder)
{
    return QFileInfo(folder + QLatin1Char('/') + TissuesName).isDir()
        || QFileInfo(folder + QLatin1Char('/') + SubstitutesName).isDir();
}

DataLocation under(DataLocation::Source source, const QString& folder, QStringList searched)
{
    return { source, folder + QLatin1Char('/') + TissuesName, folder + QLatin1Char('/') + SubstitutesName,
        std::move(searched), QString(), QString() };
}

DataLocation locateInstalledOrGiven(const QString& dataOption, const QString& workingDir, const QString& executableDir);

} // namespace

QString userDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without the empty check the result would be "/fluvane" at the root; an empty result makes
    // locateDataFolders skip the user pair.
    return base.isEmpty() ? QString() : QDir::cleanPath(base + QStringLiteral("/fluvane"));
}

DataLocation locateDataFolders(
    const QString& dataOption, const QString& workingDir, const QString& executableDir, const QString& userDataDir)
{
    DataLocation found = locateInstalledOrGiven(dataOption, workingDir, executableDir);
    if (userDataDir.isEmpty())
        return found;
    const QDir working(workingDir);
    // Both sides are made absolute against workingDir and cleaned before comparing, since
    // tissuesDir may be relative: with workingDir "/w", "Data-A" becomes "/w/Data-A" and matches a
    // user folder "/w/".
    const QString user = QDir::cleanPath(working.absoluteFilePath(userDataDir));
    // The same folder twice would list every table twice.
    if (QDir::cleanPath(working.absoluteFilePath(found.tissuesDir)) == user + QLatin1Char('/') + TissuesName)
        return found;
    found.userTissuesDir = user + QLatin1Char('/') + TissuesName;
    found.userSubstitutesDir = user + QLatin1Char('/') + SubstitutesName;
    return found;
}

namespace {

DataLocation locateInstalledOrGiven(const QString& dataOption, const QString& workingDir, const QString& executableDir)
{
    const QDir working(workingDir);
    if (!dataOption.isEmpty()) {
        // Named by the user: the answer whether or not it exists, so that the
        // lists say what is missing there rather than silently looking elsewhere.
        const QString folder = QDir::cleanPath(working.absoluteFilePath(dataOption));
        return under(DataLocation::Source::DataOption, folder, { folder });
    }

    const QString workingFolder = QDir::cleanPath(working.absolutePath());
    // Relative, as the viewer has always shown them: a file's path stays "Data-A/name.csv".
    DataLocation relative { DataLocation::Source::WorkingDirectory, TissuesName, SubstitutesName, { workingFolder },
        QString(), QString() };
    if (holdsATableFolder(workingFolder))
        return relative;

    const QString installed
        = QDir::cleanPath(QDir(executableDir).absoluteFilePath(QLatin1String(InstalledDataRelativeToExecutable)));
    const QStringList both { workingFolder, installed };
    if (holdsATableFolder(installed))
        return under(DataLocation::Source::Installed, installed, both);

    // The relative names are kept, so the paths are not empty even here; callers must look at
    // source to tell this from a hit.
    DataLocation missing = relative;
    missing.source = DataLocation::Source::NotFound;
    missing.searched = both;
    return missing;
}

} // namespace

DataLocation locateDataFolders(const QString& dataOption)
{
    // Needs a live QCoreApplication, which applicationDirPath relies on.
    return locateDataFolders(dataOption, QDir::currentPath(), QCoreApplication::applicationDirPath(), userDataFolder());
}
