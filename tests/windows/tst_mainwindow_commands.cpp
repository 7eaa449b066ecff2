/*
 * Drives a real main window by mouse clicks and checks what its colour options and commands leave
 * in the view state, the labels, the crosshair lines and the chart image. A test builds its own
 * Window, which writes a table into two data folders before creating the form, then picks a file,
 * plots it and samples canvas pixels where a table point must lie. A newly chosen colour reaches
 * the drawing with the next plot or redraw, so the order of the clicks decides the expected
 * colours. The last two tests run the application's event loop and check that it ends.
 */
#include "chartunits.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QMessageBox>
#include <QtTest>

// Colour options, Redraw, Reset and Exit of the main window.
class TestForm1Commands : public QObject {
    Q_OBJECT

private:
    const Fixture::Pairs rising = Fixture::standardPairs(1.0e-17, 3.5);
    // Starts from a value 10^3.5, about 3162, times that of rising and takes the opposite sign, so
    // the two curves cross and a test can see which one lies on top.
    const Fixture::Pairs falling = Fixture::standardPairs(1.0e-17 * std::pow(10.0, 3.5), -3.5);

    // Members are destroyed in reverse order, so the form goes first, while the state it works on
    // and the folders still exist.
    struct Window {
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<Form1> form;
        Window(const Fixture::Pairs& a, const Fixture::Pairs& b)
        {
            folders.add(QStringLiteral("Data-A/Muscle.csv"),
                Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), a));
            folders.add(QStringLiteral("Data-B/Air.csv"),
                Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.0012"), b));
            // The tables must be written before this, because pick() takes row 0 of a list without
            // refreshing it first.
            form = std::make_unique<Form1>(state);
        }
        void pick(FileList* list)
        {
            list->setSelectedIndex(0);
            // The click handler is called directly after the row is set, so the choice is complete
            // when pick() returns and plot() can press Command1 at once.
            list == form->File1 ? form->File1_Click() : form->File2_Click();
        }
        void plot(FileList* list)
        {
            pick(list);
            QTest::mouseClick(form->Command1, Qt::LeftButton);
        }
        // Takes the zero-based point i through the chart scales and down to a whole pixel of the
        // canvas image. The mask drops the alpha byte, so an opaque red 0xFFFF0000 compares as
        // 0xFF0000.
        quint32 pixel(const Fixture::Pairs& p, int i) const
        {
            const ChartCanvas& canvas = form->Picture1->canvas();
            const QPointF d
                = ChartUnits::chartToDevice(ChartUnits::toSingle(ChartUnits::energyToX(p.energy[size_t(i)])),
                    ChartUnits::toSingle(ChartUnits::kermaToY(p.kerma[size_t(i)])), QSizeF(canvas.image().size()));
            return canvas.image().pixel(int(d.x()), int(d.y())) & 0xFFFFFF;
        }
    };

private Q_SLOTS:
    void colourOptionAloneChangesNothingSeen()
    {
        Window w(rising, falling);
        w.plot(w.form->File1);
        // Taken by value, so the later comparison is against the pixels from before the option was
        // clicked.
        const QImage before = w.form->Picture1->canvas().image();
        QTest::mouseClick(w.form->Option4, Qt::LeftButton);
        // The choice is stored at once, while the picture, both labels and the line stay red until
        // a plot or redraw uses it.
        QCOMPARE(w.state.ColorIndex, qint16(0));
        QVERIFY(w.form->Picture1->canvas().image() == before);
        QCOMPARE(w.form->Label15->textColor(), 0xFF0000u);
        QCOMPARE(w.form->Label16->textColor(), 0xFF0000u);
        QCOMPARE(w.form->Line1().color(), 0xFF0000u);
    }

    void redrawRecoloursTheLatestCurve()
    {
        Window w(rising, falling);
        w.plot(w.form->File2); // falling, red
        QTest::mouseClick(w.form->Option2, Qt::LeftButton);
        w.plot(w.form->File1); // rising, blue
        QTest::mouseClick(w.form->Option3, Qt::LeftButton);
        // Redraw repaints the latest curve, its legend place Label17 and the current name Label15
        // in the green of Option3. The first curve and its place Label16 stay red.
        QTest::mouseClick(w.form->Command4, Qt::LeftButton);
        QCOMPARE(w.pixel(rising, 10), 0x008000u);
        QCOMPARE(w.pixel(falling, 10), 0xFF0000u); // the earlier curve keeps its colour
        QCOMPARE(w.pixel(rising, 58), 0x008000u); // and lies under the latest where they cross
        QCOMPARE(w.form->Label15->textColor(), 0x008000u);
        QCOMPARE(w.form->Label17->textColor(), 0x008000u);
        QCOMPARE(w.form->Label16->textColor(), 0xFF0000u);
        QCOMPARE(w.form->Line1().color(), 0x008000u);
        QCOMPARE(w.form->Line2().color(), 0x008000u);
        QVERIFY(!w.form->Line1().isVisible() && !w.form->Line2().isVisible());
    }

    // The legend places are Label16 to Label19, so a fifth plot has none of its own. Redraw then
    // recolours the curve and Label15 and must not touch the fourth place.
    void redrawAfterFivePlotsLeavesTheLegend()
    {
        Window w(rising, falling);
        for (int i = 0; i < 5; ++i)
            w.plot(w.form->File1);
        QTest::mouseClick(w.form->Option4, Qt::LeftButton);
        QTest::mouseClick(w.form->Command4, Qt::LeftButton);
        for (CaptionLabel* slot : { w.form->Label16, w.form->Label17, w.form->Label18, w.form->Label19 })
            QCOMPARE(slot->textColor(), 0xFF0000u);
        QCOMPARE(w.form->Label15->textColor(), 0x000000u);
        QCOMPARE(w.pixel(rising, 30), 0x000000u);
    }

    void redrawAfterAClickWithoutPlotNamesTheNewFile()
    {
        Window w(rising, falling);
        w.plot(w.form->File1);
        // Chooses Air without plotting it, so the name of the chosen file and the table last read
        // now differ.
        w.pick(w.form->File2);
        QTest::mouseClick(w.form->Option2, Qt::LeftButton);
        QTest::mouseClick(w.form->Command4, Qt::LeftButton);
        // Redraw writes the newly chosen name into the legend place of the last plot, though the
        // points drawn are still those of Muscle and Label15 keeps the old name.
        QCOMPARE(w.form->Label16->text(), QStringLiteral("Air"));
        QCOMPARE(w.pixel(rising, 30), 0x0000FFu); // still the Muscle table
        QCOMPARE(w.form->Label15->text(), QStringLiteral("Muscle"));
    }

    void resetReturnsToTheLoadedState()
    {
        Window w(rising, falling);
        Form1& f = *w.form;
        // Must be taken before the first plot, as it is the reference for the cleared chart.
        const QImage empty = f.Picture1->canvas().image();
        QTest::mouseClick(f.Option3, Qt::LeftButton);
        w.plot(f.File1);
        w.plot(f.File2);
        // Shows the crosshair first, so that Reset has something to hide.
        f.Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, 10.0f, 5.0f);
        QVERIFY(f.Line1().isVisible());
        const Table energies = w.state.EnergyTable;
        // The second round resets a window that is already reset and must find the same state.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(f.Command3, Qt::LeftButton);
            QCOMPARE(w.state.PlotCount, 0);
            QCOMPARE(w.state.ColorIndex, qint16(12));
            QVERIFY(f.Option1->isChecked());
            QVERIFY(!f.Command4->isEnabled());
            QCOMPARE(f.File1->selectedIndex(), -1);
            QCOMPARE(f.File2->selectedIndex(), -1);
            QVERIFY(f.SelectedPath.isEmpty());
            for (CaptionLabel* label : { f.Label7, f.Label8, f.Label15, f.Label16, f.Label17, f.Label18, f.Label19 })
                QVERIFY(label->text().isEmpty());
            QVERIFY(!f.Line1().isVisible() && !f.Line2().isVisible());
            QCOMPARE(f.List1->count(), 0);
            // The chart is the empty frame again, at the 16 pt of every later frame.
            const QPointF at = ChartUnits::chartToDevice(ChartUnits::toSingle(ChartUnits::energyToX(rising.energy[30])),
                ChartUnits::toSingle(ChartUnits::kermaToY(rising.kerma[30])), QSizeF(empty.size()));
            QCOMPARE(w.pixel(rising, 30), empty.pixel(int(at.x()), int(at.y())) & 0xFFFFFF);
            // Left as they were: the tables, the curve name, the line colours.
            QVERIFY(w.state.EnergyTable == energies);
            QCOMPARE(w.state.CurveName, QStringLiteral("Air"));
            // The line keeps the green of Option3 although Option1 is checked again.
            QCOMPARE(f.Line1().color(), 0x008000u);
        }
        // With nothing chosen, the Plot command warns again.
        bool warned = false;
        PlatformNotes::expectMessageBox();
        // Must be queued before the click: the message box runs its own event loop and the click
        // returns once the box is closed. The timer fires inside that loop and accepts the box.
        QTimer::singleShot(0, [&warned] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = box->text() == QStringLiteral("     ファイルを選択して下さい ！    ");
                box->accept();
            }
        });
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(warned);
        QCOMPARE(w.state.PlotCount, 0);
        // The tables still hold values after Reset, yet a move inside the chart range must not
        // bring the crosshair back.
        f.Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, 10.0f, 5.0f);
        QVERIFY(!f.Line1().isVisible());
    }

    void exitEndsTheEventLoopWithSuccess()
    {
        Window w(rising, falling);
        PlatformNotes::expectRaise(); // the main window is a tool window
        w.form->show();
        // The click has to come from inside the loop, since exec() blocks until the application
        // quits.
        QTimer::singleShot(0, w.form.get(), [&w] { QTest::mouseClick(w.form->Command2, Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!w.form->isVisible());
    }

    void closeBoxEndsTheProcessToo()
    {
        Window w(rising, falling);
        PlatformNotes::expectRaise(); // the main window is a tool window
        w.form->show();
        QTimer::singleShot(0, w.form.get(), [&w] { w.form->close(); });
        // Returning at all is part of the check, because exec() would keep running if closing the
        // window did not end the loop.
        QCOMPARE(QApplication::exec(), 0);
    }
};

FLUVANE_TEST_MAIN(TestForm1Commands)
#include "tst_mainwindow_commands.moc"
