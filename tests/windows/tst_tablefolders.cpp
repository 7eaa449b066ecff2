// Where the main window's lists take their tables from (--data, the working
// directory, the installed tables), what their empty area says when nothing
// was found, and the chart's save folder remembered from an earlier run.
#include "mainwindow.h"
#include "resultactions.h"
#include "tablefixture.h"
#include "viewersettings.h"

#include "testmain.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Opens the real main window over temporary table folders and checks which files its lists show,
// what an empty list says and which save folder is proposed. makeTables writes the files,
// locateDataFolders turns an option, a working directory and a program folder into a DataLocation,
// and Form1 is built from that and a ViewState; names reads a list back for comparison. The
// current directory and the stored settings are shared by the whole process, so initTestCase
// redirects the settings first, and tests that change the directory put it back after their window
// is gone.
QStringList names(const FileList* list)
{
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    return shown;
}

// A folder holding Data-A and Data-B with one table each.
bool makeTables(const QString& folder, const QString& tissue, const QString& substitute)
{
    // Both folders get the same bytes, so only the file names tell a test which location a list
    // was filled from.
    const QByteArray table = Fixture::tableText(QStringLiteral("T"), QStringLiteral("1"), Fixture::standardPairs());
    // The chain stops at the first step that fails and returns false; the folders must exist
    // before the files are written into them.
    return QDir(folder).mkpath(QStringLiteral("Data-A")) && QDir(folder).mkpath(QStringLiteral("Data-B"))
        && Fixture::writeFile(folder + QStringLiteral("/Data-A/") + tissue, table)
        && Fixture::writeFile(folder + QStringLiteral("/Data-B/") + substitute, table);
}

}

class TestTableFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QStandardPaths::setTestModeEnabled(true);
        // QSettings::setPath affects only QSettings objects created afterwards, so this has to run
        // before the first window is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void listsFollowTheDataLocation_data()
    {
        QTest::addColumn<QString>("how");
        // The test body compares these strings literally; one that matches no branch there is
        // handled as the working directory case.
        QTest::newRow("--data from another folder") << "data option";
        QTest::newRow("--data relative to the working directory") << "relative data option";
        QTest::newRow("installed, started from another folder") << "installed";
        QTest::newRow("working directory before the installed tables") << "working directory";
    }

    void listsFollowTheDataLocation()
    {
        QFETCH(QString, how);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Holds no tables and sits beside "mine", so a window started here can find them only
        // through the option or the installed folder.
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        const QString prefix = root.filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        // The installed tables exist in every row, so a row that expects Mine.csv also shows that
        // they were passed over.
        QVERIFY(makeTables(prefix + QStringLiteral("/share/fluvane"), QStringLiteral("Installed.csv"),
            QStringLiteral("InstalledSub.csv")));
        QVERIFY(makeTables(
            root.filePath(QStringLiteral("mine")), QStringLiteral("Mine.csv"), QStringLiteral("MineSub.csv")));

        // Defaults suit the "data option" row; each branch below changes only what differs from
        // them.
        QString option, working = elsewhere, expectA = QStringLiteral("Mine.csv"),
                        expectB = QStringLiteral("MineSub.csv");
        if (how == QLatin1String("data option")) {
            option = root.filePath(QStringLiteral("mine"));
        } else if (how == QLatin1String("relative data option")) {
            // From root/elsewhere this leads to root/mine, so the expected names stay Mine.csv and
            // MineSub.csv.
            option = QStringLiteral("../mine");
        } else if (how == QLatin1String("installed")) {
            expectA = QStringLiteral("Installed.csv");
            expectB = QStringLiteral("InstalledSub.csv");
        } else {
            working = root.filePath(QStringLiteral("mine"));
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working));
        const DataLocation tables = locateDataFolders(option, working, prefix + QStringLiteral("/bin"));
        ViewState state;
        {
            // The window lives in its own block so that it is destroyed while the working
            // directory is still the one its relative paths start from.
            Form1 form(state, tables);
            QCOMPARE(names(form.File1), QStringList { expectA });
            QCOMPARE(names(form.File2), QStringList { expectB });
            // A click reads the file the list shows, and OK plots it.
            form.File2->setSelectedIndex(0);
            form.File2_Click();
            // SelectedPath may be relative, and QFileInfo resolves it against the current
            // directory set above.
            QVERIFY2(QFileInfo(form.SelectedPath).isFile(), qPrintable(form.SelectedPath));
            QCOMPARE(form.Label7->text(), QStringLiteral("T"));
            form.Command1_Click();
            QCOMPARE(state.PlotCount, 1);
            // Started in a folder with the tables, the paths stay relative, as they always were.
            if (how == QLatin1String("working directory"))
                QCOMPARE(form.SelectedPath, Form1::DataBDirectory + expectB);
        }
        QDir::setCurrent(previous);
    }

    void missingHintNamesWhatWasSearched()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const QString bin = root.filePath(QStringLiteral("bin"));
        // Nothing has been created under root, so neither the working directory nor the
        // share/fluvane folder beside bin has tables.
        const DataLocation tables = locateDataFolders(QString(), root.path(), bin);
        ViewState state;
        {
            Form1 form(state, tables);
            QCOMPARE(form.File1->count(), 0);
            const QString hint = form.File1->missingHint();
            QVERIFY2(hint.contains(QDir::cleanPath(root.path()) + QStringLiteral("/Data-A")), qPrintable(hint));
            QVERIFY2(hint.contains(QStringLiteral("探した場所:")), qPrintable(hint));
            // The installed place is derived from the program folder: root/bin gives
            // root/share/fluvane.
            QVERIFY2(hint.contains(QDir::cleanPath(root.filePath(QStringLiteral("share/fluvane")))), qPrintable(hint));
            QVERIFY(form.File2->missingHint().contains(QStringLiteral("/Data-B")));
        }
        QDir::setCurrent(previous);
    }

    void saveFolderIsRememberedAcrossRuns()
    {
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Lung.csv"),
            Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), Fixture::standardPairs())));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const ChartSaveChoice png { ChartExporter::Format::Png, 1.0 };
        {
            ViewState state;
            Form1 form(state);
            auto* actions = form.findChild<ResultActions*>();
            QVERIFY(actions);
            // Without this check, a folder remembered beforehand would let the comparison in the
            // second window pass although saveChart stored nothing.
            QVERIFY(actions->lastFolder() != QFileInfo(out.path()).absoluteFilePath());
            QVERIFY(actions->saveChart(out.filePath(QStringLiteral("chart.png")), png));
        }
        // The next run's window proposes that folder.
        {
            // The first window and its state are already destroyed, so the folder can reach this
            // one only through what was stored.
            ViewState state;
            Form1 form(state);
            auto* actions = form.findChild<ResultActions*>();
            QCOMPARE(actions->lastFolder(), QFileInfo(out.path()).absoluteFilePath());
            QCOMPARE(QFileInfo(actions->proposedPath(png)).absolutePath(), QFileInfo(out.path()).absoluteFilePath());
        }
        QCOMPARE(ViewerSettings::lastSaveFolder(), QFileInfo(out.path()).absoluteFilePath());
        // A remembered folder that has gone is not proposed.
        const QString gone = out.path();
        // The path was copied before the removal, as it is still needed for the comparison with
        // what a new window proposes.
        QVERIFY(out.remove());
        ViewState state;
        Form1 form(state);
        QVERIFY(form.findChild<ResultActions*>()->lastFolder() != QFileInfo(gone).absoluteFilePath());
    }

private:
    // A member rather than a local, so the redirected settings folder outlasts every test and is
    // deleted with the test object.
    QTemporaryDir m_settings;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file, not in a header.
FLUVANE_TEST_MAIN(TestTableFolders)
#include "tst_tablefolders.moc"
