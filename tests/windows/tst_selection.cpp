// Whatever selects a row of a list runs its handler once: a click with any
// button, a press dragged to another row, a key. Afterwards the highlighted
// row, SelectedPath, the preview and the crosshair agree; the user cannot
// clear the selection, and a selection made in code runs no second handler.
#include "chartunits.h"
#include "crosshair.h"
#include "mainwindow.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

struct Window {
    Fixture::DataFolders folders;
    ViewState state;
    std::unique_ptr<Form1> form;
    Window()
    {
        for (const char* name : { "Adipose", "Blood", "Lung", "Muscle", "Skin" })
            folders.add(QStringLiteral("Data-A/%1.csv").arg(QLatin1String(name)),
                Fixture::tableText(QStringLiteral("Title of %1").arg(QLatin1String(name)), QStringLiteral("1.05"),
                    Fixture::standardPairs()));
        form = std::make_unique<Form1>(state);
        form->show();
    }
    ClickList* list(const QString& name) const { return name == QLatin1String("List1") ? form->List1 : form->File1; }
};

QPoint rowCentre(ClickList* list, int row)
{
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

// The user's action, as one row of the table names it.
void act(ClickList* list, const QString& action, int row, int to)
{
    QWidget* viewport = list->viewport();
    if (action == QLatin1String("click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(list, row));
    } else if (action == QLatin1String("right click")) {
        QTest::mouseClick(viewport, Qt::RightButton, {}, rowCentre(list, row));
    } else if (action == QLatin1String("middle click")) {
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, rowCentre(list, row));
    } else if (action == QLatin1String("drag")) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(list, row));
        const QPoint end = list->visualItemRect(list->item(to)).center();
        QTest::mouseMove(viewport, (rowCentre(list, row) + end) / 2);
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    } else if (action == QLatin1String("ctrl click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(list, row));
    } else if (action == QLatin1String("ctrl space")) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    } else if (action == QLatin1String("click below the rows")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));
    } else if (action == QLatin1String("double click")) {
        // As a desktop delivers it: a click, then a press, the double click and a release.
        const QPoint at = rowCentre(list, row);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    } else {
        list->setFocus();
        QTest::keyClick(list, action == QLatin1String("key Down") ? Qt::Key_Down : Qt::Key_End);
    }
}

}

class TestSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userSelection_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("before"); // row selected by a click first
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("selected"); // row highlighted afterwards
        QTest::addColumn<int>("clicks"); // handler runs for the action
        for (const char* list : { "File1", "List1" }) {
            auto row = [list](
                           const char* name, int before, const char* action, int r, int to, int selected, int clicks) {
                QTest::addRow("%s: %s", list, name) << QString::fromLatin1(list) << before
                                                    << QString::fromLatin1(action) << r << to << selected << clicks;
            };
            row("click", 0, "click", 2, -1, 2, 1);
            row("click on the selected row", 2, "click", 2, -1, 2, 1);
            row("double click", 0, "double click", 3, -1, 3, 1);
            row("press on one row, release on another", 0, "drag", 1, 3, 3, 1);
            row("press and release on the selected row after a drag", 1, "drag", 1, 1, 1, 1);
            row("key Down", 1, "key Down", -1, -1, 2, 1);
            row("key End", 1, "key End", -1, -1, list == QByteArray("List1") ? TablePointCount - 1 : 4, 1);
            row("Ctrl+click on the selected row keeps it", 2, "ctrl click", 2, -1, 2, 1);
            // Only the file lists have room below their rows; in the data list
            // a blank starts a keyboard search. In every list the right button
            // opens the list's menu and selects nothing.
            if (list == QByteArray("File1")) {
                row("Ctrl+Space keeps the selected row", 2, "ctrl space", -1, -1, 2, 0);
                row("click below the rows keeps the selection", 2, "click below the rows", -1, -1, 2, 0);
                row("right click opens the menu and keeps the selection", 0, "right click", 3, -1, 0, 0);
            }
            row("middle click", 0, "middle click", 3, -1, 3, 1);
        }
    }
    void userSelection()
    {
        QFETCH(QString, listName);
        QFETCH(int, before);
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(int, to);
        QFETCH(int, selected);
        QFETCH(int, clicks);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        ClickList* list = w.list(listName);
        if (listName == QLatin1String("List1")) {
            // A plot fills the data list; the list's rows stand only for it.
            QTest::mouseClick(w.form->File1->viewport(), Qt::LeftButton, {}, rowCentre(w.form->File1, 3));
            QTest::mouseClick(w.form->Command1, Qt::LeftButton);
            QCOMPARE(list->count(), TablePointCount);
        }
        // A click before: the rows in a known state, the handler run for it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, before));
        QCOMPARE(list->selectedIndex(), before);
        QSignalSpy runs(list, &ClickList::userClicked);

        act(list, action, row, to);

        QCOMPARE(list->selectedIndex(), selected);
        QCOMPARE(runs.count(), clicks);
        if (listName == QLatin1String("File1")) {
            const QString name = list->item(selected)->text();
            QCOMPARE(w.form->SelectedPath, Form1::DataADirectory + name);
            QCOMPARE(w.form->Label7->text(), QStringLiteral("Title of ") + name.chopped(4));
            QCOMPARE(w.state.CurveName, name.chopped(4));
        } else {
            QVERIFY(w.form->Line1().isVisible());
            QVERIFY(w.form->Line2().isVisible());
            QCOMPARE(w.form->Line1().x1(), ChartUnits::toSingle(*Crosshair::searchX(w.state, selected + 1)));
            QCOMPARE(w.form->Line2().y1(), ChartUnits::toSingle(*Crosshair::pointY(w.state, selected + 1)));
        }
    }

    // Titles in the preview and above the data list as the reader decodes
    // them: bytes valid both ways read as Japanese unless marked UTF-8.
    void titlesThroughTheWindow_data()
    {
        QTest::addColumn<QByteArray>("titleBytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half-width katakana in Shift-JIS") << QByteArray("\xC3\xBD\xC3\xBD") << QStringLiteral("ﾃｽﾃｽ");
        QTest::newRow("the same bytes marked UTF-8")
            << QByteArray("\xEF\xBB\xBF\xC3\xBD\xC3\xBD") << QStringLiteral("ýý");
        QTest::newRow("accented Latin in UTF-8") << QByteArray("Caf\xC3\xA9 tissue") << QStringLiteral("Café tissue");
    }
    void titlesThroughTheWindow()
    {
        QFETCH(QByteArray, titleBytes);
        QFETCH(QString, shown);
        Fixture::DataFolders folders;
        const QByteArray table
            = Fixture::tableText(QStringLiteral("x"), QStringLiteral("1.05"), Fixture::standardPairs());
        QVERIFY(folders.add(QStringLiteral("Data-A/Title.csv"), titleBytes + table.mid(1)));
        ViewState state;
        Form1 form(state);
        form.show();
        QTest::mouseClick(form.File1->viewport(), Qt::LeftButton, {}, rowCentre(form.File1, 0));
        QCOMPARE(form.Label7->text(), shown);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(form.Label15->text(), shown);
    }

    // The pointer handler selects the row in code and runs the list's handler
    // nested itself: no second run from the list.
    void pointerSelectionRunsNoListClick()
    {
        Window w;
        QTest::mouseClick(w.form->File1->viewport(), Qt::LeftButton, {}, rowCentre(w.form->File1, 3));
        QTest::mouseClick(w.form->Command1, Qt::LeftButton);
        QSignalSpy runs(w.form->List1, &ClickList::userClicked);
        const float x = ChartUnits::toSingle(*Crosshair::searchX(w.state, 40));
        w.form->Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, x, 5.0f);
        QCOMPARE(w.form->List1->selectedIndex(), 39);
        QCOMPARE(runs.count(), 0);
        QVERIFY(w.form->Line2().isVisible());
        // Refilled by the next plot: the list empties, no handler runs.
        QTest::mouseClick(w.form->Command1, Qt::LeftButton);
        QCOMPARE(w.form->List1->selectedIndex(), -1);
        QCOMPARE(runs.count(), 0);
        QVERIFY(!w.form->Line1().isVisible());
    }
};

// The real windows throughout: the offscreen platform notes what it cannot
// do for their tool windows, menus and message boxes.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestSelection)
#include "tst_selection.moc"
