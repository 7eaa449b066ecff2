// Saving through a temporary file: a failed save, on a full disk, in a
// read-only folder or from a failing writer, says why and leaves the old file
// byte for byte intact and nothing else behind. A device or a FIFO at the
// target is written into, a socket refused; neither is ever replaced.
#include "filenodes.h"
#include "safesave.h"
#include "smalltmpfs.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SpecialKind)

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}

class TestSafeSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesAndReplaces();
    void failingWriterKeepsTheOldFile();
    void missingFolder();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderKeepsTheOldFile();
    void specialFilesAreNeverReplaced_data();
    void specialFilesAreNeverReplaced();
};

void TestSafeSave::savesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QCOMPARE(saveFileSafely(path, QByteArray("first\r\n")), std::nullopt);
    QCOMPARE(contents(path), QByteArray("first\r\n"));
    QCOMPARE(saveFileSafely(path, QByteArray("second\r\n")), std::nullopt);
    QCOMPARE(contents(path), QByteArray("second\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("t.csv") });
}

void TestSafeSave::failingWriterKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.png"));
    writePlain(path, "old");
    const auto failure = saveFileSafely(path, [](QIODevice& device, QString* error) {
        device.write(QByteArray(100000, 'n'));
        *error = QStringLiteral("the image could not be encoded");
        return false;
    });
    QCOMPARE(failure.value_or(QString()), QStringLiteral("cannot save %1: the image could not be encoded").arg(path));
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("t.png") });
}

void TestSafeSave::missingFolder()
{
    QTemporaryDir dir;
    const auto failure = saveFileSafely(dir.filePath(QStringLiteral("no/t.csv")), QByteArray("x"));
    QVERIFY(failure);
    QVERIFY2(failure->startsWith(QStringLiteral("cannot save %1: ").arg(dir.filePath(QStringLiteral("no/t.csv")))),
        qPrintable(*failure));
}

void TestSafeSave::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("full"); // false: the disk fills up in the middle of the save
    // Small enough to sit in the write buffer until the final flush, and larger than it.
    QTest::newRow("fits the write buffer") << 2000 << true;
    QTest::newRow("larger than the write buffer") << 200000 << true;
    // Part of the content fits: the system's reason is given all the same.
    QTest::newRow("fills up while writing") << 200000 << false;
    QTest::newRow("fills up at the final flush") << 6000 << false;
}

void TestSafeSave::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, full);
    QTemporaryDir dir;
    SmallTmpfs disk(dir.path());
    if (!disk.mounted())
        QSKIP("mounting a small tmpfs needs root (the test command runs as root in CI)");
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    const QByteArray old = QByteArray("old table\r\n").repeated(100);
    writePlain(path, old);
    QVERIFY(disk.fill());
    if (!full) // room for a page or two of the new file
        QVERIFY(QFile::resize(
            dir.filePath(QStringLiteral("filler")), QFileInfo(dir.filePath(QStringLiteral("filler"))).size() - 5000));

    const auto failure = saveFileSafely(path, QByteArray(size, 'n'));

    QVERIFY(failure);
    QCOMPARE(*failure, QStringLiteral("cannot save %1: No space left on device").arg(path));
    QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("filler"), QStringLiteral("table.csv") }));
}

void TestSafeSave::readOnlyFolderKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    std::optional<SmallTmpfs> disk;
    if (::geteuid() == 0) {
        // Root writes through permission bits: make the file system read-only instead.
        disk.emplace(dir.path());
        if (!disk->mounted())
            QSKIP("mounting a small tmpfs needs root");
        writePlain(path, "old");
        QVERIFY(disk->remountReadOnly());
    } else {
        writePlain(path, "old");
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    const auto failure = saveFileSafely(path, QByteArray("new"));

    QVERIFY(failure);
    // QSaveFile checks the existing file first and says so in its own words.
    QCOMPARE(*failure, QStringLiteral("cannot save %1: Existing file %1 is not writable").arg(path));
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("table.csv") });
    if (::geteuid() != 0)
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSafeSave::specialFilesAreNeverReplaced_data()
{
    QTest::addColumn<SpecialKind>("kind");
    QTest::addColumn<bool>("reader"); // a FIFO's reader is there
    QTest::addColumn<bool>("linked"); // saved through a link to the node
    QTest::addColumn<QString>("reason"); // empty: the save succeeds
    const QString full = QStringLiteral("No space left on device");
    const QString noReader = QStringLiteral("it is a FIFO that nothing reads from");
    const QString socket
        = QStringLiteral("it is a socket; only regular files, character devices and FIFOs are written");
    for (const bool linked : { false, true }) {
        const char* via = linked ? ", through a link" : "";
        QTest::addRow("null device%s", via) << SpecialKind::NullDevice << false << linked << QString();
        QTest::addRow("full device%s", via) << SpecialKind::FullDevice << false << linked << full;
        QTest::addRow("FIFO with a reader%s", via) << SpecialKind::Fifo << true << linked << QString();
        QTest::addRow("FIFO without a reader%s", via) << SpecialKind::Fifo << false << linked << noReader;
        QTest::addRow("socket%s", via) << SpecialKind::Socket << false << linked << socket;
    }
}

void TestSafeSave::specialFilesAreNeverReplaced()
{
    QFETCH(SpecialKind, kind);
    QFETCH(bool, reader);
    QFETCH(bool, linked);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("node"));
    if (!makeSpecialFile(node, kind))
        QSKIP("mknod of a character device needs root (the test command runs as root in CI)");
    const QString kindBefore = entryKind(node);
    const QString path = linked ? dir.filePath(QStringLiteral("link.csv")) : node;
    if (linked)
        QVERIFY(QFile::link(node, path));
    std::optional<FifoReader> fifoReader;
    if (reader) {
        fifoReader.emplace(node);
        QVERIFY(fifoReader->isOpen());
    }
    QVERIFY(!saveReplacesEntry(path));

    const QByteArray bytes = QByteArray("table\r\n").repeated(1000);
    const auto failure = saveFileSafely(path, bytes);

    if (reason.isEmpty())
        QCOMPARE(failure, std::nullopt);
    else
        QCOMPARE(failure.value_or(QString()), QStringLiteral("cannot save %1: %2").arg(path, reason));
    if (fifoReader)
        QCOMPARE(fifoReader->readAvailable(), bytes);
    // The node is still what it was, and nothing else is left beside it.
    QCOMPARE(entryKind(node), kindBefore);
    if (linked)
        QCOMPARE(entryKind(path), QStringLiteral("link"));
    QStringList expected { QStringLiteral("node") };
    if (linked)
        expected.prepend(QStringLiteral("link.csv"));
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), expected);
}

FLUVANE_TEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
