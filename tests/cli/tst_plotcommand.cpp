// fluvane plot run as the real executable without a display: figures written
// as PNG, SVG, PDF and PNG on standard output, of the size asked for; and each
// kind of bad input refused with its message and status, nothing written.
#include "filenodes.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Registers SpecialKind with Qt's metatype system, so that specialFilesAreNeverReplaced_data can
// keep it in a test column and QFETCH can read it back. The macro has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(SpecialKind)

namespace {

// What one run of the program left behind. The status stays -1 if the program did not start, ran
// out of time or crashed; no row expects -1, so such a run fails its test. Output is kept as raw
// bytes because it may be a PNG.
struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs the plot subcommand and blocks until it ends. Relative names among the arguments are
// resolved in the working directory, which the tests set to a temporary folder.
Run run(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these gone the program finds no display server, and a platform plugin chosen in the
    // caller's environment cannot help it. The rest of the environment is passed on unchanged.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    // The arguments go to the program as a list, without a shell, so blanks and brackets in them
    // need no quoting.
    p.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), QStringList { QStringLiteral("plot") } + arguments);
    Run r;
    // waitForFinished is also false when the program could not be started. On a timeout the
    // destructor of p kills the process, so no run outlives its test.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Width and height from a PNG's header.
QSize pngSize(const QByteArray& png)
{
    // The eight signature bytes come first; 24 bytes are the least that hold both sizes: signature
    // 8, chunk length 4, chunk type 4, width 4, height 4. Anything else gives an invalid QSize,
    // which callers test with isValid.
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 24)
        return QSize();
    // Reads four bytes, highest first, as PNG stores its numbers: 00 00 03 20 gives 3 * 256 + 32 =
    // 800. The cast to quint8 comes first because char may be signed, and a byte from 0x80 up
    // would then spread its sign into the higher bits.
    const auto at = [&png](int i) {
        return (quint32(quint8(png[i])) << 24) | (quint32(quint8(png[i + 1])) << 16)
            | (quint32(quint8(png[i + 2])) << 8) | quint32(quint8(png[i + 3]));
    };
    return QSize(int(at(16)), int(at(20)));
}

// A file that cannot be opened reads as empty, and the checks of the callers then fail on the
// missing signature.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names in the folder, sorted so that two listings compare directly. Hidden entries count, so a
// leftover temporary file with a leading dot is seen. QDir::System is not set, so on Unix a FIFO,
// socket or device is left out; entryKind looks at those.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Both tables give curves of 117 points, and their base names are the legend texts that figures
// looks for.
const QString Muscle = QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Muscle.csv");
const QString Lung = QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv");

}

// Each test starts the program through run and judges only its status, its two output streams and
// the files it leaves. A _data slot fills the rows and the slot of the same name runs once for
// each row with a fresh output folder, so rows do not affect each other. Only m_dir is shared: it
// holds Short.csv for the whole test run.
class TestPlotCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this once before the other tests, and a failure here stops them from running.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A table cut off after its first pair of numbers, which the program must refuse. The file
        // is closed, and so flushed, when this function returns, before any child process reads
        // it.
        QFile shortTable(m_dir.filePath(QStringLiteral("Short.csv")));
        QVERIFY(shortTable.open(QIODevice::WriteOnly));
        shortTable.write("Short\r\n1.0\r\n2.53E-08,1.0E-15\r\n");
    }

    void figures_data()
    {
        QTest::addColumn<QStringList>("options");
        // Text given to a row as a plain literal is stored as a QString, so this column must have
        // that type for QFETCH to match.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QSize>("size"); // PNG only; empty: the default figure
        QTest::newRow("png") << QStringList() << "f.png" << QSize();
        QTest::newRow("png of a size") << QStringList { QStringLiteral("--size"), QStringLiteral("800x500") } << "f.png"
                                       << QSize(800, 500);
        // The upper-case ending must still choose PNG. Two colours go with two tables, and the
        // same colour may be given twice.
        QTest::newRow("png, styles and colours") << QStringList { QStringLiteral("--styles"),
            QStringLiteral("--colour"), QStringLiteral("black"), QStringLiteral("--colour"), QStringLiteral("black") }
                                                 << "F.PNG" << QSize();
        QTest::newRow("svg") << QStringList() << "f.svg" << QSize();
        QTest::newRow("pdf") << QStringList() << "f.pdf" << QSize();
        QTest::newRow("png on standard output") << QStringList() << "-" << QSize();
    }
    void figures()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, output);
        QFETCH(QSize, size);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        // The dash means standard output and must reach the program as it is, not joined to the
        // folder.
        const QString path = output == QStringLiteral("-") ? output : out.filePath(output);
        if (path != QStringLiteral("-")) {
            // Makes every row with a file an overwrite instead of a creation. The block closes the
            // file before the program starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file, replaced whole");
        }
        const Run r = run(
            QStringList { QStringLiteral("--output"), path } + options + QStringList { Muscle, Lung }, out.path());
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // A successful run is silent, so even a warning on standard error fails the row.
        QCOMPARE(r.err, QString());
        const QByteArray bytes = path == QStringLiteral("-") ? r.out : readAll(path);
        if (path != QStringLiteral("-")) {
            QVERIFY(r.out.isEmpty());
            QCOMPARE(listing(out.path()), QStringList { output }); // no temporary file left
        }
        // The dash has no suffix, so standard output falls through to the PNG branch below; F.PNG
        // gets there as any name that is neither svg nor pdf.
        const QString suffix = QFileInfo(output).suffix().toLower();
        if (suffix == QStringLiteral("svg")) {
            QXmlStreamReader xml(bytes);
            int curves = 0;
            QStringList texts;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                // A polyline counts as a curve if its points attribute splits at blanks into 117
                // pieces, one for each point of a table. Polylines of any other length are passed
                // over.
                if (xml.name() == QStringLiteral("polyline")
                    && xml.attributes().value(QStringLiteral("points")).split(u' ', Qt::SkipEmptyParts).size() == 117)
                    ++curves;
                else if (xml.name() == QStringLiteral("text"))
                    texts << xml.readElementText();
            }
            // atEnd is also true after a parse error, so leaving the loop does not prove that the
            // document was whole. readElementText raises an error too if a text element has child
            // elements.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QCOMPARE(curves, 2);
            // The last two texts must be the legend entries, in the order of the tables on the
            // command line; texts before them are not checked.
            QCOMPARE(texts.mid(texts.size() - 2), (QStringList { QStringLiteral("Muscle"), QStringLiteral("Lung") }));
        } else if (suffix == QStringLiteral("pdf")) {
            QVERIFY(bytes.startsWith("%PDF-"));
            // The end marker shows that the file was not cut short. Trimming allows a line end
            // after it.
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        } else {
            const QSize png = pngSize(bytes);
            QVERIFY(png.isValid());
            // A size that was asked for must be met to the pixel; rows without one only have a
            // lower bound.
            if (size.isValid())
                QCOMPARE(png, size);
            else
                QVERIFY(png.width() > 605 && png.height() >= 605); // the viewer's chart with its margin and legend
        }
    }

    // A device or a FIFO is written into and a socket refused; none is replaced.
    void specialFilesAreNeverReplaced_data()
    {
        QTest::addColumn<SpecialKind>("kind");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        // An empty reason marks a row that must succeed: the null device accepts the whole figure
        // and discards it.
        QTest::newRow("null device") << SpecialKind::NullDevice << false << 0 << QString();
        // Here the device opens normally and only writing fails, so the error must be caught
        // during or after the write. The text is the system's own.
        QTest::newRow("full device") << SpecialKind::FullDevice << false << 1
                                     << QStringLiteral("No space left on device");
        // The message must name the link, as that is the path given, while the failure comes from
        // the device behind it.
        QTest::newRow("link to a full device")
            << SpecialKind::FullDevice << true << 1 << QStringLiteral("No space left on device");
        // An ordinary blocking open for writing would wait for a reader until run gives up after
        // 60 seconds, so the expected status 1 also shows that the program does not hang.
        QTest::newRow("FIFO without a reader")
            << SpecialKind::Fifo << false << 1 << QStringLiteral("it is a FIFO that nothing reads from");
        QTest::newRow("socket") << SpecialKind::Socket << false << 1 << QStringLiteral("it is a socket");
    }
    void specialFilesAreNeverReplaced()
    {
        QFETCH(SpecialKind, kind);
        QFETCH(bool, linked);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir out;
        const QString node = out.filePath(QStringLiteral("node.png"));
        // Where the node cannot be made, only this row is skipped; the others still run.
        if (!makeSpecialFile(node, kind))
            QSKIP("mknod of a character device needs root (the test command runs as root in CI)");
        const QString path = linked ? out.filePath(QStringLiteral("link.png")) : node;
        if (linked)
            QVERIFY(QFile::link(node, path));
        // Taken before the run with the same helper as afterwards, so the test needs no list of
        // expected kinds.
        const QString kindBefore = entryKind(node);
        const QStringList before = listing(out.path());

        const Run r = run({ QStringLiteral("--output"), path, Muscle }, out.path());

        QCOMPARE(r.status, status);
        if (reason.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(QStringLiteral("cannot save %1: ").arg(path)) && r.err.contains(reason),
                qPrintable(r.err));
        QCOMPARE(entryKind(node), kindBefore);
        QCOMPARE(listing(out.path()), before);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // OUT stands for a file in the output folder
        // In these rows 2 stands for arguments or tables that are refused, and 1 for a figure that
        // could not be saved, as in the last row.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The real folder is made anew for each row, after this function has run, so badInput puts
        // its path in place of OUT. The letters are replaced wherever they occur in an argument,
        // so a new row must not use them for anything else.
        const QString out = QStringLiteral("OUT/f.png");
        QTest::newRow("nothing") << QStringList() << 2 << "--output FILE is needed";
        QTest::newRow("no table") << QStringList { QStringLiteral("--output"), out } << 2 << "at least one TABLE";
        QTest::newRow("unknown format") << QStringList { QStringLiteral("--output"), QStringLiteral("OUT/f.gif"),
            Muscle } << 2 << "must end in .png, .svg or .pdf";
        QTest::newRow("output twice") << QStringList { QStringLiteral("--output"), out, QStringLiteral("--output"), out,
            Muscle } << 2 << "--output is given twice";
        QTest::newRow("unknown option") << QStringList { QStringLiteral("--output"), out, QStringLiteral("--bogus"),
            Muscle } << 2 << "bogus";
        // In turn: a side of 0, no separator, no height, a side that is too large, a negative
        // side, and the letter O in place of zeros. The message must quote the argument unchanged.
        for (const char* size : { "0x100", "800", "800x", "20000x100", "-5x5", "8OOx600" })
            QTest::newRow(qPrintable(QStringLiteral("size ") + QString::fromLatin1(size))) << QStringList {
                QStringLiteral("--output"), out, QStringLiteral("--size"), QString::fromLatin1(size), Muscle
            } << 2 << QStringLiteral("--size \"%1\"").arg(QString::fromLatin1(size));
        // This size is well formed, so it passes the checks above and is refused only because the
        // chart does not fit.
        QTest::newRow("size too small") << QStringList { QStringLiteral("--output"), out, QStringLiteral("--size"),
            QStringLiteral("200x150"), Muscle }
                                        << 2 << "--size 200x150 is too small";
        // The option can be repeated, so the message says which one is wrong, counting from 1.
        QTest::newRow("unknown colour") << QStringList { QStringLiteral("--output"), out, QStringLiteral("--colour"),
            QStringLiteral("purple"), Muscle }
                                        << 2 << "--colour \"purple\" (number 1)";
        QTest::newRow("more colours than tables") << QStringList { QStringLiteral("--output"), out,
            QStringLiteral("--colour"), QStringLiteral("red"), QStringLiteral("--colour"), QStringLiteral("blue"),
            Muscle } << 2 << "2 colours for 1 tables";
        // The first table is readable; the missing second one must still keep any figure from
        // being written.
        QTest::newRow("missing table") << QStringList { QStringLiteral("--output"), out, Muscle,
            QStringLiteral("Nowhere.csv") }
                                       << 2 << "Nowhere.csv";
        QTest::newRow("short table") << QStringList { QStringLiteral("--output"), out, QStringLiteral("SHORT"), Lung }
                                     << 2 << "Short.csv";
        // Builds the arguments for one option and its value. More options may go in front of the
        // tables in the last parameter, as the --ratio rows do.
        const auto with = [&out](const char* option, const char* value, const QStringList& tables) {
            return QStringList { QStringLiteral("--output"), out, QString::fromLatin1(option),
                QString::fromUtf8(value) }
            + tables;
        };
        QTest::newRow("the issue's 400x330")
            << with("--size", "400x330", { Muscle, Lung }) << 2 << "--size 400x330 is too small";
        QTest::newRow("energies inverted") << with("--energies", "20,1", { Muscle }) << 2 << "inverted";
        QTest::newRow("energies empty") << with("--energies", "5,5", { Muscle }) << 2 << "empty";
        QTest::newRow("energies not numbers")
            << with("--energies", "1,twenty", { Muscle }) << 2 << "--energies \"1,twenty\"";
        QTest::newRow("energies not positive") << with("--energies", "0,20", { Muscle }) << 2 << "positive";
        QTest::newRow("kerma inverted") << with("--kerma", "1E-14,1E-16", { Muscle }) << 2 << "inverted";
        // Lung is the value of --ratio here, and Muscle is the only table drawn.
        QTest::newRow("kerma with ratio")
            << with("--kerma", "1E-16,1E-14", { QStringLiteral("--ratio"), Lung, Muscle }) << 2 << "--ratio figure";
        // The range starts at 1E-9, below the reference's first energy of 2.53E-08; its upper end
        // of 20 lies within the 29 MeV covered.
        QTest::newRow("reference short of the range")
            << with("--energies", "1E-9,20", { QStringLiteral("--ratio"), Lung, Muscle, Lung }) << 2
            << "the reference covers 2.53E-08 to 2.90E+01 MeV";
        QTest::newRow("reference missing") << with("--ratio", "Nowhere.csv", { Muscle }) << 2 << "Nowhere.csv";
        QTest::newRow("font size") << with("--font-size", "1", { Muscle }) << 2 << "--font-size \"1\"";
        QTest::newRow("ticks") << with("--ticks", "roman", { Muscle }) << 2 << "give decimal or power";
        QTest::newRow("grid") << with("--grid", "dense", { Muscle }) << 2 << "give all, major or none";
        QTest::newRow("legend") << with("--legend", "left", { Muscle }) << 2 << "give outside, inside or none";
        // Unlike 1 in the font size row, 60 is accepted as a value; the refusal comes from laying
        // out the figure at its default size.
        QTest::newRow("font too large for the default size")
            << with("--font-size", "60", { Muscle }) << 2 << "the default size is too small";
        // A legend of thousands of curves makes a figure wider than any PNG image here: its size is named.
        QTest::newRow("too many tables for a PNG")
            << (QStringList { QStringLiteral("--output"), out } + QStringList(6000, Lung)) << 2
            << "pixels, more than the 16384 pixels a side a PNG image may have here";
        // All arguments are valid and only the save fails, hence status 1. The empty listing in
        // badInput also shows that the folder is not created.
        QTest::newRow("folder missing") << QStringList { QStringLiteral("--output"), QStringLiteral("OUT/none/f.png"),
            Muscle } << 1 << "cannot save";
    }
    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        // Changes the copy that QFETCH made for this row, not the stored test data.
        for (QString& a : arguments) {
            a.replace(QStringLiteral("OUT"), out.path());
            a.replace(QStringLiteral("SHORT"), m_dir.filePath(QStringLiteral("Short.csv")));
        }
        const Run r = run(arguments, out.path());
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith(QStringLiteral("fluvane plot: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(listing(out.path()), QStringList()); // nothing written, no temporary file
    }

    // Reading must go on past the first bad table, so that one run reports all of them.
    void unreadableTableIsNamedWithTheReadersMessage()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString shortTable = m_dir.filePath(QStringLiteral("Short.csv"));
        const Run r = run({ QStringLiteral("--output"), out.filePath(QStringLiteral("f.png")), Muscle, shortTable,
                              QStringLiteral("Nowhere.csv") },
            out.path());
        QCOMPARE(r.status, 2);
        // One line per table that cannot be read, each naming it.
        const QStringList lines = r.err.trimmed().split(u'\n');
        // Must come before the lines are indexed: a failed QCOMPARE leaves the function, so
        // lines[1] is never read out of range.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(shortTable) && lines[0].contains(QStringLiteral("field")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral("Nowhere.csv")), qPrintable(lines[1]));
        QCOMPARE(listing(out.path()), QStringList());
    }

    // The size a refusal names is drawn, at exactly that size; one pixel
    // narrower or lower is refused again.
    void smallestSizeNamedIsAccepted_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("size");
        QTest::newRow("too narrow") << QStringList() << "400x330";
        QTest::newRow("too low") << QStringList() << "900x120";
        QTest::newRow("power ticks, legend inside") << QStringList { QStringLiteral("--ticks"), QStringLiteral("power"),
            QStringLiteral("--legend"), QStringLiteral("inside") }
                                                    << "300x200";
        QTest::newRow("ratio, large font")
            << QStringList { QStringLiteral("--ratio"), Muscle, QStringLiteral("--font-size"), QStringLiteral("24") }
            << "500x400";
    }
    void smallestSizeNamedIsAccepted()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, size);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString png = out.filePath(QStringLiteral("f.png"));
        const QStringList tables { Muscle, Lung };
        const Run refused
            = run(QStringList { QStringLiteral("--output"), png, QStringLiteral("--size"), size } + options + tables,
                out.path());
        QCOMPARE(refused.status, 2);
        // The advice has to end the message, and its two numbers are captured for the runs that
        // follow.
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("give --size ([0-9]+)x([0-9]+) or larger\n$")).match(refused.err);
        QVERIFY2(m.hasMatch(), qPrintable(refused.err));
        QCOMPARE(refused.err.count(u'\n'), 1);
        const QSize least(m.captured(1).toInt(), m.captured(2).toInt());
        // Repeats the refused command with only the size changed, so a different result can come
        // from nothing else.
        const auto sized = [&](const QSize& s) {
            return run(QStringList { QStringLiteral("--output"), png, QStringLiteral("--size"),
                           QStringLiteral("%1x%2").arg(s.width()).arg(s.height()) }
                    + options + tables,
                out.path());
        };
        const Run drawn = sized(least);
        QCOMPARE(drawn.status, 0);
        QCOMPARE(pngSize(readAll(png)), least);
        const QSize asked = QSize(size.section(u'x', 0, 0).toInt(), size.section(u'x', 1, 1).toInt());
        // Only a side that was raised is known to be at its minimum. If 900x120 is answered with a
        // width of 900, that width merely repeats the request and a narrower figure might be
        // accepted, so it is not tried.
        if (least.width() > asked.width())
            QCOMPARE(sized(least - QSize(1, 0)).status, 2);
        if (least.height() > asked.height())
            QCOMPARE(sized(least - QSize(0, 1)).status, 2);
    }

    void helpNamesEveryOption()
    {
        const Run r = run({ QStringLiteral("--help") }, m_dir.path());
        QCOMPARE(r.status, 0);
        const QString text = QString::fromUtf8(r.out);
        // One entry, darkgreen, is a colour and not an option: the help must list the colour names
        // too. The entry itself is the failure message, so a missing one is named.
        for (const char* option : { "--output", "--size", "--styles", "--colour", "darkgreen", "--ratio", "--energies",
                 "--kerma", "--font-size", "--ticks", "--grid", "--legend", "--lang" })
            QVERIFY2(text.contains(QString::fromLatin1(option)), option);
    }
};

// No GUI application is needed in this process, as the drawing is done in the child. The moc file
// follows because the Q_OBJECT class is defined in this source file.
FLUVANE_TEST_GUILESS_MAIN(TestPlotCommand)
#include "tst_plotcommand.moc"
