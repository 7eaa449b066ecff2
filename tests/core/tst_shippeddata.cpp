// Every shipped table in Data-A and Data-B reads through ReadTableFile: 117
// pairs on the standard energy grid, energies rising, all values positive, no
// jump between neighbouring kerma factors of the size an exponent typo makes;
// the computed tables say so in their title; hydrogen's mended values.
#include "kermatablefile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <utility>

namespace {

// Reads the shipped CSV files from the source tree and checks them as data. initTestCase runs
// first and keeps the energies of the first table in m_grid; everyFile then holds each table
// against that grid, so it depends on initTestCase having passed. The tests for computed titles
// and for hydrogen open their files by name and do not use the grid.
const QString SourceDir = QStringLiteral(FLUVANE_SOURCE_DIR);

// The tissue tables, dry air and hydrogen, and the substitute tables computed
// from them by scripts/derive-elements.py.
constexpr int ShippedFileCount = 13 + 2 + 11;

// Folders come in a fixed order and names are sorted, so the first path, which supplies the
// reference grid, is the same on each run over the same files.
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
    void computedTablesSaySo_data();
    void computedTablesSaySo();
    void hydrogenMended();

private:
    // Indexed from 1 like the tables themselves; slot 0 stays empty.
    Table m_grid {};
};

void TestShippedData::initTestCase()
{
    const QStringList paths = shippedFiles();
    // Has to come before paths.first(), which needs a list that is not empty. It also catches a
    // table lost or added without the count being changed.
    QCOMPARE(paths.size(), ShippedFileCount);
    ViewState first;
    const auto failure = ReadTableFile(paths.first(), first);
    QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
    m_grid = first.EnergyTable;
    // Comparing the tables with each other would not notice a grid that is wrong in all of them,
    // so both ends are pinned to literal values. Compared as optionals, an empty slot fails
    // instead of being dereferenced.
    QCOMPARE(m_grid[1], std::optional<double>(2.53E-08));
    QCOMPARE(m_grid[TablePointCount], std::optional<double>(29.0));
}

void TestShippedData::everyFile_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : shippedFiles())
        QTest::newRow(qPrintable(QDir(SourceDir).relativeFilePath(path))) << path;
}

void TestShippedData::everyFile()
{
    QFETCH(QString, path);
    ViewState state;

    const auto failure = ReadTableFile(path, state);

    QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
    QVERIFY(!state.EnergyTable[0]);
    QVERIFY(!state.KermaTable[0]);
    for (int slot = 1; slot <= TablePointCount; ++slot) {
        // QVERIFY leaves the function on failure, so the dereferences below are reached only with
        // both values present.
        QVERIFY(state.EnergyTable[size_t(slot)] && state.KermaTable[size_t(slot)]);
        const double energy = *state.EnergyTable[size_t(slot)];
        const double kerma = *state.KermaTable[size_t(slot)];
        QCOMPARE(energy, *m_grid[size_t(slot)]);
        // The comparison with 0 already rejects NaN; isfinite is there for infinity.
        QVERIFY(energy > 0 && std::isfinite(energy));
        QVERIFY(kerma > 0 && std::isfinite(kerma));
        if (slot > 1) {
            QVERIFY(energy > *state.EnergyTable[size_t(slot - 1)]);
            // An exponent wrong by one makes a step of roughly 10 or 0.1 between close neighbours,
            // well outside 0.5 to 2.5. The divisor was found positive in the previous round.
            const double ratio = kerma / *state.KermaTable[size_t(slot - 1)];
            QVERIFY2(
                ratio > 0.5 && ratio < 2.5, qPrintable(QStringLiteral("pair %1 jumps by %2").arg(slot).arg(ratio)));
        }
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal counts of the pair and of each character alone mean that no line ends in a bare \n or
    // \r. With 117 pairs the count is 119, two lines more than the pairs.
    QCOMPARE(bytes.count("\r\n"), 2 + TablePointCount);
    QCOMPARE(bytes.count('\n'), 2 + TablePointCount);
    QCOMPARE(bytes.count('\r'), 2 + TablePointCount);
    QVERIFY(bytes.endsWith("\r\n"));

    const TablePreview preview = ReadTablePreview(path);
    QVERIFY(!preview.error);
    QVERIFY(!preview.title.isEmpty());
    QVERIFY(preview.density && *preview.density > 0);
}

void TestShippedData::computedTablesSaySo_data()
{
    QTest::addColumn<QString>("name");
    // These eleven names are the 11 in ShippedFileCount; a new computed table needs a change in
    // both places.
    for (const char* name : { "Water", "A-150", "Polyethylene", "PMMA", "Polystyrene", "Nylon-6-6", "Nylon-8062",
             "TE-gas-methane", "TE-gas-propane", "ME-liquid-sucrose", "ME-liquid" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestShippedData::computedTablesSaySo()
{
    QFETCH(QString, name);
    const TablePreview preview
        = ReadTablePreview(SourceDir + QStringLiteral("/Data-B/") + name + QStringLiteral(".csv"));
    QVERIFY(!preview.error);
    QVERIFY2(preview.title.endsWith(QStringLiteral(" (computed)")), qPrintable(preview.title));
}

void TestShippedData::hydrogenMended()
{
    ViewState state;
    QVERIFY(!ReadTableFile(SourceDir + QStringLiteral("/Data-B/Hydrogen.csv"), state));
    // Energy -> shipped value: two exponent typos of the source, and its slip at
    // 0.185 MeV mended to what the tissue tables imply (DATA-SOURCES.md).
    const std::pair<double, double> mends[]
        = { { 6.60E-01, 1.68E-14 }, { 7.00E-01, 1.73E-14 }, { 1.85E-01, 8.90E-15 } };
    int mended = 0;
    for (int slot = 1; slot <= TablePointCount; ++slot) {
        for (const auto& [energy, kerma] : mends) {
            // Exact equality: the number read from the file and the literal must give the same
            // double. An energy that differs at all is skipped, which the count at the end then
            // shows.
            if (*state.EnergyTable[size_t(slot)] == energy) {
                // QCOMPARE allows doubles a relative difference, not an absolute one, so values
                // near 1E-14 are still told apart.
                QCOMPARE(*state.KermaTable[size_t(slot)], kerma);
                ++mended;
            }
        }
    }
    // Without this, a table lacking one of the energies would pass with nothing compared.
    QCOMPARE(mended, 3);
}

FLUVANE_TEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
