// The command line, run as the real executable without a display: the output
// and exit status of value and ratio for good input and for each kind of bad
// input, --help, --version, usage errors, and the viewer's line when there is
// no graphical session.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result of one child process. A status of -1 stands for no usable exit: the process did not
// start, ran past the time limit or crashed, and both texts are then empty. The tests expect 0, 1
// or 2, so such a run fails at their status check.
struct Run {
    int status = -1;
    QString out, err;
};

// The environment of a shell with no graphical session.
QProcessEnvironment withoutDisplay()
{
    // Starts from the caller's variables so that library paths and the like still reach the child.
    // QT_QPA_PLATFORM goes too: a value such as offscreen, set for the test run, would let the
    // viewer start without a display, and it would then stay open until run() times out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// Starts the built fluvane in workingDirectory, feeds it `input` and waits for its end. Each entry
// of `environment` has the form NAME=value and is laid over withoutDisplay(). With an outputFile,
// standard output goes there and Run::out stays empty.
Run run(const QStringList& arguments, const QString& workingDirectory, const QString& outputFile = QString(),
    const QStringList& environment = {}, const QByteArray& input = QByteArray())
{
    QProcess p;
    QProcessEnvironment env = withoutDisplay();
    // Splits at the first "=" only, so a value may itself contain one: "DISPLAY=:309" sets DISPLAY
    // to ":309".
    for (const QString& assignment : environment)
        env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), arguments);
    // If the start fails, nothing is written, and waitForFinished below returns false at once
    // because no process is running.
    if (p.waitForStarted(60000)) {
        // This only queues the bytes. waitForFinished sends them while it also collects the
        // child's output, so neither side blocks on a full pipe.
        p.write(input);
        p.closeWriteChannel(); // standard input ends after `input`
    }
    Run r;
    // On a timeout the child still runs here; the destructor of p kills it. A child ended by a
    // signal has no exit code of its own and is reported as -1 as well.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    // The expected texts hold characters such as "²", so the bytes must be decoded as UTF-8 and
    // not in the locale's encoding.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Lung's table with each energy replaced by f(energies, i), i from 0, in the table-file format.
QByteArray lungWithEnergies(const std::function<double(const QVector<double>&, int)>& f)
{
    QFile in(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv"));
    // The function returns a value, so QVERIFY, which leaves with a plain return, cannot be used
    // here.
    if (!in.open(QIODevice::ReadOnly))
        qFatal("the shipped lung table cannot be read");
    const QList<QByteArray> lines = in.readAll().split('\n');
    QVector<double> energies;
    QList<QByteArray> kermas;
    for (int i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> pair = lines[i].trimmed().split(',');
        if (pair.size() == 2) {
            energies.append(pair[0].toDouble());
            // Kept as text, so the kerma factors come out exactly as they stand in the shipped
            // table.
            kermas.append(pair[1]);
        }
    }
    QByteArray out = lines.value(0) + '\n' + lines.value(1) + '\n';
    // f gets the complete list of original energies, not the ones already replaced, so it can look
    // at neighbours in either direction. 17 significant digits bring a double back unchanged when
    // it is read, so energies meant to be equal stay equal.
    for (int i = 0; i < energies.size(); ++i)
        out += QByteArray::number(f(energies, i), 'g', 17) + ',' + kermas[i] + '\n';
    return out;
}

// Lung's energies with every kerma factor replaced by kerma(i).
QByteArray lungWithKermas(const std::function<double(int)>& kerma)
{
    QByteArray out;
    // The identity function leaves the energies as they are; the call serves to get Lung's table
    // with its data lines in one uniform form.
    const QList<QByteArray> lines = lungWithEnergies([](const QVector<double>& e, int i) { return e[i]; }).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> pair = lines[i].split(',');
        // Data point k stands on line k + 2, hence kerma(i - 2). The test on i keeps the first two
        // lines even if one holds a comma, and the test on the size keeps the empty piece after
        // the final newline.
        out += i < 2 || pair.size() != 2 ? lines[i] : pair[0] + ',' + QByteArray::number(kerma(i - 2), 'g', 17);
        // The newline goes between pieces only. The text ended in a newline, so its last piece is
        // empty, and adding one after it would append a blank line.
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

}

// Runs the fluvane executable once or more in each test and compares its exit status and texts
// with what is expected. initTestCase fills m_dir first, and the tests use it as the child's
// working directory. Qt Test pairs a function with its _data function by name and calls it once
// for each row.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the tests and runs none of them if it fails, since they would not
    // find their tables.
    void initTestCase();
    void answers_data();
    void answers();
    void ratioOfTableToItself();
    void namedPipeAsTable();
    void noDisplay_data();
    void noDisplay();
    void failedWrite();
    void windowSystemUnreachable_data();
    void windowSystemUnreachable();
    void repeatedOptions_data();
    void repeatedOptions();

private:
    // Shared by all tests and deleted with its content when the object goes. A test that adds
    // files here takes them away again, so that the tests do not depend on their order.
    QTemporaryDir m_dir;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Fixtures beside copies of the shipped tables, so the tests name short relative paths.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Data-A"))));
    // The names include the folder, which must exist by now because QFile::copy does not create
    // it.
    for (const char* name : { "Data-A/Lung.csv", "Data-A/Muscle.csv" })
        QVERIFY(QFile::copy(
            QStringLiteral(FLUVANE_SOURCE_DIR "/") + QLatin1String(name), m_dir.filePath(QLatin1String(name))));
    // A failed check in here returns from the lambda only: the failure is recorded, but the
    // remaining fixtures are still written. The file is closed on return, before any child reads
    // it.
    auto write = [this](const char* name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    };
    // Energies doubled: the range is 5.06E-08 to 58 MeV.
    write("doubled.csv", lungWithEnergies([](const QVector<double>& e, int i) { return e[i] * 2; }));
    // Pair 3's energy equal to pair 2's.
    write("not-rising.csv", lungWithEnergies([](const QVector<double>& e, int i) { return e[i == 2 ? 1 : i]; }));
    // The same range, but inner energies between Lung's: Lung is interpolated at them.
    write("between.csv", lungWithEnergies([](const QVector<double>& e, int i) {
        // The geometric mean of a point and its successor lies strictly between the two, so the
        // energies still rise. For i = 1 it is sqrt(3.6e-08 * 6.3e-08) = 4.76e-08. The two ends
        // are kept so that the range stays Lung's, and the test for the last one also keeps e[i +
        // 1] inside the list.
        return i == 0 || i + 1 == e.size() ? e[i] : std::sqrt(e[i] * e[i + 1]);
    }));
    write("short.csv", "Short\n1.0\n1,2\n");
    // Kerma factors at the ends of the double range.
    write("huge.csv", lungWithKermas([](int) { return 1e300; }));
    // Against huge.csv the ratio would be 1e600 one way and 1e-600 the other. A double ends near
    // 1.8e308, and the small one would become 0, although every single value in both tables is a
    // proper number.
    write("tiny.csv", lungWithKermas([](int) { return 1e-300; }));
    // Neighbours differ by 600 powers of ten, so the quotient of two of them does not fit a double
    // while every value between them does.
    write("alternating.csv", lungWithKermas([](int i) { return i % 2 == 0 ? 1e300 : 1e-300; }));
}

// The rows run in m_dir, so bare file names are the fixtures of initTestCase. Only two tables of
// Data-A are copied there, so those of Data-B are named by their full path in the source tree.
void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // exactly; "*" followed by text: starts with that text
    QTest::addColumn<QString>("err"); // a part of standard error; empty: none at all; "=" followed by text: exactly
    QTest::addColumn<QByteArray>("input"); // standard input

    // The values must be streamed in the order of the addColumn calls above. Without `input`, the
    // child's standard input is empty and ends at once.
    auto row
        = [](const char* tag, const QStringList& args, int status, const QString& out, const QString& err,
              const QByteArray& input = QByteArray()) { QTest::newRow(tag) << args << status << out << err << input; };
    QFile lungFile(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv"));
    QVERIFY(lungFile.open(QIODevice::ReadOnly));
    const QByteArray lungBytes = lungFile.readAll();
    // Relative, because messages quote a table's name as it was typed: the expected texts then do
    // not depend on where the temporary directory lies.
    const QString lung = QStringLiteral("Data-A/Lung.csv");
    // Good input.
    row("value between grid points", { QStringLiteral("value"), lung, QStringLiteral("14") }, 0,
        QStringLiteral("*14\t6.6223134583745"), QString()); // the last digits vary with the maths library
    // --uncertainty: the stated 1 sd of a computed table, nothing for a table of the source.
    row("value --uncertainty, computed table",
        { QStringLiteral("value"), QStringLiteral("--uncertainty"), QStringLiteral("--header"),
            QStringLiteral(FLUVANE_SOURCE_DIR "/Data-B/Water.csv"), QStringLiteral("2.53e-8") },
        0, QStringLiteral("*Energy (MeV)\tKerma factor (Gy m²)\t1 sd (Gy m²)\n2.53e-08\t5.573e-19\t4.37493738"),
        QString());
    // The tab after the value stays although no uncertainty follows, so every line has the same
    // number of fields.
    row("value --uncertainty, table of the source",
        { QStringLiteral("value"), QStringLiteral("--uncertainty"), lung, QStringLiteral("13.5") }, 0,
        QStringLiteral("13.5\t6.49e-15\t\n"), QString());
    row("ratio --uncertainty, computed over source",
        { QStringLiteral("ratio"), QStringLiteral("--uncertainty"),
            QStringLiteral(FLUVANE_SOURCE_DIR "/Data-B/Water.csv"), lung, QStringLiteral("14") },
        0, QStringLiteral("*14\t1.05691561491"), QString());
    // Neither table states an uncertainty, so the third field is empty even though the ratio is
    // exactly 1.
    row("ratio --uncertainty, both of the source",
        { QStringLiteral("ratio"), QStringLiteral("--uncertainty"), lung, lung, QStringLiteral("13.5") }, 0,
        QStringLiteral("13.5\t1\t\n"), QString());
    // Three arguments after the table give four energies, as the last one holds two. The answers
    // come in the order typed, neither sorted nor merged: 13.5 appears twice and 2.53e-08 follows
    // it. Each energy is printed in one plain form however it was typed.
    row("value at grid points, typed forms",
        { QStringLiteral("value"), lung, QStringLiteral("13.5"), QStringLiteral("1.35E+1"),
            QStringLiteral("2.53e-8, 29") },
        0, QStringLiteral("13.5\t6.49e-15\n13.5\t6.49e-15\n2.53e-08\t2.5e-17\n29\t7.23e-15\n"), QString());
    // Without typed energies the ratio is taken at the first table's own points. between.csv keeps
    // Lung's first energy and kerma factor, so the first line is exactly 1; the second needs Lung
    // interpolated.
    row("ratio on differing grids", { QStringLiteral("ratio"), QStringLiteral("between.csv"), lung }, 0,
        // sqrt(E2 E3) lies in the middle of Lung's pairs 2 and 3: the ratio is K2 over Lung's cubic there,
        // a little below the straight segment's sqrt(2.12 / 1.60) = 1.1510864.
        QStringLiteral("*2.53e-08\t1\n4.7623523599162626e-08\t1.1510836104731"), QString());
    // doubled.csv reaches 2 * 29 = 58 MeV. Its lower points do lie within Lung's range, yet
    // standard output must stay empty: one point without a ratio refuses the whole answer.
    row("ratio above the reference's range", { QStringLiteral("ratio"), QStringLiteral("doubled.csv"), lung }, 2,
        QString(),
        QStringLiteral(
            "no ratio at 58 MeV: Data-A/Lung.csv: 58 MeV is outside the reference's range 2.53e-08 to 29 MeV"));
    // Bad input: nothing on standard output, status 2, a message naming what and where.
    row("energy outside the range", { QStringLiteral("value"), lung, QStringLiteral("14"), QStringLiteral("30") }, 2,
        QString(),
        QStringLiteral("fluvane value: Data-A/Lung.csv: 30 MeV is outside the table's range 2.53e-08 to 29 MeV\n"));
    // Twelve faulty energies: the first ten are named, the last two counted.
    row("many energies outside the range",
        { QStringLiteral("value"), lung, QStringLiteral("30 31 32 33 34 35 36 37 38 39 40"), QStringLiteral("41") }, 2,
        QString(),
        QStringLiteral("fluvane value: Data-A/Lung.csv: 39 MeV is outside the table's range 2.53e-08 to 29 MeV\n"
                       "fluvane value: (and 2 more)\n"));
    row("energy below the range", { QStringLiteral("value"), lung, QStringLiteral("1e-9") }, 2, QString(),
        QStringLiteral("1e-09 MeV is outside the table's range 2.53e-08 to 29 MeV"));
    // Arguments are counted after the subcommand, so the table is 1, "14" is 2 and "14 1O" is 3.
    // Columns count from 1, which puts "1O", written with the letter O, at column 4.
    row("not a number, with its place",
        { QStringLiteral("value"), lung, QStringLiteral("14"), QStringLiteral("14 1O") }, 2, QString(),
        QStringLiteral("fluvane value: argument 3, column 4: \"1O\" is not a number\n"));
    // A leading minus followed by digits must be taken as a number and not as an unknown option,
    // so that the message speaks of the energy.
    row("negative energy", { QStringLiteral("value"), lung, QStringLiteral("-14") }, 2, QString(),
        QStringLiteral("argument 2, column 1: \"-14\" is not greater than 0"));
    // An argument that is present but empty; the next row leaves it out altogether and gets a
    // different message.
    row("empty energy argument", { QStringLiteral("value"), lung, QString() }, 2, QString(),
        QStringLiteral("fluvane value: argument 2 holds no energy\n"));
    row("no energy", { QStringLiteral("value"), lung }, 2, QString(),
        QStringLiteral("fluvane value: a table and at least one energy are needed"));
    row("missing table", { QStringLiteral("value"), QStringLiteral("none.csv"), QStringLiteral("14") }, 2, QString(),
        QStringLiteral("fluvane value: none.csv: cannot be opened: No such file or directory"));
    row("short table", { QStringLiteral("value"), QStringLiteral("short.csv"), QStringLiteral("1") }, 2, QString(),
        QStringLiteral("fluvane value: short.csv, line 3: ends after"));
    row("directory as table", { QStringLiteral("value"), QStringLiteral("Data-A"), QStringLiteral("1") }, 2, QString(),
        QStringLiteral("Data-A: is not a regular file"));
    // Points are counted from 1, so the changed index 2 is point 3. Its energy equals that of
    // point 2, 3.6e-08 MeV, which shows that equal energies are refused and not just falling ones.
    row("energies not rising", { QStringLiteral("value"), QStringLiteral("not-rising.csv"), QStringLiteral("1") }, 2,
        QString(),
        QStringLiteral("not-rising.csv: the table's energies do not rise: point 3 (3.6e-08 MeV) is not above the point "
                       "before it"));
    // Values and ratios at the ends of the double range: in range, or refused as none.
    row("value between 1e300 and 1e-300",
        { QStringLiteral("value"), QStringLiteral("alternating.csv"), QStringLiteral("3e-8") }, 0,
        QStringLiteral("*3e-08\t"), QString());
    row("ratio that overflows", { QStringLiteral("ratio"), QStringLiteral("huge.csv"), QStringLiteral("tiny.csv") }, 2,
        QString(),
        QStringLiteral("fluvane ratio: no ratio at 2.53e-08 MeV: huge.csv: the ratio of 1e+300 to the reference's "
                       "1e-300 at 2.53e-08 MeV is outside the range of numbers\n"));
    // 1e-300 / 1e300 would round to 0; it has to be refused and not printed as a ratio of 0.
    row("ratio that underflows", { QStringLiteral("ratio"), QStringLiteral("tiny.csv"), QStringLiteral("huge.csv") }, 2,
        QString(), QStringLiteral("is outside the range of numbers"));
    row("ratio without a reference", { QStringLiteral("ratio"), lung }, 2, QString(),
        QStringLiteral("fluvane ratio: a table and a reference table are needed"));
    row("ratio, missing reference", { QStringLiteral("ratio"), lung, QStringLiteral("none.csv") }, 2, QString(),
        QStringLiteral("none.csv: cannot be opened"));
    row("ratio, reference not rising", { QStringLiteral("ratio"), lung, QStringLiteral("not-rising.csv") }, 2,
        QString(), QStringLiteral("fluvane ratio: not-rising.csv: the reference's energies do not rise"));
    // The reverse of "ratio above the reference's range": here Lung's first point, 2.53e-08 MeV,
    // lies below the start of doubled.csv at 5.06e-08 MeV.
    row("ratio outside the reference", { QStringLiteral("ratio"), lung, QStringLiteral("doubled.csv") }, 2, QString(),
        QStringLiteral("fluvane ratio: no ratio at 2.53e-08 MeV: doubled.csv: 2.53e-08 MeV is outside the reference's "
                       "range 5.06e-08 to 58 MeV\n"));
    // Help, version and usage errors.
    row("help", { QStringLiteral("--help") }, 0, QStringLiteral("*Usage: fluvane [--data DIR] [--lang en|ja]\n"),
        QString());
    row("short help", { QStringLiteral("-h") }, 0, QStringLiteral("*Usage: fluvane [--data DIR] [--lang en|ja]\n"),
        QString());
    row("help after a viewer option", { QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help") }, 0,
        QStringLiteral("*Usage: fluvane"), QString());
    row("subcommand help", { QStringLiteral("value"), QStringLiteral("--help") }, 0,
        QStringLiteral("*Usage: fluvane value [--header] [--uncertainty] TABLE ENERGY...\n"), QString());
    row("ratio help", { QStringLiteral("ratio"), QStringLiteral("-h") }, 0,
        QStringLiteral("*Usage: fluvane ratio [--header] [--uncertainty] TABLE REFERENCE [ENERGY...]\n"), QString());
    row("version", { QStringLiteral("--version") }, 0, QStringLiteral("fluvane " FLUVANE_PROJECT_VERSION "\n"),
        QString());
    // A usage error: one line, and where the usage is.
    row("unknown option", { QStringLiteral("--bogus") }, 2, QString(),
        QStringLiteral("=fluvane: Unknown option 'bogus'. (fluvane --help shows the usage)\n"));
    row("unknown subcommand", { QStringLiteral("plotx") }, 2, QString(),
        QStringLiteral("=fluvane: unknown subcommand: \"plotx\" (fluvane --help shows the usage)\n"));
    // The unknown name outweighs --help: this is an error with status 2, not the general help with
    // status 0.
    row("help of an unknown subcommand", { QStringLiteral("nosuch"), QStringLiteral("--help") }, 2, QString(),
        QStringLiteral("=fluvane: unknown subcommand: \"nosuch\" (fluvane --help shows the usage)\n"));
    row("unknown option of a subcommand", { QStringLiteral("value"), QStringLiteral("--bogus") }, 2, QString(),
        QStringLiteral("=fluvane value: Unknown option 'bogus'. (fluvane value --help shows the usage)\n"));
    row("language not offered", { QStringLiteral("--lang"), QStringLiteral("fr") }, 2, QString(),
        QStringLiteral("=fluvane: --lang takes en or ja, not \"fr\" (fluvane --help shows the usage)\n"));
    row("plot without an output", { QStringLiteral("plot"), lung }, 2, QString(),
        QStringLiteral("=fluvane plot: --output FILE is needed (fluvane plot --help shows the usage)\n"));
    // Standard input as a table, once per command.
    row("value from standard input", { QStringLiteral("value"), QStringLiteral("-"), QStringLiteral("14") }, 0,
        QStringLiteral("*14\t6.6223134583745"), QString(), lungBytes);
    // The same bytes come once from the file and once from the pipe, so the ratio is 1 at Lung's
    // first points.
    row("ratio to standard input", { QStringLiteral("ratio"), lung, QStringLiteral("-") }, 0,
        QStringLiteral("*2.53e-08\t1\n3.6e-08\t1\n"), QString(), lungBytes);
    // Standard input can be read to its end only once; a second table taken from it would find
    // nothing left.
    row("standard input twice", { QStringLiteral("ratio"), QStringLiteral("-"), QStringLiteral("-") }, 2, QString(),
        QStringLiteral("=fluvane ratio: \"-\" (standard input) can be given once per command; it is given 2 times "
                       "(fluvane ratio --help shows the usage)\n"),
        lungBytes);
    row("plot, standard input twice",
        { QStringLiteral("plot"), QStringLiteral("--output"), QStringLiteral("x.png"), QStringLiteral("-"),
            QStringLiteral("-") },
        2, QString(), QStringLiteral("\"-\" (standard input) can be given once per command"), lungBytes);
    row("empty standard input", { QStringLiteral("value"), QStringLiteral("-"), QStringLiteral("14") }, 2, QString(),
        QStringLiteral("=fluvane value: standard input: is empty\n"));
    // The bytes of short.csv again: the message must be the same, with "standard input" in place
    // of the file's name.
    row("short table on standard input", { QStringLiteral("value"), QStringLiteral("-"), QStringLiteral("1") }, 2,
        QString(), QStringLiteral("fluvane value: standard input, line 3: ends after"),
        QByteArray("Short\n1.0\n1,2\n"));
    // The header line.
    row("value with a header", { QStringLiteral("value"), QStringLiteral("--header"), lung, QStringLiteral("29") }, 0,
        QStringLiteral("Energy (MeV)\tKerma factor (Gy m²)\n29\t7.23e-15\n"), QString());
    // The title's tab must come out as a blank, since a tab separates the header's columns. mid()
    // from the first newline on keeps all of Lung's table except its title line.
    row("ratio with a header", { QStringLiteral("ratio"), QStringLiteral("--header"), QStringLiteral("-"), lung }, 0,
        QStringLiteral("*Energy (MeV)\tLung from a pipe / Lung\n2.53e-08\t1\n"), QString(),
        "Lung\tfrom a pipe" + lungBytes.mid(lungBytes.indexOf('\n')));
    // Ratios at typed energies.
    row("ratio at energies", { QStringLiteral("ratio"), lung, lung, QStringLiteral("14, 2.53e-8") }, 0,
        QStringLiteral("14\t1\n2.53e-08\t1\n"), QString());
    // 14 MeV lies in both tables and 3e-8 only in Lung. The exact match shows that the message
    // covers the faulty energy alone, and the empty output that no ratio is printed for the good
    // one.
    row("ratio at energies, outside the reference",
        { QStringLiteral("ratio"), lung, QStringLiteral("doubled.csv"), QStringLiteral("14 3e-8") }, 2, QString(),
        QStringLiteral("=fluvane ratio: no ratio at 3e-08 MeV: doubled.csv: 3e-08 MeV is outside the reference's range "
                       "5.06e-08 to 58 MeV\n"));
    // 4e-8 MeV lies within Lung, the reference, but below the first table's start at 5.06e-08, so
    // the message has to say "the table's range" and not "the reference's".
    row("ratio at energies, outside the table",
        { QStringLiteral("ratio"), QStringLiteral("doubled.csv"), lung, QStringLiteral("4e-8") }, 2, QString(),
        QStringLiteral("=fluvane ratio: no ratio at 4e-08 MeV: doubled.csv: 4e-08 MeV is outside the table's range "
                       "5.06e-08 to 58 MeV\n"));
    // A comma between digits is refused; with a blank it separates.
    row("decimal comma refused", { QStringLiteral("value"), lung, QStringLiteral("14"), QStringLiteral("1,5") }, 2,
        QString(),
        QStringLiteral("=fluvane value: argument 3, column 1: \"1,5\" is ambiguous: write \"1.5\" or \"1, 5\"\n"));
    row("ratio, decimal comma refused", { QStringLiteral("ratio"), lung, lung, QStringLiteral("14,5") }, 2, QString(),
        QStringLiteral("\"14,5\" is ambiguous: write \"14.5\" or \"14, 5\""));
    // Each of the two arguments holds the energies 1 and 5. Only the start of the first line is
    // compared, as the point is that they are accepted.
    row("comma and blank separate", { QStringLiteral("value"), lung, QStringLiteral("1, 5"), QStringLiteral("1 5") }, 0,
        QStringLiteral("*1\t"), QString());
    row("Qt's options are not the viewer's help",
        { QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"), QStringLiteral("Fusion"),
            QStringLiteral("--version") },
        0, QStringLiteral("fluvane " FLUVANE_PROJECT_VERSION "\n"), QString());
    row("data without a folder", { QStringLiteral("--data") }, 2, QString(),
        QStringLiteral("fluvane: Missing value after '--data'."));
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QByteArray, input);

    const Run r = run(arguments, m_dir.path(), QString(), {}, input);
    // Compared first, so that a child that hung or crashed shows up as -1 and not as a difference
    // in the texts.
    QCOMPARE(r.status, status);
    // No value or ratio is ever printed out of range, or as 0 for a tiny one
    // (inf and nan as words: the help's "resonance" is no number).
    static const QRegularExpression notANumber(
        QStringLiteral("\\b(inf|nan)\\b"), QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!r.out.contains(notANumber), qPrintable(r.out));
    // Catches a last field that is exactly 0; a value such as 0.5 has more characters before the
    // newline and passes.
    QVERIFY2(!r.out.contains(QLatin1String("\t0\n")), qPrintable(r.out));
    if (out.startsWith(u'*'))
        QVERIFY2(r.out.startsWith(out.mid(1)), qPrintable(r.out));
    else
        QCOMPARE(r.out, out);
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else if (err.startsWith(u'='))
        QCOMPARE(r.err, err.mid(1));
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// A table over itself must give exactly 1 at each of its points, since the reference is evaluated
// at its own grid energies. Comparing the end of each line with a tab and "1" also refuses results
// such as 1.0000000000000002.
void TestCommandLine::ratioOfTableToItself()
{
    const Run r = run({ QStringLiteral("ratio"), QStringLiteral("Data-A/Lung.csv"), QStringLiteral("Data-A/Lung.csv") },
        m_dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    // The output ends in a newline; without SkipEmptyParts the empty piece after it would count as
    // a 118th line.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 117);
    QCOMPARE(lines.constFirst(), QStringLiteral("2.53e-08\t1"));
    QCOMPARE(lines.constLast(), QStringLiteral("29\t1"));
    for (const QString& line : lines)
        QVERIFY2(line.endsWith(QStringLiteral("\t1")), qPrintable(line));

    // The help lists every subcommand with its usage.
    const Run help = run({ QStringLiteral("--help") }, m_dir.path());
    // The first two parts include the line break and the indentation, so they match entries in the
    // list of subcommands and not the same words elsewhere in the help.
    for (const char* part :
        { "\n  value  ", "\n  ratio  ", "Usage: fluvane value [--header] [--uncertainty] TABLE ENERGY...",
            "Usage: fluvane ratio [--header] [--uncertainty] TABLE REFERENCE [ENERGY...]", "--data DIR",
            "--lang en|ja" })
        QVERIFY2(help.out.contains(QLatin1String(part)), part);
}

void TestCommandLine::namedPipeAsTable()
{
    // What `fluvane value <(fluvane mix ...)` is given: a pipe's name. The
    // table is read through it; the windows' listing keeps refusing pipes.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.csv"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QFile lung(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv"));
    QVERIFY(lung.open(QIODevice::ReadOnly));
    // Everything that can fail and return stands before the thread starts: returning while a
    // std::thread is still joinable ends the whole program.
    const QByteArray bytes = lung.readAll();
    std::thread writer([&fifo, &bytes] {
        // Waits for the reader without blocking, so that a reader that never
        // comes fails the test rather than hangs it.
        int fd = -1;
        // At most 3000 tries with 10 ms between them, about 30 s. That is less than the 60 s run()
        // waits, so the thread has given up before run() does.
        for (int tries = 0; fd < 0 && tries < 3000; ++tries) {
            // With O_NONBLOCK, opening a pipe for writing fails until a reader has it open, which
            // is what the loop waits for. O_CLOEXEC keeps a child process from inheriting the
            // write end; the reader sees the end of the table only when every copy of it is
            // closed.
            fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                QThread::msleep(10);
        }
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // A write may take only part of the bytes, so `done` moves on by what was accepted. The
        // descriptor is blocking again by now: a full pipe makes the write wait for the reader and
        // not fail.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
    });
    const Run r = run({ QStringLiteral("value"), QStringLiteral("pipe.csv"), QStringLiteral("29") }, m_dir.path());
    // Must come before the checks below, which return on failure, and before fifo and bytes go out
    // of scope, because the thread uses both by reference.
    writer.join();
    // Done before the checks too, so that a failed one does not leave the pipe in the directory
    // the other tests share.
    QFile::remove(fifo);
    // Standard error first: if the table was refused, the failure then shows the program's own
    // message and not just a wrong status.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("29\t7.23e-15\n"));
    QCOMPARE(r.status, 0);
}

void TestCommandLine::noDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList {};
    // Both options are valid, so the run must end with status 1 for the missing display and not
    // with 2 for a usage error.
    QTest::newRow("viewer options") << QStringList { QStringLiteral("--data"), QStringLiteral("."),
        QStringLiteral("--lang"), QStringLiteral("en") };
}

void TestCommandLine::noDisplay()
{
    QFETCH(QStringList, arguments);
    const Run r = run(arguments, m_dir.path());
    QCOMPARE(r.status, 1); // not Qt's abort (134)
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.endsWith(u'\n') && r.err.count(u'\n') == 1, qPrintable(r.err)); // one line
    QVERIFY2(r.err.contains(QLatin1String("graphical session")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("fluvane --help")), qPrintable(r.err));
}

// A window system named but not reachable: Qt's reason in one line, status 1,
// never its abort. Qt's own -display and -platform options are taken as Qt does.
void TestCommandLine::windowSystemUnreachable_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // A part of the text Qt gives as its reason, which the program has to pass on.
    const QString noServer = QStringLiteral("could not connect to display");
    const QString noPlugin = QStringLiteral("Could not find the Qt platform plugin \"bogus\"");
    // The entries are laid over an environment with all display variables removed, so the one
    // named is the only one set. Display number 309 is assumed to have no server on the machine
    // that runs the tests.
    QTest::newRow("DISPLAY without a server")
        << QStringList { QStringLiteral("DISPLAY=:309") } << QStringList {} << noServer;
    QTest::newRow("malformed DISPLAY") << QStringList { QStringLiteral("DISPLAY=garbage!!") } << QStringList {}
                                       << noServer;
    QTest::newRow("missing Wayland socket")
        << QStringList { QStringLiteral("WAYLAND_DISPLAY=fluvane-no-such-socket") } << QStringList {}
        << QStringLiteral("WAYLAND_DISPLAY \"fluvane-no-such-socket\"");
    QTest::newRow("unknown platform in QT_QPA_PLATFORM")
        << QStringList { QStringLiteral("QT_QPA_PLATFORM=bogus") } << QStringList {} << noPlugin;
    // No variable is set here: the option alone must make the viewer try that platform and not
    // report that there is no graphical session. The next row gives the spelling with one dash.
    QTest::newRow("--platform bogus") << QStringList {}
                                      << QStringList { QStringLiteral("--platform"), QStringLiteral("bogus") }
                                      << noPlugin;
    QTest::newRow("-platform bogus") << QStringList {}
                                     << QStringList { QStringLiteral("-platform"), QStringLiteral("bogus") }
                                     << noPlugin;
    QTest::newRow("-display without a server")
        << QStringList {} << QStringList { QStringLiteral("-display"), QStringLiteral(":309") } << noServer;
}

void TestCommandLine::windowSystemUnreachable()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // The empty third argument leaves standard output captured in the Run.
    const Run r = run(arguments, m_dir.path(), QString(), environment);
    QCOMPARE(r.status, 1); // not Qt's abort (134), nor a hang (-1)
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(QLatin1String("fluvane: the viewer cannot start: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(u'\n') && r.err.count(u'\n') == 1, qPrintable(r.err)); // one line
    // Qt's own message about a missing platform plugin goes on with advice to reinstall the
    // application; only the reason before it may be shown.
    QVERIFY2(!r.err.contains(QLatin1String("Reinstalling")), qPrintable(r.err));
}

// /dev/full accepts being opened but fails each write for lack of space. The input is good, so the
// status is 1 and not the 2 used for bad input. The output goes to the device, so there is no text
// to compare.
void TestCommandLine::failedWrite()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    const Run r = run({ QStringLiteral("value"), QStringLiteral("Data-A/Lung.csv"), QStringLiteral("14") },
        m_dir.path(), QStringLiteral("/dev/full"));
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("fluvane: cannot write the output: No space left on device\n"));
}

// One rule everywhere: an option given again, under any of its names, is
// refused with a line naming it and status 2, before anything is read or
// written; only plot's --colour repeats (one per table).
void TestCommandLine::repeatedOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // the first line of standard error; empty: accepted
    // A usage error ends with where the usage is shown: "fluvane SUB --help".
    const auto row = [](const char* name, const QString& arguments, const char* line) {
        const QString text = QString::fromUtf8(line);
        // The command is the text before the first colon: "fluvane mix: --title is given twice"
        // gives " (fluvane mix --help shows the usage)". An accepted row has an empty line and
        // gets no pointer, so it stays empty.
        const QString pointer
            = text.isEmpty() ? QString() : QStringLiteral(" (%1 --help shows the usage)").arg(text.section(u':', 0, 0));
        // Splits at every blank, so no argument can contain one, and two blanks in a row would
        // produce an empty argument. The prefixes below therefore end in exactly one.
        QTest::newRow(name) << arguments.split(u' ') << text + pointer;
    };
    // A complete command with each option given once, so the option a row appends is its only
    // fault. repeatedOptions() replaces "out/" by a fresh directory.
    const QString mix = QStringLiteral("mix --title X --density 1 --formula H2O --output out/x.csv ");
    const QString plot = QStringLiteral("plot --output out/f.png ");
    row("viewer --lang", QStringLiteral("--lang en --lang ja"), "fluvane: --lang is given twice");
    row("viewer --lang, same value", QStringLiteral("--lang en --lang en"), "fluvane: --lang is given twice");
    row("viewer --data", QStringLiteral("--data Data-A --data Data-A"), "fluvane: --data is given twice");
    // One and two dashes are the same option; the message names it in the form with two.
    row("viewer -platform", QStringLiteral("-platform offscreen --platform offscreen"),
        "fluvane: --platform is given twice");
    row("viewer -h --help", QStringLiteral("-h --help"), "fluvane: --help is given twice");
    // Even help is refused when asked for twice, and the message uses the long name although only
    // -h was typed.
    row("value -h -h", QStringLiteral("value -h -h Data-A/Lung.csv 1"), "fluvane value: --help is given twice");
    row("ratio --help --help", QStringLiteral("ratio --help --help"), "fluvane ratio: --help is given twice");
    row("mix --title", mix + QStringLiteral("--title Y"), "fluvane mix: --title is given twice");
    row("mix --output", mix + QStringLiteral("--output out/y.csv"), "fluvane mix: --output is given twice");
    row("mix --force", mix + QStringLiteral("--force --force"), "fluvane mix: --force is given twice");
    // With the 1 of the prefix this makes three, where the wording changes from "twice" to a
    // number.
    row("mix --density three times", mix + QStringLiteral("--density 2 --density 3"),
        "fluvane mix: --density is given 3 times");
    row("plot --size", plot + QStringLiteral("--size 800x600 --size 900x700 Data-A/Lung.csv"),
        "fluvane plot: --size is given twice");
    row("plot --output", plot + QStringLiteral("--output out/g.png Data-A/Lung.csv"),
        "fluvane plot: --output is given twice");
    row("plot --styles", plot + QStringLiteral("--styles --styles Data-A/Lung.csv"),
        "fluvane plot: --styles is given twice");
    // Two colours for two tables, so the repetition is accepted and one image is written.
    row("plot --colour, one per table",
        plot + QStringLiteral("--colour red --colour blue Data-A/Lung.csv Data-A/Muscle.csv"), "");
    row("mix, each once", mix + QStringLiteral("--force --report"), "");
}

void TestCommandLine::repeatedOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    // A new directory for each row, removed at its end, so the count of written files below is not
    // affected by earlier rows.
    QTemporaryDir out(m_dir.filePath(QStringLiteral("out-XXXXXX")));
    QVERIFY(out.isValid());
    // QFETCH made a local copy, so the row's data is not changed. "out/x.csv" becomes the full
    // path of x.csv in the new directory; arguments without "out/" stay as they are.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("out/"), out.path() + u'/');
    const Run r = run(arguments, m_dir.path());
    const QStringList written = QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    if (line.isEmpty()) {
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // mix writes the table and its composition beside it
        QCOMPARE(written.size(), arguments.constFirst() == QStringLiteral("mix") ? 2 : 1);
        return;
    }
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    // Only the first line is compared, pointer to the usage included.
    QCOMPARE(r.err.section(u'\n', 0, 0), line);
    // Shows that the repetition is noticed before any output file is created, even where the
    // command is otherwise complete.
    QCOMPARE(written, QStringList());
}

// The class with Q_OBJECT stands in a .cpp file, so the code moc generates for it has to be
// included here, after its definition.
FLUVANE_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
