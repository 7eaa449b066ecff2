// Every shipped table in Data-A and Data-B reads through ReadTableFile: 117
// pairs on the standard energy grid, energies rising, all values positive, and
// no jump between neighbouring kerma factors of the size an exponent typo makes.
#include "kermatablefile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Goes through the CSV files of both data folders, taking the first table's energies as the
// reference for the rest. QTest calls initTestCase before the other slots, and m_grid carries its
// result to everyFile, which runs once per file. The hydrogen test reads its one file afresh and
// needs nothing from the others.
const QString SourceDir = QStringLiteral(FLUVANE_SOURCE_DIR);

// Called both for the reference table and for the rows, so the two work from the same sorted list.
// A folder that does not exist adds no paths and raises no error; the count in initTestCase is
// what notices.
QStringList shippedFiles()
{
    QStringList paths;
    for (const QString& folder : { QStringLiteral("Data-A"), QStringLiteral("Data-B") }) {
        const QDir dir(SourceDir + QLatin1Char('/') + folder);
        for (const QString& name : dir.entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
    }
    return paths;
}

}

class TestShippedData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFile_data();
    void everyFile();
    void hydrogenTyposMended();

private:
    // Written once in initTestCase and only read afterwards.
    Table m_grid {};
};

void TestShippedData::initTestCase()
{
    const QStringList paths = shippedFiles();
    QCOMPARE(paths.size(), 15);
    ViewState first;
    const auto failure = ReadTableFile(paths.first(), first);
    // The message is asked for only when there is a failure, since an empty result has none to
    // give.
    QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
    m_grid = first.EnergyTable;
    // Fixes the first and last energies by value, as the other tables are only compared with this
    // one.
    QCOMPARE(m_grid[1], std::optional<double>(2.53E-08));
    QCOMPARE(m_grid[TablePointCount], std::optional<double>(29.0));
}

void TestShippedData::everyFile_data()
{
    QTest::addColumn<QString>("path");
    // The path relative to the source folder becomes the row's name, so a failing run names the
    // table.
    for (const QString& path : shippedFiles())
        QTest::newRow(qPrintable(QDir(SourceDir).relativeFilePath(path))) << path;
}

void TestShippedData::everyFile()
{
    QFETCH(QString, path);
    ViewState state;

    const auto failure = ReadTableFile(path, state);

    QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
    // Pairs start at slot 1, so a value in slot 0 would mean the reader had shifted them.
    QVERIFY(!state.EnergyTable[0]);
    QVERIFY(!state.KermaTable[0]);
    for (int slot = 1; slot <= TablePointCount; ++slot) {
        QVERIFY(state.EnergyTable[size_t(slot)] && state.KermaTable[size_t(slot)]);
        const double energy = *state.EnergyTable[size_t(slot)];
        const double kerma = *state.KermaTable[size_t(slot)];
        QCOMPARE(energy, *m_grid[size_t(slot)]);
        QVERIFY(energy > 0 && std::isfinite(energy));
        QVERIFY(kerma > 0 && std::isfinite(kerma));
        // The first pair has no neighbour below it; comparing starts with the second.
        if (slot > 1) {
            QVERIFY(energy > *state.EnergyTable[size_t(slot - 1)]);
            // From 1.0E-14, a next value of 1.2E-14 gives 1.2 and passes, while 1.2E-13 gives 12
            // and fails, with the pair's number in the message.
            const double ratio = kerma / *state.KermaTable[size_t(slot - 1)];
            QVERIFY2(
                ratio > 0.5 && ratio < 2.5, qPrintable(QStringLiteral("pair %1 jumps by %2").arg(slot).arg(ratio)));
        }
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read again as raw bytes, because the parsed table does not show how its lines end.
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("\r\n"), 2 + TablePointCount);
    QCOMPARE(bytes.count('\n'), 2 + TablePointCount);
    QCOMPARE(bytes.count('\r'), 2 + TablePointCount);
    // The last line must be terminated too, with nothing after it.
    QVERIFY(bytes.endsWith("\r\n"));

    const TablePreview preview = ReadTablePreview(path);
    QVERIFY(!preview.error);
    QVERIFY(!preview.title.isEmpty());
    // The density is optional, so its presence is tested before its value.
    QVERIFY(preview.density && *preview.density > 0);
}

void TestShippedData::hydrogenTyposMended()
{
    ViewState state;
    QVERIFY(!ReadTableFile(SourceDir + QStringLiteral("/Data-B/Hydrogen.csv"), state));
    // Counts the mended energies met in the loop, since a comparison that is never reached cannot
    // fail.
    int mended = 0;
    for (int slot = 1; slot <= TablePointCount; ++slot) {
        if (*state.EnergyTable[size_t(slot)] == 6.60E-01) {
            QCOMPARE(*state.KermaTable[size_t(slot)], 1.68E-14);
            ++mended;
        }
        if (*state.EnergyTable[size_t(slot)] == 7.00E-01) {
            QCOMPARE(*state.KermaTable[size_t(slot)], 1.73E-14);
            ++mended;
        }
        if (*state.EnergyTable[size_t(slot)] == 1.85E-01)
            QCOMPARE(*state.KermaTable[size_t(slot)], 8.67E-15); // kept as published, see DATA-SOURCES.md
    }
    // One for 0.66 and one for 0.7; the check at 0.185 does not add to the count.
    QCOMPARE(mended, 2);
}

QTEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
