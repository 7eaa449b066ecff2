// Saving through a temporary file: a failed save, on a full disk, in a
// read-only folder or from a failing writer, says why and leaves the old file
// byte for byte intact and nothing else behind.
#include "safesave.h"
#include "smalltmpfs.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

FLUVANE_TEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
