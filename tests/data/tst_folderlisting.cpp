// Reading a folder for the file lists: which names, in which order, how a
// name that is not UTF-8 shows and opens again, and why a folder is not listed.
#include "folderlisting.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QTest>

#include <cstdio>

class TestFolderListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QByteArray>("native");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("Muscle.csv") << QStringLiteral("Muscle.csv");
        QTest::newRow("utf-8") << QByteArray("筋肉.csv") << QStringLiteral("筋肉.csv");
        QTest::newRow("latin-1 byte") << QByteArray("M\xFCscle.csv") << QStringLiteral("M\\xFCscle.csv");
        QTest::newRow("cut sequence") << QByteArray("\xE7\xAD.csv") << QStringLiteral("\\xE7\\xAD.csv");
        QTest::newRow("valid beside bad") << QByteArray("筋\xFF.csv") << QStringLiteral("筋\\xFF.csv");
        QTest::newRow("control character") << QByteArray("a\tb.csv") << QStringLiteral("a\tb.csv");
    }
    void names()
    {
        QFETCH(QByteArray, native);
        QFETCH(QString, shown);
        const QString name = FileNames::decode(native);
        QCOMPARE(FileNames::encode(name), native);
        QCOMPARE(FileNames::encode(QStringLiteral("Data-B/") + name), "Data-B/" + native);
        QCOMPARE(FileNames::shown(name), shown);
    }

    void listing()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        for (const char* name : { "b.csv", "A.CSV", "c.txt", ".csv", "._a.csv", "a.csv" })
            QVERIFY(Fixture::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
        // A name that is not UTF-8 can only be made by its bytes.
        const QByteArray bad = root + "\xFF.csv";
        FILE* file = std::fopen(bad.constData(), "w");
        QVERIFY(file);
        std::fclose(file);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.csv")), dir.filePath(QStringLiteral("link.csv"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling.csv"))));

        const FolderListing listing = listFolder(dir.path(), QStringLiteral("*.csv"));
        QCOMPARE(listing.status, FolderListing::Status::Listed);
        QStringList shown;
        for (const auto& entry : listing.entries)
            shown << entry.shown;
        // Hidden files, folders, dangling links and other names are left out.
        // (A link to a device is listed, and refused when opened.)
        // Letter case ignored, ties in upper case first.
        QCOMPARE(shown,
            QStringList({ QStringLiteral("A.CSV"), QStringLiteral("a.csv"), QStringLiteral("b.csv"),
                QStringLiteral("link.csv"), QStringLiteral("\\xFF.csv") }));
        QCOMPARE(FileNames::encode(dir.path() + u'/' + listing.entries.back().name), bad);
        QVERIFY(!listing.reusable); // a link's target may change without the folder
        QCOMPARE(std::remove(bad.constData()), 0); // QTemporaryDir cannot remove it by name
    }

    void failures_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QString() << int(FolderListing::Status::Missing)
                                 << QStringLiteral("No such file or directory");
        QTest::newRow("a regular file") << QStringLiteral("file") << int(FolderListing::Status::NotAFolder)
                                        << QStringLiteral("Not a directory");
        QTest::newRow("a link to itself") << QStringLiteral("loop") << int(FolderListing::Status::Unreadable)
                                          << QStringLiteral("Too many levels of symbolic links");
    }
    void failures()
    {
        QFETCH(QString, make);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data-B"));
        if (make == u"file")
            QVERIFY(Fixture::writeFile(path, "x"));
        else if (make == u"loop")
            QVERIFY(QFile::link(path, path));
        const FolderListing listing = listFolder(path, QStringLiteral("*.csv"));
        QCOMPARE(int(listing.status), status);
        QCOMPARE(listing.reason, reason);
        QVERIFY(listing.entries.empty());
    }

    // The same names can be reused only while the folder's time proves them.
    void reuse()
    {
        QTemporaryDir dir;
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("a.csv")), "x"));
        QVERIFY(!listFolder(dir.path(), QStringLiteral("*.csv")).reusable); // changed just now
        QTest::qSleep(1100); // the folder's change time cannot be set back
        const FolderListing old = listFolder(dir.path(), QStringLiteral("*.csv"));
        QVERIFY(old.reusable);
        QCOMPARE(folderSignature(dir.path()), std::optional(old.signature));
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("b.csv")), "x"));
        QVERIFY(folderSignature(dir.path()) != std::optional(old.signature));
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
