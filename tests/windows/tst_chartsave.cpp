// Saving the chart where the save cannot complete: on a full disk every
// format says why in the system's words and leaves the old file byte for byte
// as it was, with nothing else behind. And the save dialog, driven as a user
// would: the name typed, the file really written and the question about it
// agree; a name too long is refused with the reason; a link is asked about.
#include "mainwindow.h"
#include "modaldriver.h"
#include "resultactions.h"
#include "smalltmpfs.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QtTest>

// Each test builds its own data folders, view state and window, takes the ResultActions object
// found under the window, and saves into a temporary folder. The first goes through the save
// dialog, with a ModalDriver answering what opens; the second calls saveChart directly and reads
// the error text it hands back. The state is declared before the form because the form is
// constructed from it and locals are destroyed in reverse order.
class TestChartSave : public QObject {
    Q_OBJECT

    static void clickRow(QListWidget* list, int row)
    {
        // Null for a row past the end. QVERIFY then leaves only this helper, marking the test as
        // failed while the caller runs on, so callers still check the outcome of their clicks.
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // A missing or unreadable file gives the same empty array as an empty one, so callers that
    // expect a written file also check that the bytes are not empty.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs before every data row: a modal window left over from an earlier row would block the
    // clicks of the next one.
    void init() { QVERIFY(!QApplication::activeModalWidget()); }

    void dialogNameAndQuestionAgree_data()
    {
        // The enums travel as int, which the meta-type system knows without registration, and are
        // cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("setup"); // "name": an older file; "name->target": a link
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("boxes"); // what each box says, in part
        QTest::addColumn<QString>("written"); // "" when nothing may be written
        QTest::addColumn<QStringList>("kept"); // older files that stay as they were
        const int png = int(ChartExporter::Format::Png), svg = int(ChartExporter::Format::Svg),
                  pdf = int(ChartExporter::Format::Pdf);
        const int yes = QMessageBox::Yes, no = QMessageBox::No;
        // Holds a place for the file name, so a row can require that the question names the file
        // really at stake.
        const QString exists = QStringLiteral("%1 は既にあります");
        const QString tooLong = QStringLiteral("255 バイトまで");
        QTest::newRow("no suffix typed") << svg << "x" << QStringList() << QList<int>() << QStringList() << "x.svg"
                                         << QStringList();
        // The suffix is appended, not swapped: x.png saved as PDF becomes x.png.pdf.
        QTest::newRow("another format's suffix, nothing there")
            << pdf << "x.png" << QStringList() << QList<int>() << QStringList() << "x.png.pdf" << QStringList();
        QTest::newRow("another format's suffix, that file there: not asked about, kept")
            << pdf << "x.png" << QStringList { QStringLiteral("x.png") } << QList<int>() << QStringList() << "x.png.pdf"
            << QStringList { QStringLiteral("x.png") };
        QTest::newRow("the file written is there: asked about, replaced")
            << pdf << "x.png" << QStringList { QStringLiteral("x.png.pdf") } << QList<int> { yes }
            << QStringList { exists.arg(QStringLiteral("x.png.pdf")) } << "x.png.pdf" << QStringList();
        // If the dialog stays open after No, the driver meets it a second time and cancels it,
        // which lets the save return.
        QTest::newRow("the file written is there: asked about, kept")
            << pdf << "x.png" << QStringList { QStringLiteral("x.png.pdf") } << QList<int> { no }
            << QStringList { exists.arg(QStringLiteral("x.png.pdf")) } << ""
            << QStringList { QStringLiteral("x.png.pdf") };
        // 252 letters and the 4 bytes of ".png" make 256, one over the limit. With no answer
        // listed, the driver closes the box with Escape.
        QTest::newRow("name of 256 bytes refused")
            << png << QString(252, QLatin1Char('a')) + QStringLiteral(".png") << QStringList() << QList<int>()
            << QStringList { tooLong } << "" << QStringList();
        // The limit counts bytes, not characters: 85 characters of 3 bytes each in UTF-8 are 255,
        // and ".png" makes 259, though the name is only 89 characters long.
        QTest::newRow("japanese name of 259 bytes refused")
            << png << QStringLiteral("肺").repeated(85) + QStringLiteral(".png") << QStringList() << QList<int>()
            << QStringList { tooLong } << "" << QStringList();
        // The longest name that passes: 251 + 4 = 255 bytes, with no box at all.
        QTest::newRow("name of 255 bytes saved")
            << png << QString(251, QLatin1Char('a')) + QStringLiteral(".png") << QStringList() << QList<int>()
            << QStringList() << QString(251, QLatin1Char('a')) + QStringLiteral(".png") << QStringList();
        QTest::newRow("link to a file: asked about, kept")
            << png << "l.png" << QStringList { QStringLiteral("t.png"), QStringLiteral("l.png->t.png") }
            << QList<int> { no } << QStringList { exists.arg(QStringLiteral("l.png")) } << ""
            << QStringList { QStringLiteral("t.png") };
        QTest::newRow("link to a file: asked about, replaced")
            << png << "l.png" << QStringList { QStringLiteral("t.png"), QStringLiteral("l.png->t.png") }
            << QList<int> { yes } << QStringList { exists.arg(QStringLiteral("l.png")) } << "l.png" << QStringList();
        // An existence check that follows links reports a dangling link as absent, so this row
        // fails if the question rests on such a check alone.
        QTest::newRow("link to nothing: asked about")
            << png << "d.png" << QStringList { QStringLiteral("d.png->gone.png") } << QList<int> { no }
            << QStringList { exists.arg(QStringLiteral("d.png")) } << "" << QStringList();
        // Neither link can be resolved or read, so kept stays empty; what counts is that the
        // question appears and nothing is written.
        QTest::newRow("link into a loop: asked about")
            << png << "a.png" << QStringList { QStringLiteral("a.png->b.png"), QStringLiteral("b.png->a.png") }
            << QList<int> { no } << QStringList { exists.arg(QStringLiteral("a.png")) } << "" << QStringList();
    }
    void dialogNameAndQuestionAgree()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QStringList, setup);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(QString, written);
        QFETCH(QStringList, kept);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        auto* actions = form.findChild<ResultActions*>();
        QVERIFY(actions);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QDir dir(out.path());
        // An entry such as "l.png->t.png" splits into two parts, link name first and target
        // second; QFile::link takes them the other way round. A plain name stays one part and
        // becomes a file holding "older", the mark that the checks below look for.
        for (const QString& entry : setup) {
            const QStringList link = entry.split(QStringLiteral("->"));
            if (link.size() == 2)
                QVERIFY(QFile::link(dir.filePath(link[1]), dir.filePath(link[0])));
            else
                QVERIFY(Fixture::writeFile(dir.filePath(entry), "older"));
        }

        ModalDriver driver;
        // A full path, so the result does not depend on the folder in which the dialog starts.
        driver.typed = dir.filePath(typed);
        for (int answer : answers)
            driver.answers << QMessageBox::StandardButton(answer);
        // The driver's ticks run inside the event loops of the modal windows, so its lists are
        // complete once run() returns.
        driver.run([&] { actions->saveChartWithDialog({ ChartExporter::Format(format), 1.0 }); });

        // The driver counts a dialog once, however often it meets it again after a refusal.
        QCOMPARE(driver.dialogsSeen, 1);
        QStringList seen;
        for (const SeenBox& box : driver.boxes)
            seen << box.text;
        // The sizes are compared first because a failed QCOMPARE returns, which keeps the indexing
        // below within both lists.
        QCOMPARE(seen.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i)
            QVERIFY2(seen[i].contains(boxes[i]), qPrintable(seen[i]));
        for (const QString& name : kept)
            QCOMPARE(readAll(dir.filePath(name)), QByteArray("older"));
        QStringList fresh; // files written by this save
        // Hidden files are listed too, so a temporary file left behind counts as written. Links
        // are passed over, since reading one would give the bytes of its target.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QByteArray bytes = readAll(entry.filePath());
            if (!entry.isSymLink() && !bytes.isEmpty() && bytes != "older")
                fresh << entry.fileName();
        }
        if (written.isEmpty()) {
            QCOMPARE(fresh, QStringList());
        } else {
            // The expected file must hold new bytes and be the only change: one fresh file in the
            // folder, no second copy under another name.
            const QByteArray bytes = readAll(dir.filePath(written));
            QVERIFY2(!bytes.isEmpty() && bytes != "older", qPrintable(written));
            QCOMPARE(fresh.size(), 1);
        }
        QVERIFY(!QApplication::activeModalWidget());
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << int(ChartExporter::Format::Png) << 1.0 << "chart.png";
        QTest::newRow("png at twice the screen") << int(ChartExporter::Format::Png) << 2.0 << "chart@2x.png";
        QTest::newRow("svg") << int(ChartExporter::Format::Svg) << 1.0 << "chart.svg";
        QTest::newRow("pdf") << int(ChartExporter::Format::Pdf) << 1.0 << "chart.pdf";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, format);
        QFETCH(double, scale);
        QFETCH(QString, name);
        Fixture::DataFolders folders;
        const Fixture::Pairs pairs = Fixture::standardPairs();
        // The tables must exist before the form is built, as its list is clicked straight away.
        for (const char* file : { "Muscle", "Lung", "Bone", "Skin" })
            QVERIFY(folders.add(QStringLiteral("Data-A/%1.csv").arg(QLatin1String(file)),
                Fixture::tableText(QLatin1String(file), QStringLiteral("1.05"), pairs)));
        ViewState state;
        Form1 form(state);
        for (int row = 0; row < 4; ++row) {
            clickRow(form.File1, row);
            QTest::mouseClick(form.Command1, Qt::LeftButton);
        }
        // Also catches a click that went astray, since a failure inside clickRow does not stop
        // this test.
        QCOMPARE(state.PlotCount, 4);
        auto* actions = form.findChild<ResultActions*>();
        QVERIFY(actions);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        // Declared after the temporary folder it is mounted on, and so destroyed before that
        // folder is removed.
        SmallTmpfs disk(out.path());
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root (the test command runs as root in CI)");
        const QString path = out.filePath(name);
        // 15 bytes repeated 200 times, 3000 in all. The file has to be written before fill() takes
        // up the remaining space.
        const QByteArray old = QByteArray("an older chart\n").repeated(200);
        QVERIFY(Fixture::writeFile(path, old));
        QVERIFY(disk.fill());

        QString error;
        // Called without the dialog, so the failure comes back as false and a text instead of a
        // message box.
        QVERIFY(!actions->saveChart(path, { ChartExporter::Format(format), scale }, &error));
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(readAll(path), old);
        // Hidden and system entries are included so that a leftover temporary file of any name
        // breaks the comparison. The default order is by name, which puts each "chart…" before
        // "filler".
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList { name, QStringLiteral("filler") }));
    }
};

// Message boxes, menus and tool windows throughout: the offscreen platform
// notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
// The class has Q_OBJECT inside a .cpp file, so its moc output is included below, after the class
// definition it needs.
FLUVANE_TEST_MAIN(TestChartSave)
#include "tst_chartsave.moc"
