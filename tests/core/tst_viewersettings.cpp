// What the viewer remembers between runs: written by one settings object,
// read back by a new one over the same file, as the next run reads it; the
// files QSettings would read, and a run that leaves them alone when one of
// them is not a regular file.
#include "viewersettings.h"

#include "filenodes.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ViewerSettings::IgnoredFile::Kind)

class TestViewerSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nothingRememberedAtFirst();
    void rememberedInTheFile();
    void filesAreTheOnesQSettingsReads();
    void notRegularFileLeavesSettingsAlone_data();
    void notRegularFileLeavesSettingsAlone();

private:
    // A user folder and two system folders in the environment, as QSettings
    // sees them, and QSettings's own user folder pointed at the first; undone
    // by restoreFolders().
    void useFolders(const QTemporaryDir& dir);
    void restoreFolders();

    QTemporaryDir m_config;
    QByteArray m_configHome; // XDG_CONFIG_HOME as the test was started with
};

void TestViewerSettings::useFolders(const QTemporaryDir& dir)
{
    for (const char* name : { "home", "sys1", "sys2" })
        QVERIFY(QDir(dir.path()).mkpath(QLatin1String(name) + QStringLiteral("/fluvane")));
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_DIRS",
        QFile::encodeName(dir.filePath(QStringLiteral("sys1")) + u':' + dir.filePath(QStringLiteral("sys2"))));
    // Were the guard to fail, the settings would read the FIFO and the test
    // would hang until ctest's timeout names it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("home")));
}

void TestViewerSettings::restoreFolders()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    qputenv("XDG_CONFIG_HOME", m_configHome);
    qunsetenv("XDG_CONFIG_DIRS");
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(!ViewerSettings::checkFiles());
}

void TestViewerSettings::initTestCase()
{
    QVERIFY(m_config.isValid());
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QCoreApplication::setOrganizationName(QLatin1String(ViewerSettings::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(ViewerSettings::ApplicationName));
}

void TestViewerSettings::nothingRememberedAtFirst()
{
    QCOMPARE(ViewerSettings::lastSaveFolder(), QString());
    QCOMPARE(ViewerSettings::distinguishByLineStyle(), false);
}

void TestViewerSettings::rememberedInTheFile()
{
    const QString folder = QStringLiteral("/tmp/図 and \"quotes\"");
    ViewerSettings::setLastSaveFolder(folder);
    ViewerSettings::setDistinguishByLineStyle(true);
    // Each call opens the settings anew, as a later run does; the file is in
    // the test's folder under the names main sets.
    QCOMPARE(ViewerSettings::lastSaveFolder(), folder);
    QCOMPARE(ViewerSettings::distinguishByLineStyle(), true);
    const QString file = m_config.filePath(QStringLiteral("fluvane/fluvane.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings reread(file, QSettings::NativeFormat);
    QCOMPARE(reread.value(QStringLiteral("chart/lastSaveFolder")).toString(), folder);
}

// Each file named is one QSettings reads: a key written into it alone is
// what a settings object sees.
void TestViewerSettings::filesAreTheOnesQSettingsReads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useFolders(dir);
    const QString home = dir.filePath(QStringLiteral("home")), sys1 = dir.filePath(QStringLiteral("sys1")),
                  sys2 = dir.filePath(QStringLiteral("sys2"));
    const QStringList files = ViewerSettings::files();
    const QStringList expected { home + QStringLiteral("/fluvane/fluvane.conf"), home + QStringLiteral("/fluvane.conf"),
        sys1 + QStringLiteral("/fluvane/fluvane.conf"), sys2 + QStringLiteral("/fluvane/fluvane.conf"),
        sys1 + QStringLiteral("/fluvane.conf"), sys2 + QStringLiteral("/fluvane.conf") };
    QCOMPARE(files, expected);
    for (int i = 0; i < int(files.size()); ++i) {
        QFile file(files.at(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[probe]\nfile=" + QByteArray::number(i) + '\n');
        file.close();
        std::unique_ptr<QSettings> settings = ViewerSettings::open();
        QVERIFY(settings);
        QCOMPARE(settings->value(QStringLiteral("probe/file")).toInt(), i);
        settings.reset();
        QVERIFY(QFile::remove(files.at(i)));
    }
    restoreFolders();
}

// A FIFO, a socket, a folder, or a link to one, in any of the places: the
// settings are not opened, reads give the defaults, writes store nothing, the
// node stays as it was, and the message names it.
void TestViewerSettings::notRegularFileLeavesSettingsAlone_data()
{
    using Kind = ViewerSettings::IgnoredFile::Kind;
    QTest::addColumn<int>("place"); // index into files()
    QTest::addColumn<QString>("node"); // "fifo", "socket", "folder", "link to fifo"
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("FIFO as the settings file") << 0 << QStringLiteral("fifo") << Kind::Fifo << QStringLiteral("FIFO");
    QTest::newRow("link to a FIFO") << 0 << QStringLiteral("link to fifo") << Kind::Fifo << QStringLiteral("FIFO");
    QTest::newRow("folder as the settings file")
        << 0 << QStringLiteral("folder") << Kind::Folder << QStringLiteral("フォルダ");
    QTest::newRow("socket as the organisation file")
        << 1 << QStringLiteral("socket") << Kind::Socket << QStringLiteral("ソケット");
    QTest::newRow("FIFO in the second system folder")
        << 3 << QStringLiteral("fifo") << Kind::Fifo << QStringLiteral("FIFO");
    QTest::newRow("FIFO as a system organisation file")
        << 5 << QStringLiteral("fifo") << Kind::Fifo << QStringLiteral("FIFO");
}

void TestViewerSettings::notRegularFileLeavesSettingsAlone()
{
    QFETCH(int, place);
    QFETCH(QString, node);
    QFETCH(ViewerSettings::IgnoredFile::Kind, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useFolders(dir);
    const QString path = ViewerSettings::files().at(place);
    if (node == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (node == QLatin1String("link to fifo")) {
        QVERIFY(makeSpecialFile(dir.filePath(QStringLiteral("fifo")), SpecialKind::Fifo));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), path));
    } else {
        QVERIFY(makeSpecialFile(path, node == QLatin1String("fifo") ? SpecialKind::Fifo : SpecialKind::Socket));
    }
    const QString before = entryKind(path);

    const std::optional<ViewerSettings::IgnoredFile> ignored = ViewerSettings::checkFiles();
    QVERIFY(ignored);
    QCOMPARE(ignored->path, path);
    QCOMPARE(ignored->kind, kind);
    QVERIFY(!ViewerSettings::inUse());
    QVERIFY(!ViewerSettings::open());
    QCOMPARE(ViewerSettings::lastSaveFolder(), QString());
    QCOMPARE(ViewerSettings::distinguishByLineStyle(), false);
    ViewerSettings::setLastSaveFolder(QStringLiteral("/tmp"));
    QVERIFY(!ViewerSettings::setDistinguishByLineStyle(true));
    QCOMPARE(entryKind(path), before);
    const QString home = dir.filePath(QStringLiteral("home"));
    QCOMPARE(QDir(home + QStringLiteral("/fluvane")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        place == 0 ? QStringList { QStringLiteral("fluvane.conf") } : QStringList());
    const QString message = ViewerSettings::ignoredMessage(*ignored);
    QVERIFY2(message.contains(path) && message.contains(said), qPrintable(message));

    // Once the node is gone, the next run uses the settings again.
    if (node == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(path));
    else
        QVERIFY(QFile::remove(path));
    restoreFolders();
    QVERIFY(ViewerSettings::inUse());
}

FLUVANE_TEST_GUILESS_MAIN(TestViewerSettings)
#include "tst_viewersettings.moc"
