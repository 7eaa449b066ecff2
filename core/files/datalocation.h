// Where the two table folders are: the tissues (Data-A) and the substitutes
// (Data-B). One rule, used by the windows and the command line alike:
//   1. with --data DIR: DIR/Data-A and DIR/Data-B;
//   2. otherwise, when the working directory holds Data-A or Data-B (or both):
//      those, as the relative paths "Data-A" and "Data-B";
//   3. otherwise, when the installed tables exist (../share/fluvane from the
//      executable's folder, so a moved prefix still works): those;
//   4. otherwise nothing was found, and the answer is the working directory's
//      "Data-A" and "Data-B" as in 2, for the lists to show as missing.
// Besides these, the user's own tables lie in the user data folder,
// $XDG_DATA_HOME/fluvane/Data-A and Data-B (~/.local/share by default),
// listed after the others when they exist.
#pragma once

#include <QString>
#include <QStringList>

struct DataLocation {
    enum class Source { DataOption, WorkingDirectory, Installed, NotFound };

    Source source = Source::NotFound;
    QString tissuesDir; // Data-A, without a trailing separator
    QString substitutesDir; // Data-B, without a trailing separator
    // The folders in which Data-A and Data-B were looked for, in the order of
    // the rule, as absolute clean paths: what a "not found" hint names.
    QStringList searched;
    // The user data folder's Data-A and Data-B, absolute, whether or not they
    // exist; empty when there is none, or when it is the folder found above.
    QString userTissuesDir;
    QString userSubstitutesDir;
};

// The user data folder: $XDG_DATA_HOME/fluvane (~/.local/share/fluvane).
QString userDataFolder();

// The folders that hold the installed tables, relative to the executable's folder.
inline constexpr char InstalledDataRelativeToExecutable[] = "../share/fluvane";

// Applies the rule. `dataOption` is the --data argument, empty when none was
// given; a relative one is taken from `workingDir`. `workingDir` is the
// process's working directory, against which the relative answer of 2 and 4
// resolves; `executableDir` the folder of the running executable.
// `userDataDir` is the user data folder, empty for none.
DataLocation locateDataFolders(const QString& dataOption, const QString& workingDir, const QString& executableDir,
    const QString& userDataDir = QString());

// The same for this process: its working directory,
// QCoreApplication::applicationDirPath() (so a QCoreApplication must exist)
// and userDataFolder().
DataLocation locateDataFolders(const QString& dataOption);
