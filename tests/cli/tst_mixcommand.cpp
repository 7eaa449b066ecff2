// `fluvane mix` run as a real process: every refusal exits 2 with one line
// naming the problem, prints nothing on standard output and leaves the target
// folder as it was; the tables it writes, to a file, a folder or standard
// output; that it reads title, density and composition as the composition
// dialog does; with the real elemental factors, the shipped computed tables.
#include "compositiondraft.h"
#include "elementtable.h"
#include "filenodes.h"
#include "kermatablefile.h"
#include "kermatablewriter.h"
#include "massfractions.h"
#include "mixture.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Judges the mix command by its exit code, its two streams and what it leaves in a temporary
// folder. mix() starts the runner and, by default, points it at the fixture factors through an
// environment variable; expectedTable() and the dialog's draft compute the expected bytes in this
// process from the same fixtures, so both sides have to use one set. roughTablesWarn() and
// shippedComputedTables() use the built-in factors instead and skip without them. Refused input
// exits with 2, a failed write with 1. SpecialKind is registered as a metatype so that test rows
// can carry it.
Q_DECLARE_METATYPE(SpecialKind)

namespace {

const QString Runner = QStringLiteral(MIX_RUNNER);
// Read by the child, through FLUVANE_TEST_ELEMENTS, and by fixtureTable() here. Expected and
// actual tables agree only while both use this folder.
const QString FixtureDir = QStringLiteral(FLUVANE_SOURCE_DIR "/tests/core/fixtures");
const QString SourceDir = QStringLiteral(FLUVANE_SOURCE_DIR);

// The streams stay raw bytes, because tables are compared byte for byte, line ends included.
struct Run {
    // Kept at -1 when the runner did not start, crashed or timed out, so it cannot pass for an
    // expected 0, 1 or 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Passes the arguments on unchanged. With `stdoutFile` set, standard output goes to that file and
// Run::out stays empty, while standard error is still captured.
Run mix(const QStringList& arguments, bool fixtureTable = true, const QString& stdoutFile = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is removed, not just left unset, because the test's own environment may hold it
    // and would pass it on to a run meant for the built-in factors.
    if (fixtureTable)
        environment.insert(QStringLiteral("FLUVANE_TEST_ELEMENTS"), FixtureDir);
    else
        environment.remove(QStringLiteral("FLUVANE_TEST_ELEMENTS"));
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(Runner, arguments);
    // Gives the child end of file on standard input, so it cannot sit waiting for text.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// Every name and content under the folder, to see that nothing changed.
QStringList snapshot(const QString& dir)
{
    QStringList entries;
    // Hidden and System bring in dot files, broken links and special files, so a leftover
    // temporary file shows up too. Meant for folders of regular files: opening a FIFO for reading
    // would wait for a writer.
    QDirIterator it(
        dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder cannot be opened as a file and gets "-", which no SHA-256 text of 64 hex digits
        // can equal; it is still listed by name.
        const QByteArray hash = file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
            : QByteArray("-");
        entries << QDir(dir).relativeFilePath(path) + QLatin1Char(' ') + QString::fromLatin1(hash);
    }
    // QDirIterator promises no order, so two listings of the same folder compare equal only after
    // sorting.
    entries.sort();
    return entries;
}

// std::get throws if reading gave an error instead of a table, so a damaged fixture stops the test
// rather than yielding a wrong expectation.
ElementTable fixtureTable()
{
    QFile factors(FixtureDir + QStringLiteral("/kerma-elements-fixture.tsv"));
    QFile covariance(FixtureDir + QStringLiteral("/kerma-elements-cov-fixture.tsv"));
    return std::get<ElementTable>(ElementTable::read(factors, QString(), covariance, QString()));
}

// Takes the same path as a table made by the library: parse the fractions, mix the factors, write
// the text. The caller passes the title with its "(computed)" ending. Fractions that do not parse
// or mix make std::get throw.
QByteArray expectedTable(const QString& title, double density, const QString& fractions, const ElementTable& table)
{
    const auto mixed = computeMixture(std::get<Composition>(parseMassFractions(fractions)), table, {});
    return kermaTableText(title, density, std::get<Mixture>(mixed));
}

// Decodes as UTF-8, so literals with non-ASCII titles arrive intact. The list is returned by
// value, which lets callers append a run-time path with <<, often as the value of a trailing
// "--output".
QStringList args(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* a : list)
        result << QString::fromUtf8(a);
    return result;
}

}

// QtTest runs a slot once for each row of the slot with the same name and "_data". The cases that
// write make their own temporary folder, so none depends on files from another.
class TestMixCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refused_data();
    void refused();
    void toStandardOutput();
    void toFolderAndFile();
    void existingFileNeedsForce();
    void specialFilesAreNeverReplaced_data();
    void specialFilesAreNeverReplaced();
    void report();
    void roughTablesWarn();
    void standardOutputFails();
    void help();
    void readsAsTheDialog_data();
    void readsAsTheDialog();
    void shippedComputedTables_data();
    void shippedComputedTables();
};

void TestMixCommand::refused_data()
{
    // The message is all that follows "fluvane mix: " on the line, not a part of it. DIR in it
    // stands for the temporary folder, whose name is known only when the row runs. Positions count
    // from 1.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each row is completed with --output DIR unless it names --output itself.
    QTest::newRow("unknown element in a formula")
        << args({ "--title", "X", "--density", "1", "--formula", "H2Xx" })
        << QStringLiteral("--formula \"H2Xx\": position 3: unknown element symbol \"Xx\"");
    // Ca is a known symbol, unlike Xx above, but the fixture factors do not cover it. The elements
    // listed in the message are those of the fixture, so changing the fixture changes this text.
    QTest::newRow("element without factor")
        << args({ "--title", "X", "--density", "1", "--formula", "Ca10(PO4)6(OH)2" })
        << QStringLiteral("--formula \"Ca10(PO4)6(OH)2\": position 1: no elemental kerma factor for Ca (the data give "
                          "factors for H, C, N, O, Na, Ar only)");
    // Names the opening bracket, the fifth character of "Ca10(PO4", and not the end of the text
    // where the closing one is missed.
    QTest::newRow("malformed formula") << args({ "--title", "X", "--density", "1", "--formula", "Ca10(PO4" })
                                       << QStringLiteral("--formula \"Ca10(PO4\": position 5: \"(\" is not closed");
    QTest::newRow("count of 0") << args({ "--title", "X", "--density", "1", "--formula", "H0" })
                                << QStringLiteral("--formula \"H0\": position 2: a count of 0");
    QTest::newRow("blank in a formula") << args({ "--title", "X", "--density", "1", "--formula", "H2 O" })
                                        << QStringLiteral("--formula \"H2 O\": position 3: stray character \" \"");
    // Position 6 is the "x", where the number breaks off: H, colon, 0, point and 1 take the first
    // five places.
    QTest::newRow("malformed fraction")
        << args({ "--title", "X", "--density", "1", "--fractions", "H:0.1x,O:0.9" })
        << QStringLiteral("--fractions \"H:0.1x,O:0.9\": position 6: the fraction of H is not a number: \"0.1x\"");
    // 0.2 + 0.7 = 0.9 misses 1 by 0.1, far more than the 0.005 allowed for rounded fractions.
    QTest::newRow("fractions not summing to 1")
        << args({ "--title", "X", "--density", "1", "--fractions", "H:0.2,O:0.7" })
        << QStringLiteral("--fractions \"H:0.2,O:0.7\": the fractions sum to 0.9, not 1 (within 0.005)");
    // Argon alone has no other element to make up for its factor of 0 at 2.53E-08 MeV, so the
    // table would hold a value that is not positive.
    QTest::newRow("zero kerma") << args({ "--title", "X", "--density", "1", "--fractions", "Ar 1" })
                                << QStringLiteral(
                                       "--fractions \"Ar 1\": the tables leave the elemental kerma factor at 0 "
                                       "for Ar at 1 energy (2.53E-08 MeV), so the computed kerma factor is "
                                       "not positive there");
    QTest::newRow("density zero") << args({ "--title", "X", "--density", "0", "--formula",
        "H2O" }) << QStringLiteral("--density: the density must be a positive finite number (g/cm³), not 0");
    QTest::newRow("density negative") << args({ "--title", "X", "--density", "-1", "--formula",
        "H2O" }) << QStringLiteral("--density: the density must be a positive finite number (g/cm³), not -1");
    // Overflows a double, so it is refused as unreadable text and not by the check for a positive
    // finite number that 0 and -1 reach.
    QTest::newRow("density infinite") << args({ "--title", "X", "--density", "1e999", "--formula",
        "H2O" }) << QStringLiteral("--density: \"1e999\" is not a number (write it with \".\", as 1.05)");
    QTest::newRow("density nan") << args({ "--title", "X", "--density", "nan", "--formula", "H2O" })
                                 << QStringLiteral("--density: \"nan\" is not a number (write it with \".\", as 1.05)");
    QTest::newRow("density with a decimal comma")
        << args({ "--title", "X", "--density", "1,05", "--formula", "H2O" })
        << QStringLiteral("--density: \"1,05\" is not a number (write it with \".\", as 1.05)");
    // A title of blanks only counts as empty.
    QTest::newRow("empty title") << args({ "--title", " ", "--density", "1", "--formula", "H2O" })
                                 << QStringLiteral("--title: the title is empty");
    // The "\n" is a real line feed inside one argument: after "a" it is character 2. In the table
    // the title has a line to itself, which a line end would break in two.
    QTest::newRow("title with a line end")
        << args({ "--title", "a\nb", "--density", "1", "--formula", "H2O" })
        << QStringLiteral("--title: the title holds a line end or control character (U+000A) at position 2");
    QTest::newRow("title that cannot be a file name")
        << args({ "--title", "..", "--density", "1", "--formula", "H2O" })
        << QStringLiteral("--title: the title \"..\" leaves nothing to name a file with");
    // 252 letters and ".csv" make 256 bytes, one more than allowed; 251 letters would just fit.
    QTest::newRow("title too long for a file name")
        << (QStringList { QStringLiteral("--title"), QStringLiteral("x").repeated(252) }
               + args({ "--density", "1", "--formula", "H2O" }))
        << QStringLiteral("--title: the file name the title gives would be 256 bytes long; at most 255 are allowed");
    QTest::newRow("both formula and fractions")
        << args({ "--title", "X", "--density", "1", "--formula", "H2O", "--fractions", "H 1" })
        << QStringLiteral("give either --formula or --fractions, not both");
    QTest::newRow("neither formula nor fractions") << args(
        { "--title", "X", "--density", "1" }) << QStringLiteral("give either --formula or --fractions, not neither");
    QTest::newRow("title missing") << args({ "--density", "1", "--formula", "H2O" })
                                   << QStringLiteral("--title is missing (fluvane mix --help shows how to call it)");
    QTest::newRow("option twice") << args({ "--title", "X", "--title", "Y", "--density", "1", "--formula", "H2O" })
                                  << QStringLiteral("--title is given twice (fluvane mix --help shows the usage)");
    QTest::newRow("unknown option") << args({ "--title", "X", "--density", "1", "--formula", "H2O", "--colour", "red" })
                                    << QStringLiteral("Unknown option 'colour'. (fluvane mix --help shows the usage)");
    QTest::newRow("stray argument") << args({ "--title", "X", "--density", "1", "--formula", "H2O", "extra" })
                                    << QStringLiteral("unexpected argument \"extra\"");
    // Since "--output" is already in the list, refused() adds no folder, and the option is left at
    // the end without a value.
    QTest::newRow("output missing") << args({ "--title", "X", "--density", "1", "--formula", "H2O",
        "--output" }) << QStringLiteral("Missing value after '--output'. (fluvane mix --help shows the usage)");
    // The title gives the file name Old.csv, which refused() puts into the folder before each run.
    QTest::newRow("existing file without --force")
        << args({ "--title", "Old", "--density", "1", "--formula", "H2O" })
        << QStringLiteral("--output: \"DIR/Old.csv\" exists; --force replaces it");
}

void TestMixCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    {
        // The braces close the file before the snapshot and the child's run, so its content is on
        // disk by then.
        QFile old(dir.filePath(QStringLiteral("Old.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an old table\r\n");
    }
    if (!arguments.contains(QStringLiteral("--output")))
        arguments << QStringLiteral("--output") << dir.path();
    const QStringList before = snapshot(dir.path());

    const Run run = mix(arguments);

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // Compares the complete standard error: prefix, message with the real folder put in for DIR,
    // and a single line end. Any further line fails the row.
    QCOMPARE(QString::fromUtf8(run.err),
        QStringLiteral("fluvane mix: ") + QString(message).replace(QStringLiteral("DIR"), dir.path())
            + QLatin1Char('\n'));
    // Shows that Old.csv kept its content and that no table, composition or temporary file was
    // left behind.
    QCOMPARE(snapshot(dir.path()), before);
}

void TestMixCommand::toStandardOutput()
{
    // Fractions may be written with colons and commas, as here, or with blanks, as in report().
    // "-" as the output sends the table to standard output.
    const Run run = mix(
        args({ "--title", "Water", "--density", "1.0", "--fractions", "H:0.111898,O:0.888102", "--output", "-" }));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out,
        expectedTable(
            QStringLiteral("Water (computed)"), 1.0, QStringLiteral("H:0.111898,O:0.888102"), fixtureTable()));
}

void TestMixCommand::toFolderAndFile()
{
    QTemporaryDir dir;
    const Run toFolder = mix(
        args({ "--title", "筋肉 <b>x</b>", "--density", "1.05", "--formula", "C5H8O2", "--output" }) << dir.path());
    QCOMPARE(toFolder.exitCode, 0);
    QCOMPARE(toFolder.out, QByteArray());
    // In the name each of "<", ">" and "/" becomes "_", so "<b>x</b>" turns into "_b_x__b_"; the
    // title inside the file keeps them.
    const QString derived = dir.filePath(QStringLiteral("筋肉 _b_x__b_.csv"));
    QVERIFY(QFile::exists(derived));
    // Reads the file back with the library's own reader, so it has to be a valid table as well as
    // exist.
    const auto read = readKermaTable(derived);
    QVERIFY(std::holds_alternative<KermaTable>(read));
    QCOMPARE(std::get<KermaTable>(read).title, QStringLiteral("筋肉 <b>x</b> (computed)"));
    QCOMPARE(std::get<KermaTable>(read).density, 1.05);

    // A path that is not an existing folder is taken as the file itself, and its ".txt" is kept,
    // not replaced by ".csv".
    const QString named = dir.filePath(QStringLiteral("mine.txt"));
    const Run toFile
        = mix(args({ "--title", "PMMA", "--density", "1.19", "--formula", "C5H8O2", "--output" }) << named);
    QCOMPARE(toFile.exitCode, 0);
    QFile file(named);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("PMMA (computed)\r\n1.19\r\n2.53E-08,"));
    // Each table with its composition beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    // The formula is stored as mass fractions: for C5H8O2 carbon weighs 5 × 12.011 = 60.055 of
    // 100.117, which gives 0.599848. The composition's name is the table's whole name with
    // ".composition" added.
    QFile sidecar(named + QStringLiteral(".composition"));
    QVERIFY(sidecar.open(QIODevice::ReadOnly));
    QCOMPARE(sidecar.readAll(), QByteArray("C:0.599848;H:0.0805458;O:0.319606\n"));
}

void TestMixCommand::existingFileNeedsForce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    const QStringList base = args({ "--title", "T", "--density", "1", "--formula", "CH4", "--output" }) << path;
    QCOMPARE(mix(base).exitCode, 0);
    // The same call again: the file now exists, so it is refused with 2 until --force is given.
    QCOMPARE(mix(base).exitCode, 2);
    QCOMPARE(mix(QStringList(base) << QStringLiteral("--force")).exitCode, 0);
    // Replacing leaves the table and its composition only, with no backup or temporary file.
    // Hidden files are listed so that one would be seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("t.csv"), QStringLiteral("t.csv.composition") }));
}

// --force replaces regular files only: a device is written into without it,
// and nothing but a regular file is ever replaced.
void TestMixCommand::specialFilesAreNeverReplaced_data()
{
    QTest::addColumn<SpecialKind>("kind");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("exitCode");
    // An empty reason asks for nothing at all on standard error.
    QTest::addColumn<QString>("reason");
    // Succeeds without --force although the path exists: the device is written into, so there is
    // no file to replace.
    QTest::newRow("null device") << SpecialKind::NullDevice << false << false << 0 << QString();
    // --force must not turn a failed write into a replacement of the device. /dev/full answers
    // writes with "No space left on device", and the command passes that on with status 1.
    QTest::newRow("full device, --force")
        << SpecialKind::FullDevice << false << true << 1 << QStringLiteral("No space left on device");
    QTest::newRow("link to a full device")
        << SpecialKind::FullDevice << true << false << 1 << QStringLiteral("No space left on device");
    // Opening a FIFO for writing normally waits until something reads from it; the command has to
    // report this instead of hanging until the 60 s limit.
    QTest::newRow("FIFO without a reader, --force")
        << SpecialKind::Fifo << false << true << 1 << QStringLiteral("it is a FIFO that nothing reads from");
    QTest::newRow("socket, --force") << SpecialKind::Socket << false << true << 1 << QStringLiteral("it is a socket");
}

void TestMixCommand::specialFilesAreNeverReplaced()
{
    QFETCH(SpecialKind, kind);
    QFETCH(bool, linked);
    QFETCH(bool, force);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("node"));
    // QSKIP ends this row only, so rows whose node could be made still run.
    if (!makeSpecialFile(node, kind))
        QSKIP("mknod of a character device needs root (the test command runs as root in CI)");
    // With a link the command gets the link's path, while the checks below still look at the node
    // it points to.
    const QString path = linked ? dir.filePath(QStringLiteral("t.csv")) : node;
    if (linked)
        QVERIFY(QFile::link(node, path));
    const QString kindBefore = entryKind(node);
    QStringList arguments = args({ "--title", "T", "--density", "1", "--formula", "CH4", "--output" }) << path;
    if (force)
        arguments << QStringLiteral("--force");

    const Run run = mix(arguments);

    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    if (reason.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(QStringLiteral("fluvane mix: cannot save %1: ").arg(path)) && err.contains(reason),
            qPrintable(err));
    // The node is still of the same kind, so no regular file has been put in its place.
    QCOMPARE(entryKind(node), kindBefore);
    // Only the node, and the link if there is one, may be there: neither a composition file nor a
    // temporary file is left, even after the successful write to the null device.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
        linked ? 2 : 1);
}

void TestMixCommand::report()
{
    // Blanks alone separate both symbols from fractions and the pairs from each other. The table
    // goes to standard output and the report to standard error, so the two do not mix.
    const Run run = mix(
        args({ "--title", "T", "--density", "1", "--fractions", "H 0.5 C 0.3 Na 0.2", "--output", "-", "--report" }));
    QCOMPARE(run.exitCode, 0);
    const QString err = QString::fromUtf8(run.err);
    // The fractions come in the order given, with six decimals, and symbols are padded to two
    // characters.
    QVERIFY2(err.contains(QStringLiteral("  H  0.500000\n  C  0.300000\n  Na 0.200000\n")), qPrintable(err));
    // Goes through the library's own bands, so a band added there has to appear in the report as
    // well. The labels are UTF-8 and have to be decoded before the search.
    for (const EnergyBand& band : AccuracyBands) {
        QVERIFY2(err.contains(QStringLiteral("\n  ") + QString::fromUtf8(band.label)), band.label);
        QVERIFY2(
            err.contains(QStringLiteral("Warning, ") + QString::fromUtf8(band.label) + QStringLiteral(": Na carries ")),
            band.label);
    }
    // Na, undetermined, carries more than 1 % of the kerma: a rough table.
    QVERIFY(run.out.startsWith("T (computed, rough)\r\n"));
}

// A rough table is said so on standard error without --report, and in its title.
void TestMixCommand::roughTablesWarn()
{
    QString why;
    // Returns null when the build holds no elemental factors and then gives the reason in `why`,
    // which the skip message shows.
    if (!ElementTable::embeddedShared(&why))
        QSKIP(qPrintable(QStringLiteral("needs the elemental kerma factors: ") + why));
    // Needs the built-in factors, hence the false: the fixture has none for F and Si, and would
    // refuse this mixture.
    const Run rough = mix(args({ "--title", "C-552", "--density", "1.76", "--fractions",
                              "H 0.02468, C 0.501611, O 0.004527, F 0.465209, Si 0.003973", "--output", "-" }),
        false);
    // Being rough is a warning and no refusal: the table is still written and the status is 0.
    QCOMPARE(rough.exitCode, 0);
    const QString err = QString::fromUtf8(rough.err);
    QVERIFY2(
        err.startsWith(QStringLiteral("fluvane mix: warning: a rough table, titled \"C-552 (computed, rough)\":\n")),
        qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("  10 – 29 MeV: 1 sd ")) && err.contains(QStringLiteral("F, Si carry")),
        qPrintable(err));
    QVERIFY(rough.out.startsWith("C-552 (computed, rough)\r\n1.76\r\n"));

    // The opposite case: water is not rough, so standard error stays empty and the title ends in
    // plain "(computed)".
    const Run water = mix(args({ "--title", "Water", "--density", "1", "--formula", "H2O", "--output", "-" }), false);
    QCOMPARE(water.exitCode, 0);
    QCOMPARE(water.err, QByteArray());
    QVERIFY(water.out.startsWith("Water (computed)\r\n1\r\n"));
}

void TestMixCommand::standardOutputFails()
{
    // A Linux device on which every write fails for lack of space; it stands in for a full disk or
    // a broken output.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    // The true repeats the default, only to reach the third parameter.
    const Run run = mix(args({ "--title", "T", "--density", "1", "--formula", "H2O", "--output", "-" }), true,
        QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    // Only standard output is redirected, so the error line still arrives through the pipe.
    QCOMPARE(run.err, QByteArray("fluvane mix: cannot write to standard output\n"));
}

void TestMixCommand::help()
{
    // --help works without the otherwise required title, density and composition, and its text
    // goes to standard output.
    const Run run = mix(args({ "--help" }));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage: fluvane mix --title TITLE"));
}

// The same fields given to the dialog's draft and to the command (with the
// option for the syntax the dialog detects): both accept or refuse alike, the
// command refusing in the dialog's words after the option's name, and writing
// a ready draft's file name and bytes.
void TestMixCommand::readsAsTheDialog_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("composition");
    // Holds for the dialog's draft and the command alike; readsAsTheDialog() checks both against
    // it.
    QTest::addColumn<bool>("accepted");
    const QString name = QStringLiteral("Water");
    const QString one = QStringLiteral("1");
    const QString water = QStringLiteral("H2O");
    QTest::newRow("density 1.05") << name << "1.05" << water << true;
    // Blanks around the number are ignored; the row " 1,05 " further down shows that this does not
    // make a comma acceptable.
    QTest::newRow("density with blanks around") << name << " 1.05 " << water << true;
    QTest::newRow("density with a plus sign") << name << "+2" << water << true;
    QTest::newRow("density with two signs") << name << "+-1" << water << false;
    QTest::newRow("density with a decimal comma") << name << "1,05" << water << false;
    QTest::newRow("density with a comma, blanks around") << name << " 1,05 " << water << false;
    QTest::newRow("density empty") << name << "" << water << false;
    QTest::newRow("density zero") << name << "0" << water << false;
    QTest::newRow("density negative") << name << "-1" << water << false;
    // Beyond the largest double, about 1.8e308, so there is no finite density to use.
    QTest::newRow("density overflowing") << name << "1e400" << water << false;
    QTest::newRow("density nan") << name << "nan" << water << false;
    QTest::newRow("title with blanks around") << " My water " << one << water << true;
    QTest::newRow("title saying computed") << "Water (computed)" << one << water << true;
    QTest::newRow("title empty") << "" << one << water << false;
    QTest::newRow("title of dots") << ".." << one << water << false;
    // With ".csv" the name would have 256 bytes, over the limit of 255.
    QTest::newRow("title too long for a name") << QStringLiteral("x").repeated(252) << one << water << false;
    QTest::newRow("fractions") << name << one << "H:0.111898,O:0.888102" << true;
    QTest::newRow("fractions short of 1") << name << one << "H 0.5, O 0.4" << false;
    QTest::newRow("unknown element") << name << one << "H2Xx" << false;
    QTest::newRow("element without factor") << name << one << "Ca10(PO4)6(OH)2" << false;
    QTest::newRow("composition empty") << name << one << "" << false;
}

void TestMixCommand::readsAsTheDialog()
{
    QFETCH(QString, title);
    QFETCH(QString, density);
    QFETCH(QString, composition);
    QFETCH(bool, accepted);
    const ElementTable table = fixtureTable();
    // The draft gets the same fixture factors as the child, so a difference in the result can come
    // only from how the two read the fields.
    const CompositionDraft draft = draftComposition(
        title, density, composition, &table, QStringList { QStringLiteral("Na"), QStringLiteral("Ar") });
    QCOMPARE(draft.ready(), accepted);

    // The dialog finds out the syntax by itself, whereas the command has to be told; the option
    // therefore follows what the draft detected, also for text it refuses.
    const QString option
        = draft.syntax == CompositionSyntax::Formula ? QStringLiteral("--formula") : QStringLiteral("--fractions");
    QTemporaryDir dir;
    const Run run = mix({ QStringLiteral("--title"), title, QStringLiteral("--density"), density, option, composition,
        QStringLiteral("--output"), dir.path() });
    const QStringList written = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (accepted) {
        QCOMPARE(run.exitCode, 0);
        // QDir lists by name, so the table comes before its composition, whose name is the same
        // with an ending added.
        QCOMPARE(written, (QStringList { draft.fileName, draft.fileName + QStringLiteral(".composition") }));
        QFile file(dir.filePath(draft.fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), draft.fileBytes());
        // What follows dereferences the draft's problems, which a ready draft need not have.
        return;
    }
    // Looks at the title first, then the density, then the composition. The last is dereferenced
    // unchecked, so a refused draft without the other two problems must hold one. Only the
    // composition's message repeats the text that was entered.
    const QString why = draft.titleProblem ? QStringLiteral("--title: ") + *draft.titleProblem
        : draft.densityProblem
        ? QStringLiteral("--density: ") + *draft.densityProblem
        : QStringLiteral("%1 \"%2\": %3").arg(option, composition, draft.compositionProblem->message());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("fluvane mix: ") + why + QLatin1Char('\n'));
    QCOMPARE(written, QStringList());
}

// The computed tables shipped in Data-B, made again from their compositions
// (title and density as the shipped file has them): the same bytes.
void TestMixCommand::shippedComputedTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fractions");
    QTest::newRow("water") << QStringLiteral("Water.csv") << QStringLiteral("H:0.111898,O:0.888102");
    // Fractions as rounded add up to 1.000001 here, which is within the 0.005 allowed.
    QTest::newRow("A-150") << QStringLiteral("A-150.csv")
                           << QStringLiteral("H 0.101327, C 0.775501, N 0.035057, O 0.052316, F 0.017422, Ca 0.018378");
    QTest::newRow("polyethylene") << QStringLiteral("Polyethylene.csv") << QStringLiteral("H 0.143719, C 0.856281");
    QTest::newRow("PMMA") << QStringLiteral("PMMA.csv") << QStringLiteral("H 0.080542, C 0.599840, O 0.319618");
    QTest::newRow("polystyrene") << QStringLiteral("Polystyrene.csv") << QStringLiteral("H 0.077423, C 0.922577");
    QTest::newRow("nylon 6-6") << QStringLiteral("Nylon-6-6.csv")
                               << QStringLiteral("H 0.097981, C 0.636848, N 0.123780, O 0.141390");
    QTest::newRow("nylon 8062") << QStringLiteral("Nylon-8062.csv")
                                << QStringLiteral("H 0.103509, C 0.648415, N 0.099536, O 0.148539");
    QTest::newRow("TE gas, methane") << QStringLiteral("TE-gas-methane.csv")
                                     << QStringLiteral("H 0.101869, C 0.456179, N 0.035172, O 0.406780");
    QTest::newRow("TE gas, propane") << QStringLiteral("TE-gas-propane.csv")
                                     << QStringLiteral("H 0.102672, C 0.568940, N 0.035022, O 0.293366");
    QTest::newRow("ME liquid with sucrose")
        << QStringLiteral("ME-liquid-sucrose.csv") << QStringLiteral("H 0.098234, C 0.156214, N 0.035451, O 0.710100");
    QTest::newRow("ME liquid") << QStringLiteral("ME-liquid.csv")
                               << QStringLiteral("H 0.101969, C 0.120058, N 0.035451, O 0.742522");
}

void TestMixCommand::shippedComputedTables()
{
    QFETCH(QString, file);
    QFETCH(QString, fractions);
    QString why;
    if (!ElementTable::embeddedShared(&why))
        QSKIP(qPrintable(
            QStringLiteral("needs the elemental kerma factors (core/mixtures/elements/kerma-elements.tsv): ") + why));
    const QString shipped = SourceDir + QStringLiteral("/Data-B/") + file;
    // Skips this row alone when its table is not in the source folder.
    if (!QFile::exists(shipped))
        QSKIP(qPrintable(QStringLiteral("Data-B holds no computed table %1").arg(file)));
    // The title comes with its ending, such as "Water (computed)", and is passed on like that. The
    // bytes can match only if the command does not add the ending a second time.
    const TablePreview preview = ReadTablePreview(shipped);
    QVERIFY(!preview.error && preview.density);
    QFile shippedFile(shipped);
    QVERIFY(shippedFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = shippedFile.readAll();
    // Takes the density as written on the file's second line, without a detour through a double;
    // trimmed() removes the CR that the split at "\n" leaves.
    const QByteArray densityText = bytes.split('\n').at(1).trimmed();

    const Run run = mix(QStringList { QStringLiteral("--title"), preview.title, QStringLiteral("--density"),
                            QString::fromLatin1(densityText), QStringLiteral("--fractions"), fractions,
                            QStringLiteral("--output"), QStringLiteral("-") },
        false);
    QCOMPARE(run.exitCode, 0);
    // A change to the elemental factors, the mixing or the number format fails here until the
    // shipped tables are written anew.
    QCOMPARE(run.out, bytes);
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
FLUVANE_TEST_GUILESS_MAIN(TestMixCommand)
#include "tst_mixcommand.moc"
