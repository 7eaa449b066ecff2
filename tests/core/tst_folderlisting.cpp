// Reading a folder for the file lists: which names, in which order, how a
// name that is not UTF-8 shows and opens again, and why a folder is not listed.
#include "folderlisting.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// Makes a file by its bytes, whatever they are.
bool makeFile(const QByteArray& path)
{
    FILE* file = std::fopen(path.constData(), "w");
    return file && std::fclose(file) == 0;
}

QStringList texts(std::initializer_list<const char*> utf8)
{
    QStringList out;
    for (const char* text : utf8)
        out << QString::fromUtf8(text);
    return out;
}

QStringList shownNames(const FolderListing& listing)
{
    QStringList shown;
    for (const auto& entry : listing.entries)
        shown << entry.shown;
    return shown;
}

}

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

    // The listing's order, and the comparison that places a name added later
    // among the rows, for names of every kind: upper and lower case, ASCII
    // punctuation between the letters' cases, letters beyond ASCII whose
    // lower case is elsewhere, and bytes that are not UTF-8.
    void order_data()
    {
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("letter case") << QList<QByteArray> { "b.csv", "B.csv", "a.CSV", "A.csv", "ab.csv", "Aa.csv" }
                                     << texts({ "A.csv", "a.CSV", "Aa.csv", "ab.csv", "B.csv", "b.csv" });
        // '_' lies between the upper- and lower-case letters, '[' before the
        // lower case: case is ignored by lowering, not by raising.
        QTest::newRow("punctuation") << QList<QByteArray> { "_z.csv", "Z.csv", "[.csv", "z1.csv", "-.csv", "9.csv" }
                                     << texts({ "-.csv", "9.csv", "[.csv", "_z.csv", "Z.csv", "z1.csv" });
        QTest::newRow("beyond ascii") << QList<QByteArray> { "\xC3\x89t\xC3\xA9.csv", "\xC3\xA9t\xC3\xA9.csv",
            "eta.csv", "Zeta.csv", "\xCE\x94.csv", "\xE7\xAD\x8B.csv" }
                                      << texts({ "eta.csv", "Zeta.csv", "Été.csv", "été.csv", "Δ.csv", "筋.csv" });
        QTest::newRow("not utf-8") << QList<QByteArray> { "\xFF.csv", "\xC3.csv", "z.csv", "\xC3\xBF.csv" }
                                   << texts({ "z.csv", "ÿ.csv", "\\xC3.csv", "\\xFF.csv" });
    }
    void order()
    {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        for (const QByteArray& native : names)
            QVERIFY(makeFile(root + native));
        const FolderListing listing = listFolder(dir.path(), QStringLiteral("*.csv"));
        QCOMPARE(shownNames(listing), expected);
        // Every pair in the listing's order, one way only.
        for (size_t i = 0; i < listing.entries.size(); ++i) {
            for (size_t j = 0; j < listing.entries.size(); ++j)
                QCOMPARE(listsBefore(listing.entries[i].name, listing.entries[j].name), i < j);
        }
        for (const auto& entry : listing.entries)
            QCOMPARE(std::remove(QByteArray(root + FileNames::encode(entry.name)).constData()), 0);
    }

    // One name looked at as a read of the folder would look at it.
    void oneName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown"); // "" when not listed
        QTest::addColumn<bool>("link");
        QTest::newRow("a table") << QByteArray("Air.csv") << QStringLiteral("Air.csv") << false;
        QTest::newRow("upper-case extension") << QByteArray("AIR.CSV") << QStringLiteral("AIR.CSV") << false;
        QTest::newRow("not utf-8") << QByteArray("Bad\xFF.csv") << QStringLiteral("Bad\\xFF.csv") << false;
        QTest::newRow("gone") << QByteArray("Gone.csv") << QString() << false;
        QTest::newRow("another pattern") << QByteArray("notes.txt") << QString() << false;
        QTest::newRow("hidden") << QByteArray(".Air.csv") << QString() << false;
        QTest::newRow("a folder") << QByteArray("folder.csv") << QString() << false;
        QTest::newRow("a link") << QByteArray("link.csv") << QStringLiteral("link.csv") << true;
        QTest::newRow("a dangling link") << QByteArray("dangling.csv") << QString() << true;
        QTest::newRow("a path") << QByteArray("folder.csv/Air.csv") << QString() << false;
    }
    void oneName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        for (const char* made : { "Air.csv", "AIR.CSV", "notes.txt", ".Air.csv", "Bad\xFF.csv" })
            QVERIFY(makeFile(root + made));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.csv")));
        QVERIFY(makeFile(root + "folder.csv/Air.csv"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Air.csv")), dir.filePath(QStringLiteral("link.csv"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling.csv"))));
        bool isLink = !link;
        const std::optional<FolderListing::Entry> entry
            = listedEntry(dir.path(), name, QStringLiteral("*.csv"), isLink);
        QCOMPARE(entry ? entry->shown : QString(), shown);
        QCOMPARE(isLink, link);
        if (entry)
            QCOMPARE(FileNames::encode(entry->name), name);
        // As the whole folder's listing has it.
        const QStringList listed = shownNames(listFolder(dir.path(), QStringLiteral("*.csv")));
        QCOMPARE(listed.contains(shown), !shown.isEmpty());
        QCOMPARE(std::remove(QByteArray(root + "Bad\xFF.csv").constData()), 0);
    }

    // The names reported are those created, removed, renamed or changed
    // since the last look; a change to the folder itself cannot be told.
    void watch()
    {
        QTemporaryDir dir;
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("a.csv")), "x"));
        FolderWatch watch;
        if (!watch.start(dir.path()))
            QSKIP("this folder's changes are not reported here");
        const std::optional<FolderSignature> signature = folderSignature(dir.path());
        QVERIFY(signature);
        QVERIFY(watch.watches(*signature));
        QCOMPARE(watch.takeChangedNames(), std::optional(std::vector<QByteArray>()));
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("b.csv")), "x"));
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("b.csv")), "y")); // the same name once
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("a.csv")), dir.filePath(QStringLiteral("c.csv"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d")));
        QCOMPARE(watch.takeChangedNames(),
            std::optional(std::vector<QByteArray> {
                QByteArray("a.csv"), QByteArray("b.csv"), QByteArray("c.csv"), QByteArray("d") }));
        QCOMPARE(watch.takeChangedNames(), std::optional(std::vector<QByteArray>()));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("b.csv"))));
        QCOMPARE(watch.takeChangedNames(), std::optional(std::vector<QByteArray> { QByteArray("b.csv") }));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner)); // the folder's own change
        QCOMPARE(watch.takeChangedNames(), std::nullopt);
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Another folder at the same path is not the one watched.
        const QString moved = dir.path() + QStringLiteral("-moved");
        QVERIFY(QDir().rename(dir.path(), moved));
        QVERIFY(QDir().mkdir(dir.path()));
        QCOMPARE(watch.takeChangedNames(), std::nullopt);
        const std::optional<FolderSignature> other = folderSignature(dir.path());
        QVERIFY(other);
        QVERIFY(!watch.watches(*other));
        QVERIFY(QDir(moved).removeRecursively());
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
