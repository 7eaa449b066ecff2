/*
 * Checks where the crosshair lands after a real plot, for pointer moves and for rows chosen in the
 * data list. Expected positions come from the Crosshair functions applied to the same state the
 * form uses, rounded to single precision as the lines hold them. Table slots count from 1 and list
 * rows from 0, so slot 40 is row 39. A move within range looks up the nearest point, places the
 * two lines and selects the row, while a move outside hides the lines and clears the selection.
 */
#include "chartunits.h"
#include "crosshair.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "plottedwindow.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QScrollBar>
#include <QtTest>

// The crosshair placed from pointer moves over the chart and from rows of the
// data list, after a real plot.
class TestForm1Crosshair : public QObject {
    Q_OBJECT

private:
    // A window with a curve already plotted, plus helpers that give the expected line positions
    // for a slot. xs() and ys() dereference the result unchecked, so ask them for slots that have
    // a value.
    struct Plotted : PlottedWindow {
        using PlottedWindow::PlottedWindow;
        float xs(int slot) const { return ChartUnits::toSingle(*Crosshair::searchX(state, slot)); }
        float ys(int slot) const { return ChartUnits::toSingle(*Crosshair::pointY(state, slot)); }
        // The height is fixed at 5 because these tests vary the horizontal position alone.
        void move(float x) { form->Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, x, 5.0f); }
    };

private Q_SLOTS:
    void pointerMovesBeforeAPlotDoNothing()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        form.Option2_Click();
        form.Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, 10.0f, 5.0f);
        QVERIFY(!form.Line1().isVisible());
        QCOMPARE(form.Line1().color(), 0xFF0000u);
        // The starting place of the line, 4560 * 27 / 9075 - 3.5, is about 10.067. The pointer
        // went to 10.0, so a line that had followed it would show here.
        QCOMPARE(form.Line1().x1(), ChartUnits::toSingle(4560.0 * 27 / 9075 - 3.5));
    }

    void pointerPicksTheNearestPoint_data()
    {
        // Plots once just to work out the expected numbers; the test itself plots afresh for each
        // row.
        const Plotted p;
        QTest::addColumn<float>("pointerX");
        QTest::addColumn<int>("row"); // -1: none selected
        QTest::addColumn<bool>("shown");
        QTest::addColumn<float>("lineX");
        QTest::addColumn<float>("lineY");
        QTest::newRow("on the first point") << p.xs(1) << 0 << true << p.xs(1) << p.ys(1);
        QTest::newRow("on a point's single-rounded x") << p.xs(40) << 39 << true << p.xs(40) << p.ys(40);
        QTest::newRow("nearer the next point") << float(p.xs(41) - 0.01f) << 40 << true << p.xs(41) << p.ys(41);
        // NAN stands for a height that is not checked. The line still moves to the pointer, though
        // it is hidden.
        QTest::newRow("the single nearest to 21.788 is outside") << 21.788f << -1 << false << 21.788f << float(NAN);
        // The lower limit lies between 0.9281 here and the 0.9282 of the last row, which is
        // inside.
        QTest::newRow("just below the lower limit") << 0.9281f << -1 << false << 0.9281f << float(NAN);
        QTest::newRow("largest x inside the range")
            << std::nextafter(21.788f, 0.0f) << 116 << true << p.xs(117) << p.ys(117);
        // Inside the range but left of the first point: recoloured, the vertical
        // line at the pointer, the rest as it was (hidden after the plot).
        QTest::newRow("between the lower limit and the first point") << 0.9282f << -1 << false << 0.9282f << float(NAN);
    }
    void pointerPicksTheNearestPoint()
    {
        QFETCH(float, pointerX);
        QFETCH(int, row);
        QFETCH(bool, shown);
        QFETCH(float, lineX);
        QFETCH(float, lineY);
        Plotted p;
        // Chosen after the plot, so the green checked below must come from the move itself,
        // including the moves that fall outside the range.
        p.form->Option3_Click();
        p.move(pointerX);
        QCOMPARE(p.form->List1->selectedIndex(), row);
        QCOMPARE(p.form->Line1().isVisible(), shown);
        QCOMPARE(p.form->Line2().isVisible(), shown);
        QCOMPARE(p.form->Line1().x1(), lineX);
        QCOMPARE(p.form->Line1().x2(), lineX);
        if (!std::isnan(lineY)) {
            QCOMPARE(p.form->Line2().y1(), lineY);
            QCOMPARE(p.form->Line2().y2(), lineY);
        }
        QCOMPARE(p.form->Line1().color(), 0x008000u);
        QCOMPARE(p.form->Line2().color(), 0x008000u);
    }

    void leavingTheRangeHidesAndComingBackShows()
    {
        Plotted p;
        p.move(p.xs(70));
        QCOMPARE(p.form->List1->selectedIndex(), 69);
        // Beyond the upper limit near 21.788, so both the lines and the selection must go.
        p.move(22.5f);
        QVERIFY(!p.form->Line1().isVisible());
        QCOMPARE(p.form->List1->selectedIndex(), -1);
        p.move(p.xs(10));
        QVERIFY(p.form->Line1().isVisible() && p.form->Line2().isVisible());
        QCOMPARE(p.form->List1->selectedIndex(), 9);
    }

    void realMouseMoveReachesTheHandler()
    {
        Plotted p;
        PlatformNotes::expectRaise(); // the main window is a tool window
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        ChartView* chart = p.form->Picture1;
        const QRect client = chart->contentsRect();
        // Converts slot 58 to widget pixels within the frame, the reverse of what the view does
        // with a pointer position.
        const QPointF device = ChartUnits::chartToDevice(p.xs(58), 5.0, QSizeF(client.size()));
        QTest::mouseMove(chart, client.topLeft() + device.toPoint());
        QTRY_VERIFY(p.form->Line1().isVisible());
        // Rounding to a whole pixel can bring a neighbouring point nearer, so one row either side
        // of 57 is accepted.
        QVERIFY(std::abs(p.form->List1->selectedIndex() - 57) <= 1);
    }

    void rowsPlaceTheCrosshair()
    {
        Plotted p;
        p.form->Option2_Click();
        p.form->List1->setSelectedIndex(0);
        p.form->List1_Click();
        QCOMPARE(p.form->Line1().x1(), p.xs(1));
        QCOMPARE(p.form->Line2().y1(), p.ys(1));
        QCOMPARE(p.form->Line2().color(), 0x0000FFu);
        QVERIFY(p.form->Line1().isVisible() && p.form->Line2().isVisible());
        p.form->List1->setFocus();
        // Real key presses check that moving through the list places the crosshair without a
        // direct call to the handler.
        QTest::keyClick(p.form->List1, Qt::Key_End);
        QCOMPARE(p.form->List1->selectedIndex(), 116);
        QCOMPARE(p.form->Line1().x1(), p.xs(117));
        QTest::keyClick(p.form->List1, Qt::Key_Up);
        QCOMPARE(p.form->Line1().x1(), p.xs(116));
        QCOMPARE(p.form->Line2().y1(), p.ys(116));
    }

    // The row a move selects is in full view, after moves that scroll the
    // list down and up, and after the user has scrolled it away.
    void theSelectedRowIsInFullView()
    {
        Plotted p;
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        ClickList* list = p.form->List1;
        const auto inView
            = [list](int row) { return list->viewport()->rect().contains(list->visualItemRect(list->item(row))); };
        // Goes far down, one row on, back to the top, one row up, near the end and then to the
        // middle, so the list has to scroll both ways.
        for (int slot : { 100, 101, 3, 2, 116, 60 }) {
            p.move(p.xs(slot));
            QCOMPARE(list->selectedIndex(), slot - 1);
            QVERIFY2(inView(slot - 1), qPrintable(QString::number(slot)));
        }
        list->verticalScrollBar()->setValue(0);
        QVERIFY(!inView(59));
        // Row 59 is still the selected one, so the move must scroll to it even though the
        // selection does not change.
        p.move(p.xs(60));
        QCOMPARE(list->selectedIndex(), 59);
        QVERIFY(inView(59));
    }

    void aFailingYLeavesTheVerticalLineOnly()
    {
        Plotted p;
        p.move(p.xs(30));
        const float y = p.form->Line2().y1();
        // Slot 60 now holds zero, which has no logarithm and so no height on the chart.
        p.state.KermaTable[60] = 0.0;
        p.move(p.xs(60));
        // The vertical line is placed before the height is known. The horizontal line and the
        // selected row stay at slot 30, row 29.
        QCOMPARE(p.form->Line1().x1(), p.xs(60));
        QCOMPARE(p.form->Line2().y1(), y);
        QCOMPARE(p.form->List1->selectedIndex(), 29);
        // A row whose value has no logarithm changes nothing either.
        p.form->List1->setSelectedIndex(59);
        p.form->List1_Click();
        QCOMPARE(p.form->Line2().y1(), y);
    }

    void aPlotHidesTheCrosshair()
    {
        Plotted p;
        p.move(p.xs(30));
        QVERIFY(p.form->Line1().isVisible());
        // Plots the same file again; new drawing hides the crosshair until the next move or row.
        p.form->Command1_Click();
        QVERIFY(!p.form->Line1().isVisible() && !p.form->Line2().isVisible());
    }
};

// Real pointer moves show the pointer readout, a tool window the offscreen
// platform cannot raise.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestForm1Crosshair)
#include "tst_mainwindow_crosshair.moc"
