// The real viewer started from a folder without tables finds them by the
// data-location rule: --data DIR, or the installed tables beside its
// executable (PREFIX/bin and PREFIX/share/fluvane); with neither its lists say
// where they looked. The lists are read by a module preloaded into the process.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes the missing parent folders and writes a title line, a line holding 1, then 117
// "energy,1.00E-17" rows ending in CRLF. Energies are evenly spaced in the logarithm: i = 0 gives
// 2.53E-08 and i = 116 gives 2.53e-8 * 10^9.06, written as 2.90E+01. A failed folder, open or
// short write returns false.
bool writeTable(const QString& path)
{
    QByteArray text = "T\r\n1\r\n";
    for (int i = 0; i < 117; ++i)
        text += QByteArray::number(2.53e-8 * std::pow(10.0, i * 9.06 / 116), 'E', 2) + ",1.00E-17\r\n";
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A prefix with the viewer in bin/, its windows module where it is installed
// and, when asked, tables in share/fluvane.
bool makePrefix(const QString& prefix, bool withTables)
{
    const QString viewer = prefix + QStringLiteral("/bin/fluvane");
    const QString moduleFolder = QDir::cleanPath(prefix + QStringLiteral("/bin/" WINDOWS_MODULE_DIR));
    // Each folder must exist before the copy into it, and QFile::copy refuses to overwrite, so the
    // prefix has to be a fresh one.
    if (!QDir().mkpath(prefix + QStringLiteral("/bin"))
        || !QFile::copy(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), viewer) || !QDir().mkpath(moduleFolder)
        || !QFile::copy(
            QStringLiteral(WINDOWS_MODULE), moduleFolder + u'/' + QFileInfo(QStringLiteral(WINDOWS_MODULE)).fileName()))
        return false;
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner);
    // Without tables, share/fluvane is not even created, so the bare prefix tests a missing
    // folder, not an empty one.
    return !withTables
        || (writeTable(prefix + QStringLiteral("/share/fluvane/Data-A/Installed.csv"))
            && writeTable(prefix + QStringLiteral("/share/fluvane/Data-B/InstalledSub.csv")));
}

}

class TestInstalledTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsHoldTheFoundTables_data()
    {
        QTest::addColumn<QString>("viewer"); // relative to the scratch folder
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the scratch folder
        QTest::addColumn<QString>("file1");
        QTest::addColumn<QString>("file2");
        QTest::newRow("installed, from another folder")
            << "prefix/bin/fluvane" << QStringList() << "File1: Installed.csv"
            << "File2: InstalledSub.csv";
        QTest::newRow("--data from another folder")
            << "prefix/bin/fluvane" << QStringList { QStringLiteral("--data"), QStringLiteral("@/mine") }
            << "File1: Mine.csv"
            << "File2: MineSub.csv";
        // The working folder is expected first among the searched places, then the share/fluvane
        // beside the executable's bin.
        QTest::newRow("nothing found")
            << "bare/bin/fluvane" << QStringList()
            << "File1 empty: フォルダが見つかりません:|@/elsewhere/Data-A|探した場所:|@/elsewhere|@/bare/share/fluvane"
            << "File2 empty: フォルダが見つかりません:|@/elsewhere/Data-B|探した場所:|@/elsewhere|@/bare/share/fluvane";
    }

    void listsHoldTheFoundTables()
    {
        QFETCH(QString, viewer);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file1);
        QFETCH(QString, file2);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // The expected texts contain this path and are compared literally, so symbolic links in
        // the temporary path are resolved first.
        const QString root = QDir(scratch.path()).canonicalPath();
        QVERIFY(makePrefix(root + QStringLiteral("/prefix"), true));
        QVERIFY(makePrefix(root + QStringLiteral("/bare"), false));
        // The installed tables exist in this run too, under other names, so the --data row also
        // proves that --data wins over them.
        QVERIFY(writeTable(root + QStringLiteral("/mine/Data-A/Mine.csv")));
        QVERIFY(writeTable(root + QStringLiteral("/mine/Data-B/MineSub.csv")));
        // The viewer starts here: the folder must exist for the process to start, and stays empty
        // so that no table is found through it.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/elsewhere")));
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), root);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TABLE_LIST_REPORT));
        // AddressSanitizer's runtime stops a program when another library is loaded ahead of it,
        // as the preloaded module is; a build without it ignores this variable.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root + QStringLiteral("/elsewhere"));
        process.start(root + QLatin1Char('/') + viewer, arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        // Nothing here asks the viewer to quit, so it has to end by itself within 60 seconds.
        QVERIFY2(process.waitForFinished(60000), "the viewer did not end");
        QCOMPARE(process.exitCode(), 0);
        // Trimming drops the final line break, which would otherwise add an empty third entry to
        // the split.
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList { file1.replace(QLatin1Char('@'), root), file2.replace(QLatin1Char('@'), root) }));
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestInstalledTables)
#include "tst_installedtables.moc"
