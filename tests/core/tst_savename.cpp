// The name logic of saving: proposed names cut in bytes at a character
// boundary, the suffix of the format chosen, and what counts as already there.
#include "savename.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>

// Runs four data-driven tests on the SaveName functions: QTest calls each _data slot to fill a
// table, then runs the slot of the same name once per row, and QFETCH reads the columns by name.
// The first three tests pass plain strings, with paths the test never creates. The last needs a
// real file system, so it builds its own temporary folder for each row. No state passes from one
// row to the next, so a row can be added or run alone.
class TestSaveName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutToBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("cut");
        const QString kanji = QStringLiteral("筋"); // 3 bytes
        const QString face = QString::fromUcs4(U"\U0001F600"); // 4 bytes, a surrogate pair
        const QString accented = QStringLiteral("e\u0301"); // é as e and a combining accent, 3 bytes
        QTest::newRow("fits") << QStringLiteral("Muscle") << 255 << QStringLiteral("Muscle");
        QTest::newRow("ascii") << QString(300, QLatin1Char('m')) << 255 << QString(255, QLatin1Char('m'));
        // 255 / 3 = 85 exactly, so the limit falls between two characters and the whole of it is
        // used.
        QTest::newRow("japanese at a boundary") << kanji.repeated(100) << 255 << kanji.repeated(85);
        // 84 characters take 252 bytes. The 2 bytes left cannot hold an 85th, so the result stays
        // below the limit instead of ending in part of a character.
        QTest::newRow("japanese inside a character") << kanji.repeated(100) << 254 << kanji.repeated(84);
        // The letter and one face take 1 + 4 = 5 bytes, and a second face would make 9, over the
        // limit of 8. QString stores the face as two units, so a cut between them would leave half
        // a character.
        QTest::newRow("surrogate pair kept whole")
            << QStringLiteral("a") + face.repeated(3) << 8 << QString(QStringLiteral("a") + face);
        // Two accented letters take 6 bytes. A third e would still fit as byte 7, but its accent
        // would end at byte 9, so the letter goes too rather than losing its accent.
        QTest::newRow("combining mark kept with its letter") << accented.repeated(3) << 8 << accented.repeated(2);
        QTest::newRow("nothing fits") << kanji << 2 << QString();
    }
    void cutToBytes()
    {
        QFETCH(QString, name);
        QFETCH(int, maxBytes);
        QFETCH(QString, cut);
        QCOMPARE(SaveName::cutToBytes(name, maxBytes), cut);
        // Checks the row itself: an expected name longer than its own limit fails here, even if
        // the function returned the same.
        QVERIFY(SaveName::bytes(cut) <= maxBytes);
    }

    void withSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("path");
        QTest::newRow("its own suffix") << "/d/x.pdf"
                                        << "pdf"
                                        << "/d/x.pdf";
        // The suffix is matched without regard to case and the typed spelling is kept, so x.PDF
        // becomes neither x.pdf nor x.PDF.pdf.
        QTest::newRow("its own suffix, other case") << "/d/x.PDF"
                                                    << "pdf"
                                                    << "/d/x.PDF";
        // A different suffix counts as part of the name: the chosen one is added after it, not put
        // in its place.
        QTest::newRow("another format's suffix") << "/d/x.png"
                                                 << "pdf"
                                                 << "/d/x.png.pdf";
        QTest::newRow("no suffix") << "/d/x"
                                   << "svg"
                                   << "/d/x.svg";
        // Here .png is the whole name, not a suffix after one, so the suffix is still added.
        QTest::newRow("only the suffix") << "/d/.png"
                                         << "png"
                                         << "/d/.png.png";
        // Only the part after the last slash is looked at; a match in the folder's name must not
        // stop the suffix from being added.
        QTest::newRow("suffix in the folder only") << "/d.png/x"
                                                   << "png"
                                                   << "/d.png/x.png";
    }
    void withSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, suffix);
        QFETCH(QString, path);
        QCOMPARE(SaveName::withSuffix(typed, suffix), path);
    }

    void nameTooLong_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("tooLong");
        // 251 letters and the 4 bytes of .png make 255, the longest name accepted. The next row is
        // one byte over.
        QTest::newRow("255 bytes") << QStringLiteral("/d/") + QString(251, QLatin1Char('a')) + QStringLiteral(".png")
                                   << false;
        QTest::newRow("256 bytes") << QStringLiteral("/d/") + QString(252, QLatin1Char('a')) + QStringLiteral(".png")
                                   << true;
        // 86 characters, fewer than 255, but 258 bytes.
        QTest::newRow("japanese, 258 bytes") << QStringLiteral("/d/") + QStringLiteral("肺").repeated(86) << true;
        // Only the last part of the path is measured: x.png is 5 bytes, and the 300 bytes of the
        // folder's name do not count.
        QTest::newRow("long folder, short name")
            << QStringLiteral("/") + QString(300, QLatin1Char('d')) + QStringLiteral("/x.png") << false;
    }
    void nameTooLong()
    {
        QFETCH(QString, path);
        QFETCH(bool, tooLong);
        QCOMPARE(SaveName::nameTooLong(path), tooLong);
    }

    void isTaken_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("taken");
        QTest::newRow("nothing") << "none.png" << false;
        QTest::newRow("a file") << "file.png" << true;
        QTest::newRow("a folder") << "folder" << true;
        QTest::newRow("a link to a file") << "link.png" << true;
        // A check that follows the link finds nothing there, yet the name is in use, so the link
        // itself has to count. The same holds for the loop below, which never resolves.
        QTest::newRow("a link to nothing") << "dangling.png" << true;
        QTest::newRow("a link into a loop") << "loop.png" << true;
        // Written into or refused by the save, never replaced.
        QTest::newRow("a FIFO") << "fifo.png" << false;
        // Unlike the dangling link, this one has a target, and the target's kind decides the
        // answer.
        QTest::newRow("a link to a FIFO") << "fifolink.png" << false;
    }
    void isTaken()
    {
        QFETCH(QString, entry);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir d(dir.path());
        QFile file(d.filePath(QStringLiteral("file.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(d.mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("file.png")), d.filePath(QStringLiteral("link.png"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone.png")), d.filePath(QStringLiteral("dangling.png"))));
        // The two links point at each other. The first is made before its target exists, which a
        // symbolic link allows.
        QVERIFY(QFile::link(d.filePath(QStringLiteral("loop2.png")), d.filePath(QStringLiteral("loop.png"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("loop.png")), d.filePath(QStringLiteral("loop2.png"))));
        // QFile has no call that makes a FIFO, hence the POSIX one with the path in its native
        // bytes. Nothing holds the other end open, so a check that opened the FIFO to read could
        // block here.
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        QVERIFY(QFile::link(d.filePath(QStringLiteral("fifo.png")), d.filePath(QStringLiteral("fifolink.png"))));
        // Every row gets the same full set of entries, and only the name asked about differs;
        // none.png is the one never made.
        QCOMPARE(SaveName::isTaken(d.filePath(entry)), taken);
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestSaveName)
#include "tst_savename.moc"
