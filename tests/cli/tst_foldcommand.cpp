// fluvane fold, run as the real executable: the output's lines, the ratio to a
// reference, the sd column, the warning when fluence lies above a table, the
// refusals and their exit status, spectrum files and the help.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the fold command from outside, by what one process run leaves behind. Test slots pass
// arguments to run(), which starts the executable in a shared temporary folder and returns its
// exit status and decoded streams. initTestCase() fills that folder before the first test, so
// short relative names resolve there and reappear word for word in expected messages. The
// row-driven test compares text, while standardInput() and ratioAndSd() use rows() to look at
// single columns.
struct Run {
    // Stays -1 when the process did not start, crashed or timed out, so such a run matches none of
    // the expected statuses 0, 1 and 2.
    int status = -1;
    QString out, err;
};

// `input`: a file given as standard input.
Run run(const QStringList& arguments, const QString& workingDirectory, const QString& input = QString())
{
    QProcess p;
    // The redirection has to be set before start(); QProcess ignores it for a process that is
    // already running.
    if (!input.isEmpty())
        p.setStandardInputFile(input);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Leaves the child no X11 or Wayland display and no forced platform plugin, so the command has
    // to work without a graphical session. The rest of the environment is inherited.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    p.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), QStringList { QStringLiteral("fold") } + arguments);
    Run r;
    // False also when the program could not be started. After 60 s the run is given up, and the
    // QProcess destructor kills a child that is still running.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The lines of a run's output that are not comments, split at tabs.
QList<QStringList> rows(const QString& out)
{
    // Skipping empty parts drops the piece after the last line end, so the size is the number of
    // table lines. The split at tabs keeps empty fields: a blank sd still counts as a fourth
    // column. A --header line has no "#" and would be kept as a row.
    QList<QStringList> out2;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u'#'))
            out2.append(line.split(u'\t'));
    return out2;
}

// The coverage line for a 13.5 MeV line, which lies wholly between the table's first and last
// energies: share 1 inside, 0 on either side. Rows that compare the whole output need it to the
// letter.
const QString Covered = QStringLiteral("# covered: 1 of the fluence at or below 29 MeV; 0 above it left out; 0 below "
                                       "2.53e-08 MeV, where k is extended as 1/v (k ∝ E^-1/2)\n");

}

class TestFoldCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void standardInput();
    void ratioAndSd();
    void help();

private:
    QTemporaryDir m_dir;
};

// QtTest calls this once before the tests and runs none of them if a check here fails.
void TestFoldCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QFile::copy() does not create missing folders, so these come first.
    for (const char* name : { "Data-A", "Data-B" })
        QVERIFY(QDir().mkpath(m_dir.filePath(QLatin1String(name))));
    for (const char* name : { "Data-A/Lung.csv", "Data-A/Muscle.csv", "Data-B/Water.csv" })
        QVERIFY(QFile::copy(
            QStringLiteral(FLUVANE_SOURCE_DIR "/") + QLatin1String(name), m_dir.filePath(QLatin1String(name))));
    // Opened without the Text flag, so the bytes reach the file as given, including the CR LF ends
    // of tally.txt. A failed check returns from the lambda only, but still marks the set-up as
    // failed.
    auto write = [this](const char* name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    };
    write("short.csv", "Short\n1.0\n1,2\n");
    write("bad.txt", "# E_low E_high fluence\n1 2 3\n2 3 -1\n");
    // A file named like a form: one group at 13.5 to 13.5000001 MeV.
    write("mono:1", "13.5, 13.5000001, 1\n");
    // A histogram: lowest edge, then two bins of equal lethargy and fluence.
    write("tally.txt", "# energy tally\r\n1e-3\t0\r\n1e-2\t1\r\n1e-1\t1\r\n");
}

void TestFoldCommand::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // exactly; "*" followed by text: contains that text
    QTest::addColumn<QString>("err"); // a part of standard error; empty: none at all
    // Streams the values in the order the columns were added; QtTest matches them by position and
    // type, so columns and lambda have to change together.
    auto row = [](const char* tag, const QStringList& args, int status, const QString& out, const QString& err) {
        QTest::newRow(tag) << args << status << out << err;
    };
    const QString lung = QStringLiteral("Data-A/Lung.csv");
    const QString spectrum = QStringLiteral("--spectrum");
    row("line at a tabulated energy", { spectrum, QStringLiteral("mono:13.5"), lung }, 0,
        QStringLiteral("# spectrum: mono-energetic line at 13.5 MeV\n") + Covered
            + QStringLiteral("Lung, adult\t6.49e-15\n"),
        QString());
    // The first Lung.csv is the value of --reference, the second the table to fold. Being the same
    // file, they give a ratio of 1.
    row("header and reference",
        { spectrum, QStringLiteral("mono:13.5"), QStringLiteral("--header"), QStringLiteral("--reference"), lung,
            lung },
        0,
        QStringLiteral("# spectrum: mono-energetic line at 13.5 MeV\n") + Covered
            + QStringLiteral("TITLE\tKERMA\tRATIO\nLung, adult\t6.49e-15\t1\n"),
        QString());
    // Equal fluence per lethargy from 1 to 40 MeV puts ln 29 / ln 40 = 3.3673 / 3.6889 = 0.912823
    // of it at or below 29 MeV. The remaining 8.7 % is a warning, not a refusal: the status stays
    // 0.
    row("more than 1 % above: a warning", { spectrum, QStringLiteral("lethargy:1,40"), lung }, 0,
        QStringLiteral("*# covered: 0.912823 of the fluence at or below 29 MeV; 0.0871765 above it left out"),
        QStringLiteral("fluvane fold: warning: 8.71765 % of the fluence lies above the last energy of "
                       "Data-A/Lung.csv, 29 MeV, and is left out of its average\n"));
    // At 30 MeV nothing is left below the table's end to average, so the command prints no result
    // and exits 2.
    row("all above: refused", { spectrum, QStringLiteral("mono:30"), lung }, 2, QString(),
        QStringLiteral("fluvane fold: Data-A/Lung.csv: all of the spectrum's fluence lies above the table's last "
                       "energy, 29 MeV"));
    // The leading "./" makes this a path; the 13.5 MeV group shows that the file was read and not
    // a line at 1 MeV made.
    row("a file named like a form", { spectrum, QStringLiteral("./mono:1"), lung }, 0,
        QStringLiteral("*# spectrum: 1 groups from ./mono:1, 13.5 to 13.5000001 MeV\n"), QString());
    row("histogram file", { spectrum, QStringLiteral("tally.txt"), lung }, 0,
        QStringLiteral("*# spectrum: 2 groups from tally.txt, 0.001 to 0.1 MeV\n"), QString());
    // A comma separates parameters, so "1,42" is counted as two values, where fission takes one.
    row("decimal comma", { spectrum, QStringLiteral("fission:1,42"), lung }, 2, QString(),
        QStringLiteral("fluvane fold: --spectrum fission:1,42: fission takes 1 parameter(s) separated by commas, 2 "
                       "given"));
    row("bad spectrum file", { spectrum, QStringLiteral("bad.txt"), lung }, 2, QString(),
        QStringLiteral("fluvane fold: --spectrum bad.txt:3: field 3 (fluence) is negative: -1\n"));
    // A file that cannot be opened gives status 1; a file with unusable content, like wrong usage,
    // gives 2.
    row("missing spectrum file", { spectrum, QStringLiteral("none.txt"), lung }, 1, QString(),
        QStringLiteral("fluvane fold: --spectrum none.txt: cannot be opened"));
    row("missing table", { spectrum, QStringLiteral("thermal"), QStringLiteral("none.csv") }, 1, QString(),
        QStringLiteral("fluvane fold: none.csv: cannot be opened"));
    row("bad table", { spectrum, QStringLiteral("thermal"), QStringLiteral("short.csv") }, 2, QString(),
        QStringLiteral("fluvane fold: short.csv"));
    row("bad reference",
        { spectrum, QStringLiteral("thermal"), QStringLiteral("--reference"), QStringLiteral("short.csv"), lung }, 2,
        QString(), QStringLiteral("fluvane fold: short.csv"));
    row("no spectrum", { lung }, 2, QString(),
        QStringLiteral("fluvane fold: --spectrum SPECTRUM is needed (fluvane fold --help shows the usage)\n"));
    row("no table", { spectrum, QStringLiteral("thermal") }, 2, QString(),
        QStringLiteral("fluvane fold: at least one TABLE is needed (fluvane fold --help shows the usage)\n"));
    row("option twice", { spectrum, QStringLiteral("thermal"), spectrum, QStringLiteral("mono:1"), lung }, 2, QString(),
        QStringLiteral("fluvane fold: --spectrum is given twice (fluvane fold --help shows the usage)\n"));
    row("unknown option", { QStringLiteral("--spectra"), QStringLiteral("thermal"), lung }, 2, QString(),
        QStringLiteral("fluvane fold: Unknown option 'spectra'."));
}

void TestFoldCommand::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(arguments, m_dir.path());
    QCOMPARE(r.status, status);
    // mid(1) drops the "*" marker before the search. Without the marker the whole output has to
    // match.
    if (out.startsWith(u'*'))
        QVERIFY2(r.out.contains(out.mid(1)), qPrintable(r.out));
    else
        QCOMPARE(r.out, out);
    // Every string contains the empty one, so silence on standard error needs its own exact
    // comparison.
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// The ratio is the two averages' quotient; the sd is stated for a computed
// table only, and is small beside its average.
// "-" reads a table from standard input, as the reference or as a table, once.
void TestFoldCommand::standardInput()
{
    // Absolute, because the same path serves the child, which runs in m_dir, and this process,
    // which redirects from it.
    const QString lung = QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv");
    const QString spectrum = QStringLiteral("--spectrum");
    const Run fromFile = run({ spectrum, QStringLiteral("mono:13.5"), lung }, m_dir.path());
    const Run piped = run({ spectrum, QStringLiteral("mono:13.5"), QStringLiteral("-") }, m_dir.path(), lung);
    QCOMPARE(piped.status, 0);
    QCOMPARE(rows(piped.out), rows(fromFile.out));
    const Run reference
        = run({ spectrum, QStringLiteral("mono:13.5"), QStringLiteral("--reference"), QStringLiteral("-"), lung },
            m_dir.path(), lung);
    QCOMPARE(reference.status, 0);
    // value() gives an empty default for a missing row or column, so short output fails the
    // comparison instead of reading out of range.
    QCOMPARE(rows(reference.out).value(0).value(2), QStringLiteral("1"));
    // Both the reference and the table ask for standard input, which can be read through only
    // once.
    const Run twice = run({ spectrum, QStringLiteral("mono:13.5"), QStringLiteral("--reference"), QStringLiteral("-"),
                              QStringLiteral("-") },
        m_dir.path(), lung);
    QCOMPARE(twice.status, 2);
    QCOMPARE(twice.out, QString());
    QVERIFY2(twice.err.contains(QStringLiteral("can be given once per command")), qPrintable(twice.err));
}

void TestFoldCommand::ratioAndSd()
{
    // Muscle.csv is both the reference and the first table, which fixes the first ratio at 1 and
    // makes the second water over muscle.
    const Run r = run({ QStringLiteral("--spectrum"), QStringLiteral("watt:0.988,2.249"), QStringLiteral("--reference"),
                          QStringLiteral("Data-A/Muscle.csv"), QStringLiteral("--uncertainty"),
                          QStringLiteral("Data-A/Muscle.csv"), QStringLiteral("Data-B/Water.csv") },
        m_dir.path());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(QStringLiteral("\n# sd: 1 sd from the elemental covariance")), qPrintable(r.out));
    const QList<QStringList> lines = rows(r.out);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].size(), 4);
    QCOMPARE(lines[0][0], QStringLiteral("Skeletal muscle, adult"));
    QCOMPARE(lines[0][2], QStringLiteral("1"));
    QCOMPARE(lines[0][3], QString()); // a tissue table states no accuracy
    const double muscle = lines[0][1].toDouble(), water = lines[1][1].toDouble();
    QCOMPARE(lines[1][0], QStringLiteral("Water (computed)"));
    // QCOMPARE allows doubles a relative difference of about 1e-12, so the printed columns have to
    // carry enough digits for their quotient to agree that closely.
    QCOMPARE(lines[1][2].toDouble(), water / muscle);
    // Comes after the ratio checks, so these still count in a build without elemental factors;
    // only the sd checks are skipped.
    if (r.err.contains(QStringLiteral("no sd")))
        QSKIP("this build has no elemental table");
    QCOMPARE(r.err, QString());
    const double sd = lines[1][3].toDouble();
    QVERIFY2(sd > 0 && sd < 0.05 * water, qPrintable(lines[1][3]));
}

void TestFoldCommand::help()
{
    const Run r = run({ QStringLiteral("--help") }, m_dir.path());
    QCOMPARE(r.status, 0);
    for (const char* part : { "Usage: fluvane fold --spectrum SPECTRUM", "φ(E) ∝ E·exp(−E/kT)", "φ(E) ∝ √E·exp(−E/T)",
             "φ(E) ∝ exp(−E/a)·sinh(√(b·E))", "φ(E) ∝ 1/E", "all fluence at E", "1/v", "fully correlated" })
        QVERIFY2(r.out.contains(QString::fromUtf8(part)), part);
    QProcess p;
    // Started directly because run() puts "fold" in front of its arguments, and this is the
    // program's general help.
    p.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), { QStringLiteral("--help") });
    QVERIFY(p.waitForFinished(60000));
    const QString general = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(general.contains(QStringLiteral("\n  fold  ")));
}

FLUVANE_TEST_GUILESS_MAIN(TestFoldCommand)
#include "tst_foldcommand.moc"
