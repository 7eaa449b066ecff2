// Where the table folders are found: the --data folder, the working directory,
// the installed tables beside the executable, and nothing found; what counts as
// holding the folders; and the places each answer says were searched.
#include "datalocation.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how the two table folders are chosen and reported. A --data folder settles the matter
// alone; otherwise the working directory is tried, then share/fluvane next to the executable's
// folder, and failing both the plain names come back as not found. rule() builds each row's small
// tree in a temporary folder, asks locateDataFolders with explicit paths and compares every part
// of the answer the row states. Two further tests cover the form that uses the process's own
// working directory, which is changed for the call, and the user's own data folder. Declaring the
// enum as a metatype lets it be a column of test data.
Q_DECLARE_METATYPE(DataLocation::Source)

namespace {

using Source = DataLocation::Source;

// In the fixture's expectations "@" stands for the temporary root folder.
QString placed(QString text, const QString& root) { return text.replace(QLatin1Char('@'), root); }

// The list is taken by value, so the caller's stays as it was. A text without "@", such as
// "Data-A", passes through unchanged, which lets a row state relative and absolute answers alike.
QStringList placed(QStringList texts, const QString& root)
{
    for (QString& text : texts)
        text = placed(text, root);
    return texts;
}

// Lets the rows write plain literals, each decoded from UTF-8 into one entry.
template <typename... Texts> QStringList list(const Texts&... texts) { return { QString::fromUtf8(texts)... }; }

} // namespace

class TestDataLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rule_data();
    void rule();
    void processUsesItsWorkingDirectory();
    void userDataFolder_data();
    void userDataFolder();
};

// Every case lays out a small tree under a temporary root: "work" is the
// working directory, "usr/bin" the executable's folder unless the case says
// otherwise. Entries are folders, "file:PATH" a plain file, "link:PATH=TARGET"
// a symbolic link.
void TestDataLocation::rule_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("dataOption");
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<Source>("source");
    // The two folders are relative, plain "Data-A" and "Data-B", when the working directory is
    // chosen or nothing is found, and absolute in the other cases. The searched places are
    // absolute in every row.
    QTest::addColumn<QString>("tissues");
    QTest::addColumn<QString>("substitutes");
    QTest::addColumn<QStringList>("searched");

    const QString bin = QStringLiteral("@/usr/bin");
    // Added to most rows so that a usable installed copy is there to be passed over. The
    // executable's folder is part of it.
    const QStringList installedBoth = list("usr/bin", "usr/share/fluvane/Data-A", "usr/share/fluvane/Data-B");

    QTest::newRow("working directory with both, installed too")
        << (list("work/Data-A", "work/Data-B") + installedBoth) << "" << bin << Source::WorkingDirectory << "Data-A"
        << "Data-B" << list("@/work");
    // One of the two folders is enough for a place to be chosen. Both names are then answered from
    // that place; the missing one is not filled in from the installed tables.
    QTest::newRow("working directory with Data-A only")
        << (list("work/Data-A") + installedBoth) << "" << bin << Source::WorkingDirectory << "Data-A"
        << "Data-B" << list("@/work");
    QTest::newRow("working directory with Data-B only")
        << (list("work/Data-B") + installedBoth) << "" << bin << Source::WorkingDirectory << "Data-A"
        << "Data-B" << list("@/work");
    // The target is relative to the link's own folder: from "work", "../mine/Data-A" is
    // "@/mine/Data-A". A link to a folder counts as the folder.
    QTest::newRow("working directory's Data-A a link to a folder")
        << (list("work", "mine/Data-A", "link:work/Data-A=../mine/Data-A") + installedBoth) << "" << bin
        << Source::WorkingDirectory << "Data-A"
        << "Data-B" << list("@/work");
    // The names exist but are not folders, so the search goes on. Both places are then listed, in
    // the order they were tried.
    QTest::newRow("working directory's Data-A a plain file")
        << (list("work", "file:work/Data-A", "file:work/Data-B") + installedBoth) << "" << bin << Source::Installed
        << "@/usr/share/fluvane/Data-A"
        << "@/usr/share/fluvane/Data-B" << list("@/work", "@/usr/share/fluvane");
    // "nowhere" is not created, so the link leads to nothing and does not count.
    QTest::newRow("working directory's Data-A a dangling link")
        << (list("work", "link:work/Data-A=../nowhere") + installedBoth) << "" << bin << Source::Installed
        << "@/usr/share/fluvane/Data-A"
        << "@/usr/share/fluvane/Data-B" << list("@/work", "@/usr/share/fluvane");
    QTest::newRow("installed with both") << (list("work") + installedBoth) << "" << bin << Source::Installed
                                         << "@/usr/share/fluvane/Data-A"
                                         << "@/usr/share/fluvane/Data-B" << list("@/work", "@/usr/share/fluvane");
    QTest::newRow("installed with Data-B only")
        << list("work", "usr/bin", "usr/share/fluvane/Data-B") << "" << bin << Source::Installed
        << "@/usr/share/fluvane/Data-A"
        << "@/usr/share/fluvane/Data-B" << list("@/work", "@/usr/share/fluvane");
    // The installed place follows the executable: from "@/opt/kerma/bin" it is
    // "@/opt/kerma/share/fluvane", with no fixed prefix.
    QTest::newRow("installed under a moved prefix")
        << list("work", "opt/kerma/bin", "opt/kerma/share/fluvane/Data-A") << ""
        << "@/opt/kerma/bin" << Source::Installed << "@/opt/kerma/share/fluvane/Data-A"
        << "@/opt/kerma/share/fluvane/Data-B" << list("@/work", "@/opt/kerma/share/fluvane");
    // The folder exists but holds neither table folder, so it is not chosen. It is still named
    // among the places searched.
    QTest::newRow("installed folder without tables")
        << list("work", "usr/bin", "usr/share/fluvane") << "" << bin << Source::NotFound << "Data-A"
        << "Data-B" << list("@/work", "@/usr/share/fluvane");
    QTest::newRow("nothing anywhere") << list("work", "usr/bin") << "" << bin << Source::NotFound << "Data-A"
                                      << "Data-B" << list("@/work", "@/usr/share/fluvane");
    // With the option given, its folder is the only place searched, although both others hold
    // tables.
    QTest::newRow("--data wins over the working directory")
        << (list("work/Data-A", "work/Data-B", "mine/Data-A", "mine/Data-B") + installedBoth) << "@/mine" << bin
        << Source::DataOption << "@/mine/Data-A"
        << "@/mine/Data-B" << list("@/mine");
    QTest::newRow("--data relative to the working directory")
        << (list("work", "mine/Data-A") + installedBoth) << "../mine" << bin << Source::DataOption << "@/mine/Data-A"
        << "@/mine/Data-B" << list("@/mine");
    // "sub" does not exist, so the path has to be tidied as text: "@/mine/./sub/../" becomes
    // "@/mine".
    QTest::newRow("--data with a trailing separator and dots")
        << (list("work", "mine/Data-A") + installedBoth) << "@/mine/./sub/../" << bin << Source::DataOption
        << "@/mine/Data-A"
        << "@/mine/Data-B" << list("@/mine");
    // There is no falling back to another place when the named folder is missing. The answer still
    // points into it, so the caller has to deal with the missing folder.
    QTest::newRow("--data folder that does not exist")
        << (list("work/Data-A") + installedBoth) << "@/nowhere" << bin << Source::DataOption << "@/nowhere/Data-A"
        << "@/nowhere/Data-B" << list("@/nowhere");
    QTest::newRow("--data folder without the table folders")
        << (list("work/Data-A", "mine") + installedBoth) << "@/mine" << bin << Source::DataOption << "@/mine/Data-A"
        << "@/mine/Data-B" << list("@/mine");
}

void TestDataLocation::rule()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, dataOption);
    QFETCH(QString, executableDir);
    QFETCH(Source, source);
    QFETCH(QString, tissues);
    QFETCH(QString, substitutes);
    QFETCH(QStringList, searched);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // The temporary folder may itself be reached through a link. The canonical path gives one
    // spelling for both the expected and the returned paths, which are compared as text.
    const QString root = QDir(temporary.path()).canonicalPath();
    QDir rootDir(root);
    // Entries are made in the order listed. Opening a file or making a link does not create its
    // parent, so "work" comes before them in a row.
    for (const QString& entry : tree) {
        if (entry.startsWith(QLatin1String("file:"))) {
            QFile file(rootDir.filePath(entry.mid(5)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (entry.startsWith(QLatin1String("link:"))) {
            // The part before "=" is the link and the part after it the target. The target is
            // passed on as written, which keeps it relative.
            const QStringList parts = entry.mid(5).split(QLatin1Char('='));
            QVERIFY(QFile::link(parts[1], rootDir.filePath(parts[0])));
        } else {
            QVERIFY(rootDir.mkpath(entry));
        }
    }

    // The working directory is handed in as an argument, so these rows do not depend on where the
    // test is started.
    const DataLocation found = locateDataFolders(
        placed(dataOption, root), rootDir.filePath(QStringLiteral("work")), placed(executableDir, root));
    QCOMPARE(found.source, source);
    QCOMPARE(found.tissuesDir, placed(tissues, root));
    QCOMPARE(found.substitutesDir, placed(substitutes, root));
    QCOMPARE(found.searched, placed(searched, root));
}

// The convenience form looks in the process's own working directory, and its
// relative answer resolves there.
void TestDataLocation::processUsesItsWorkingDirectory()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString root = QDir(temporary.path()).canonicalPath();
    // Data-B alone is enough for the working directory to be chosen.
    QVERIFY(QDir(root).mkpath(QStringLiteral("Data-B")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    const DataLocation found = locateDataFolders(QString());
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the process in a folder about to be deleted.
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(found.source, Source::WorkingDirectory);
    QCOMPARE(found.searched, QStringList { root });
    // The answer is relative and the process has moved back by now, so it is resolved against root
    // by hand.
    QVERIFY(QFileInfo(QDir(root).filePath(found.substitutesDir)).isDir());
}

// The user data folder's Data-A and Data-B come with every answer, unless
// they are the folders found: then nothing is listed twice.
void TestDataLocation::userDataFolder_data()
{
    QTest::addColumn<QString>("userData");
    QTest::addColumn<QString>("dataOption");
    QTest::addColumn<QString>("userTissues"); // "" for none
    // The user's folders are answered although this test never creates them; only "work/Data-A"
    // exists.
    QTest::newRow("beside the working directory's") << "@/home/.local/share/fluvane"
                                                    << ""
                                                    << "@/home/.local/share/fluvane/Data-A";
    QTest::newRow("beside --data") << "@/home/.local/share/fluvane"
                                   << "@/mine"
                                   << "@/home/.local/share/fluvane/Data-A";
    // The option ends with a separator and the user data path does not, yet both must be seen as
    // the same folder. The user's entries are then empty.
    QTest::newRow("--data names it") << "@/home/.local/share/fluvane"
                                     << "@/home/.local/share/fluvane/"
                                     << "";
    QTest::newRow("none") << ""
                          << ""
                          << "";
}

void TestDataLocation::userDataFolder()
{
    QFETCH(QString, userData);
    QFETCH(QString, dataOption);
    QFETCH(QString, userTissues);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString root = QDir(temporary.path()).canonicalPath();
    QVERIFY(QDir(root).mkpath(QStringLiteral("work/Data-A")));
    const DataLocation found = locateDataFolders(placed(dataOption, root), root + QStringLiteral("/work"),
        root + QStringLiteral("/usr/bin"), placed(userData, root));
    QCOMPARE(found.userTissuesDir, placed(userTissues, root));
    // The row states only the tissues folder. The substitutes folder is its sibling, and the two
    // are empty together.
    QCOMPARE(found.userSubstitutesDir,
        userTissues.isEmpty() ? QString()
                              : placed(userTissues, root).replace(QStringLiteral("Data-A"), QStringLiteral("Data-B")));

    // The process's: $XDG_DATA_HOME/fluvane.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/xdg")));
    // The :: reaches the free function, which this slot's own name would otherwise hide.
    const QString process = ::userDataFolder();
    qputenv("XDG_DATA_HOME", before);
    QCOMPARE(process, root + QStringLiteral("/xdg/fluvane"));
}

FLUVANE_TEST_GUILESS_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
