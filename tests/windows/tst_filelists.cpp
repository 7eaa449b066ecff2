// The file lists through the real window: folders that cannot be listed say
// why and where, names that are not UTF-8 are listed and open, hidden files
// are left out, and every click shows the other folder as it is on disk now.
#include "folderlisting.h"
#include "mainwindow.h"
#include "screenunits.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

#include <unistd.h>

namespace {

// Density and pairs are the same in each table made here; the title alone tells them apart, so a
// test can see from the title shown which file was opened.
QByteArray table(const QString& title)
{
    return Fixture::tableText(title, QStringLiteral("1.05"), Fixture::standardPairs());
}

// Keeps the row order, so comparing the result checks the sorting as well as the content.
QStringList names(const FileList* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads the folder directly, apart from the window, to give the rows the window should show.
// `shown` is the displayed form of a name, the same form the rows carry.
QStringList namesOnDisk(const QString& folder)
{
    QStringList out;
    for (const FolderListing::Entry& entry : listFolder(folder, QStringLiteral("*.csv")).entries)
        out << entry.shown;
    return out;
}

// Takes the path as raw bytes, so that a name no QString can hold can still be created. The file
// is left empty, which is enough for tests that look at listings and paths but not at tables.
// False if opening or closing fails.
bool makeFile(const QByteArray& path)
{
    FILE* f = std::fopen(path.constData(), "w");
    return f && std::fclose(f) == 0;
}

// Stands in for a mouse click: finds the row by its exact text, selects it and calls the list's
// handler directly. Returns false, with no handler run, when the name is not listed, so callers
// wrap it in QVERIFY.
bool clickIn(Form1& form, FileList* list, const QString& shown)
{
    const auto found = list->findItems(shown, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // The selection has to come first, because the handlers take no argument that would tell them
    // which row was clicked.
    list->setSelectedIndex(list->row(found.first()));
    list == form.File1 ? form.File1_Click() : form.File2_Click();
    return true;
}

}

// In each test the folders and the ViewState are declared before the form and so outlive it. The
// form writes its results into that ViewState, where the tests read them back.
class TestFileLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void substitutesFolder_data()
    {
        // `kind` selects what is put in place of Data-B. An empty `hintStart` means that no hint
        // may appear; an empty `reason` is contained in any hint, so it demands nothing.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("hintStart");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << QStringList() << QStringLiteral("フォルダが見つかりません:\n")
                                 << QString();
        QTest::newRow("a regular file") << "file" << QStringList() << QStringLiteral("フォルダではありません:\n")
                                        << QString();
        // Root reads a folder of mode 000, so unreadability is made another way.
        QTest::newRow("unreadable: a link to itself")
            << "loop" << QStringList() << QStringLiteral("フォルダを読めません:\n")
            << QStringLiteral("Too many levels of symbolic links");
        // The single byte FF is expected as four visible characters: a backslash, x, F and F.
        QTest::newRow("a name that is not UTF-8")
            << "bad bytes" << QStringList { QStringLiteral("Bad\\xFF.csv") } << QString() << QString();
        // Three files are created for this row, but two of the names begin with a dot, so only
        // Water.csv may be listed.
        QTest::newRow("hidden files") << "hidden" << QStringList { QStringLiteral("Water.csv") } << QString()
                                      << QString();
    }
    void substitutesFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        QFETCH(QString, hintStart);
        QFETCH(QString, reason);
        Fixture::DataFolders folders;
        const QString dataB = folders.path(QStringLiteral("Data-B"));
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"), table(QStringLiteral("Muscle"))));
        // The other three kinds need the path itself free: "missing" leaves it so, while "file"
        // and "loop" put something else there under the same name.
        if (kind != u"bad bytes" && kind != u"hidden")
            QVERIFY(QDir(dataB).removeRecursively());
        if (kind == u"file")
            QVERIFY(Fixture::writeFile(dataB, "x"));
        // The link's target is its own path, so resolving it never ends and the system reports the
        // error whose text the row gives as its reason.
        if (kind == u"loop")
            QVERIFY(QFile::link(dataB, dataB));
        // Built as bytes, since FF is not valid UTF-8 and would not survive a QString. The dot
        // ends the hex escape, so exactly one byte is written.
        const QByteArray badName = QFile::encodeName(dataB) + QByteArray("/Bad\xFF.csv");
        if (kind == u"bad bytes") {
            FILE* f = std::fopen(badName.constData(), "w");
            QVERIFY(f);
            const QByteArray bytes = table(QStringLiteral("Read by its bytes"));
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
            std::fclose(f);
        }
        if (kind == u"hidden") {
            for (const char* name : { ".csv", "._Water.csv", "Water.csv" })
                QVERIFY(folders.add(QStringLiteral("Data-B/") + QLatin1String(name), table(QStringLiteral("x"))));
        }

        ViewState state;
        // Built only once Data-B is in its final state, because the first check below is on what
        // the form lists without any click.
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(names(form.File2), listed);
        const QString hint = form.File2->hint();
        if (hintStart.isEmpty()) {
            QVERIFY(hint.isEmpty());
        } else {
            // Comparing the leading part, rather than asking for a plain true or false, makes a
            // failure print both texts.
            QCOMPARE(hint.left(hintStart.size()), hintStart);
            QVERIFY2(hint.contains(QDir::cleanPath(dataB)), qPrintable(hint));
            QVERIFY2(hint.contains(reason), qPrintable(hint));
            QVERIFY(!form.File2->directoryFound());
        }
        form.File2->grab(); // the hint paints
        // A click in the other list reads the folder again, with the same result.
        QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
        QCOMPARE(names(form.File2), listed);
        QCOMPARE(form.File2->hint(), hint);

        if (kind == u"bad bytes") {
            // The row is found by its escaped name, yet the file exists only under the raw byte.
            // The title checked next can appear only if the shown name was led back to the real
            // one.
            QVERIFY(clickIn(form, form.File2, listed.first()));
            QCOMPARE(form.Label7->text(), QStringLiteral("Read by its bytes"));
            // The curve takes the displayed name without ".csv", escape included, and the same
            // text must reach the label after the plot.
            QCOMPARE(state.CurveName, QStringLiteral("Bad\\xFF"));
            form.Command1_Click();
            QCOMPARE(state.PlotCount, 1);
            QCOMPARE(form.Label16->text(), QStringLiteral("Bad\\xFF"));
            QCOMPARE(std::remove(badName.constData()), 0); // QTemporaryDir cannot remove it by name
        }
    }

    // The hint names the folder as resolved when the window loaded, even
    // once the working directory is gone.
    void deletedWorkingDirectory()
    {
        // The working directory belongs to the whole process, so it is saved here and put back at
        // the end for the tests that follow.
        const QString before = QDir::currentPath();
        // On the heap, so that it can be deleted, and the folder with it, while the form is still
        // alive.
        auto* dir = new QTemporaryDir;
        // The temporary path may itself lead through a link. The hints are compared with the
        // resolved path, so the expected text has to start from that too.
        const QString root = QDir(dir->path()).canonicalPath();
        QVERIFY(QDir(root).mkpath(QStringLiteral("Data-A")));
        QVERIFY(QDir(root).mkpath(QStringLiteral("Data-B")));
        QVERIFY(Fixture::writeFile(root + QStringLiteral("/Data-A/Muscle.csv"), table(QStringLiteral("Muscle"))));
        QVERIFY(QDir::setCurrent(root));
        {
            ViewState state;
            Form1 form(state);
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            delete dir; // the working directory goes
            form.Command3_Click(); // Reset reads both folders again
            // The folder as resolved at start; the places searched follow it.
            QVERIFY2(form.File1->hint().startsWith(
                         QStringLiteral("フォルダが見つかりません:\n") + root + QStringLiteral("/Data-A\n")),
                qPrintable(form.File1->hint()));
            QVERIFY2(form.File2->hint().startsWith(
                         QStringLiteral("フォルダが見つかりません:\n") + root + QStringLiteral("/Data-B\n")),
                qPrintable(form.File2->hint()));
        }
        QVERIFY(QDir::setCurrent(before));
    }

    // A file added or removed between two clicks shows at the second, also
    // once the folder is old enough for its listing to be reused.
    void everyClickShowsTheFolderAsItIsNow()
    {
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"), table(QStringLiteral("Muscle"))));
        QVERIFY(folders.add(QStringLiteral("Data-B/Air.csv"), table(QStringLiteral("Air"))));
        ViewState state;
        Form1 form(state);
        // Each round ends with Bone.csv removed, so both start from Air.csv alone. They differ in
        // the folder's age: the first runs just after it was written, the second 1.1 seconds after
        // its last change.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            QCOMPARE(names(form.File2), QStringList { QStringLiteral("Air.csv") });
            // Gives File2 a selection, so that the check after the next click in File1 has
            // something to see cleared.
            QVERIFY(clickIn(form, form.File2, QStringLiteral("Air.csv")));
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            QCOMPARE(form.File2->selectedName(), QString()); // the other list keeps no selection
            QVERIFY(folders.add(QStringLiteral("Data-B/Bone.csv"), table(QStringLiteral("Bone"))));
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            // The parentheses are needed: braces do not shield a comma from the preprocessor,
            // which would split the list into two macro arguments.
            QCOMPARE(names(form.File2), QStringList({ QStringLiteral("Air.csv"), QStringLiteral("Bone.csv") }));
            QCOMPARE(form.File2->selectedName(), QString());
            QVERIFY(QFile::remove(folders.path(QStringLiteral("Data-B/Bone.csv"))));
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            QCOMPARE(names(form.File2), QStringList { QStringLiteral("Air.csv") });
            QTest::qSleep(1100); // now the folder's last change lies a second back
        }
    }

    // Between two clicks the folder changes; the second click shows the rows
    // a read of the folder gives now, in its order, none selected, and a row
    // clicked then opens the file it names. Then once more, from there.
    void changesBetweenClicks_data()
    {
        // The rows carry no expected names; these are read from the disk after each change.
        QTest::addColumn<QString>("change");
        QTest::newRow("added, every case and script") << "added";
        QTest::newRow("removed, first and last") << "removed";
        QTest::newRow("renamed") << "renamed";
        QTest::newRow("a table replaced by a folder") << "folder";
        QTest::newRow("a link added") << "link";
        QTest::newRow("a name that is not UTF-8") << "bad bytes";
        QTest::newRow("a hidden file and another pattern") << "hidden";
        QTest::newRow("more than a few hundred") << "many";
        QTest::newRow("the folder removed") << "gone";
        QTest::newRow("the folder made anew") << "anew";
    }
    void changesBetweenClicks()
    {
        QFETCH(QString, change);
        Fixture::DataFolders folders;
        const QString dataB = folders.path(QStringLiteral("Data-B"));
        const QByteArray root = QFile::encodeName(dataB) + '/';
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"), table(QStringLiteral("Muscle"))));
        for (const char* name : { "Air.csv", "Bone.csv", "water.csv", "Zinc.csv" })
            QVERIFY(folders.add(QStringLiteral("Data-B/") + QLatin1String(name), table(QLatin1String(name))));
        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Leaves a selected row in File2 and then moves to File1, so the folder has been listed
        // and a row chosen before anything changes.
        QVERIFY(clickIn(form, form.File2, QStringLiteral("water.csv")));
        QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));

        if (change == u"added") {
            // The two escaped names are the UTF-8 bytes of Ä and 筋. With the capitals, the small
            // letters and the underscore they put the sort order to the test.
            for (const char* name : { "b.CSV", "B.csv", "\xC3\x84.csv", "_x.csv", "a.csv", "\xE7\xAD\x8B.csv" })
                QVERIFY(makeFile(root + name));
        } else if (change == u"removed") {
            QVERIFY(QFile::remove(dataB + QStringLiteral("/Air.csv")));
            QVERIFY(QFile::remove(dataB + QStringLiteral("/Zinc.csv")));
        } else if (change == u"renamed") {
            QVERIFY(QFile::rename(dataB + QStringLiteral("/Air.csv"), dataB + QStringLiteral("/zz.csv")));
        } else if (change == u"folder") {
            // The name stays and only its kind changes, so comparing names alone would not notice
            // this.
            QVERIFY(QFile::remove(dataB + QStringLiteral("/Bone.csv")));
            QVERIFY(QDir(dataB).mkdir(QStringLiteral("Bone.csv")));
        } else if (change == u"link") {
            QVERIFY(QFile::link(dataB + QStringLiteral("/Air.csv"), dataB + QStringLiteral("/Link.csv")));
        } else if (change == u"bad bytes") {
            QVERIFY(makeFile(root + "Bad\xFF.csv"));
        } else if (change == u"hidden") {
            QVERIFY(makeFile(root + ".Air.csv"));
            QVERIFY(makeFile(root + "Air.txt"));
        } else if (change == u"many") {
            // With the four files already there the folder holds 1504 tables, and 1505 in the
            // second round.
            for (int i = 0; i < 1500; ++i)
                QVERIFY(makeFile(root + "Many-" + QByteArray::number(i) + ".csv"));
        } else if (change == u"gone" || change == u"anew") {
            // "anew" goes on to make a folder at the same path holding only New.csv, so a row left
            // from the old four would show up as a difference.
            QVERIFY(QDir(dataB).removeRecursively());
            if (change == u"anew") {
                QVERIFY(QDir().mkdir(dataB));
                QVERIFY(folders.add(QStringLiteral("Data-B/New.csv"), table(QStringLiteral("New"))));
            }
        }
        // The first round sees the change chosen above, the second the Aa.csv added at the end of
        // the first. For "gone" nothing is added, and the second round repeats the failed read.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(clickIn(form, form.File1, QStringLiteral("Muscle.csv")));
            const QStringList expected = namesOnDisk(dataB);
            QCOMPARE(names(form.File2), expected);
            QCOMPARE(form.File2->selectedIndex(), -1);
            QCOMPARE(form.File2->hint().isEmpty(), change != u"gone");
            // Tries the first and the last row. value() gives an empty string when out of range,
            // so the empty list of "gone" is skipped; with a single row, as in the first round of
            // "anew", that row is clicked twice.
            for (const QString& name : { expected.value(0), expected.value(expected.size() - 1) }) {
                if (name.isEmpty())
                    continue;
                QVERIFY(clickIn(form, form.File2, name));
                QCOMPARE(form.File2->selectedName(), name);
                QCOMPARE(form.File1->selectedIndex(), -1);
                // Some of these files are empty, so the test asks only whether the chosen path,
                // turned back into file system bytes, names something that can be read.
                QCOMPARE(::access(FileNames::encode(form.SelectedPath).constData(), R_OK), 0);
            }
            if (change != u"gone")
                QVERIFY(folders.add(QStringLiteral("Data-B/Aa.csv"), table(QStringLiteral("Aa"))));
        }
        // Has to run before `folders` goes out of scope and clears up its directory.
        if (change == u"bad bytes")
            QCOMPARE(std::remove(QByteArray(root + "Bad\xFF.csv").constData()), 0);
    }
};

// The real window throughout: the offscreen platform notes what it cannot do
// for its tool window.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestFileLists)
#include "tst_filelists.moc"
