// The user's own tables in the main window: the user data folder listed after
// each data folder (a name in both listed twice, told apart by italics and
// the path with the preview), and table files opened or dropped anywhere,
// each read whole as OK reads a listed file: plotted as one more curve, or
// refused with OK's message and nothing changed.
#include "compositiondialog.h"
#include "mainwindow.h"
#include "palette.h"
#include "platformnotes.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Runs `action`, reading and answering each message box it opens.
QStringList answeringBoxes(const std::function<void()>& action)
{
    QStringList seen;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text();
            box->accept();
        }
    });
    ticker.start();
    action();
    return seen;
}

}

class TestUserTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_userData;
    QByteArray m_before;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_userData.isValid());
        m_before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path()));
    }
    void cleanupTestCase() { qputenv("XDG_DATA_HOME", m_before); }

    void userFolderListedAfterTheDataFolder()
    {
        Fixture::DataFolders folders;
        const QByteArray shipped
            = Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.0012"), Fixture::standardPairs());
        const QByteArray own
            = Fixture::tableText(QStringLiteral("My air"), QStringLiteral("0.0013"), Fixture::standardPairs());
        QVERIFY(folders.add(QStringLiteral("Data-B/Air.csv"), shipped));
        QVERIFY(folders.add(QStringLiteral("Data-B/Water.csv"), shipped));
        ViewState state;
        {
            // No user folder: the list is the data folder's alone, without paths in the preview.
            Form1 form(state);
            QCOMPARE(form.File2->count(), 2);
            form.File2->setSelectedIndex(0);
            form.File2_Click();
            QCOMPARE(form.Label7->toolTip(), QString());
        }
        const QString user = m_userData.filePath(QStringLiteral("fluvane/Data-B"));
        QVERIFY(QDir().mkpath(user));
        const auto removeUser
            = qScopeGuard([this] { QDir(m_userData.filePath(QStringLiteral("fluvane"))).removeRecursively(); });
        QVERIFY(Fixture::writeFile(user + QStringLiteral("/Air.csv"), own));
        QVERIFY(Fixture::writeFile(user + QStringLiteral("/Bone.csv"), own));

        Form1 form(state);
        QStringList rows;
        for (int r = 0; r < form.File2->count(); ++r)
            rows << form.File2->item(r)->text()
                    + (form.File2->item(r)->font().italic() ? QStringLiteral(" (own)") : QString());
        QCOMPARE(rows,
            (QStringList { QStringLiteral("Air.csv"), QStringLiteral("Water.csv"), QStringLiteral("Air.csv (own)"),
                QStringLiteral("Bone.csv (own)") }));
        QCOMPARE(form.File1->count(), 0); // no Data-A of the user's: the tissues as before

        // The same name twice: each row opens its own file, and the preview's path says which.
        form.File2->setSelectedIndex(2);
        form.File2_Click();
        QCOMPARE(form.SelectedPath, user + QStringLiteral("/Air.csv"));
        QCOMPARE(form.Label7->text(), QStringLiteral("My air"));
        QVERIFY2(
            form.Label7->toolTip().contains(user + QStringLiteral("/Air.csv")), qPrintable(form.Label7->toolTip()));
        form.File2->setSelectedIndex(0);
        form.File2_Click();
        QCOMPARE(form.Label7->text(), QStringLiteral("Air"));
        QVERIFY2(form.Label7->toolTip().contains(QStringLiteral("Data-B/Air.csv")), qPrintable(form.Label7->toolTip()));
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(state.Curves.size(), 1);
        QCOMPARE(state.Curves.first().name, QStringLiteral("Air"));
    }

    void openedOrDroppedTables_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("opened") << false;
        QTest::newRow("dropped") << true;
    }
    void openedOrDroppedTables()
    {
        QFETCH(bool, dropped);
        Fixture::DataFolders folders;
        QTemporaryDir elsewhere;
        const QString good = elsewhere.filePath(QStringLiteral("Bone.csv"));
        const QString bad = elsewhere.filePath(QStringLiteral("Short.csv"));
        QVERIFY(Fixture::writeFile(good,
            Fixture::tableText(QStringLiteral("Cortical bone"), QStringLiteral("1.85"), Fixture::standardPairs())));
        QVERIFY(Fixture::writeFile(bad, "Short\n1.0\n1,2\n"));
        ViewState state;
        Form1 form(state);
        form.Option2->click(); // the current colour: blue

        const auto open = [&](const QString& path) {
            if (!dropped) {
                form.openTable(path);
                return;
            }
            QMimeData mime;
            mime.setUrls({ QUrl::fromLocalFile(path) });
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &drop);
            QCoreApplication::processEvents(); // opened once the drop has ended
        };

        QStringList boxes = answeringBoxes([&] { open(good); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(state.Curves.size(), 1);
        QCOMPARE(state.Curves.first().name, QStringLiteral("Bone"));
        QCOMPARE(state.Curves.first().path, good);
        QCOMPARE(state.Curves.first().colorIndex, ColorIndexes::Blue);
        QCOMPARE(form.Label15->text(), QStringLiteral("Cortical bone"));
        QCOMPARE(form.Label16->text(), QStringLiteral("Bone"));
        QCOMPARE(form.List1->count(), TablePointCount);

        // Refused with OK's words; the curves and the list stay.
        const QString firstRow = form.List1->item(0)->text();
        PlatformNotes::expectMessageBox();
        boxes = answeringBoxes([&] { open(bad); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("このファイルは描画できません。\n") + bad
                     + QStringLiteral(", 3 行目: フィールド 3 (1 組目のカーマファクター) の後で終わっています")),
            qPrintable(boxes.first()));
        QCOMPARE(state.Curves.size(), 1);
        QCOMPARE(state.PlotCount, 1);
        QCOMPARE(form.List1->item(0)->text(), firstRow);
        QCOMPARE(form.Label15->text(), QStringLiteral("Cortical bone"));
    }

    void dragOfSomethingElseIsNotTaken()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        QMimeData mime;
        mime.setText(QStringLiteral("/etc/passwd"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&form, &enter);
        QVERIFY(!enter.isAccepted());
    }
};

FLUVANE_TEST_MAIN(TestUserTables)
#include "tst_usertables.moc"
