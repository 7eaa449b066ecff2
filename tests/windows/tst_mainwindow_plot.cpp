/*
 * Drives a Form1 with mouse and key events sent straight to its widgets, without showing the
 * window. A click on a row of File1 or File2 fills the preview and SelectedPath; a click on
 * Command1 then reads the table, draws the curve, fills List1 and the legend and raises PlotCount.
 * Tables must be added before the form is constructed, because the file lists are filled then.
 * Results are read from labels, from the ViewState and from pixels of the chart image.
 */
#include "chartunits.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QMessageBox>
#include <QtTest>

#include <functional>

// Picking a material and plotting it, driven through the real window.
class TestForm1Plot : public QObject {
    Q_OBJECT

private:
    // The defaults stand for "no box seen" and match none of the values the tests expect of a
    // warning.
    struct Box {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
    };

    // Runs `action`, expecting it to open a modal box, which is read and closed.
    static Box expectBox(const std::function<void()>& action)
    {
        Box seen;
        // Queued before the action, because a modal box blocks action() in its own event loop.
        // That loop runs this function, and accept() ends the loop so that action() can return.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = { box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()) };
            box->accept();
        });
        PlatformNotes::expectMessageBox();
        // Returns only after the box is closed, so `seen` is filled by then.
        action();
        return seen;
    }

    // A failing QVERIFY in here leaves only this helper: the test is marked as failed, but its
    // caller runs on.
    static void clickRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        // visualItemRect() is in viewport coordinates, so the row has to be scrolled into view
        // before its centre is a point that can be clicked.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // Takes a table value through chart units, rounded to single precision, to a pixel of the
    // canvas image. The image's own size is the scale, not the widget's, and int() cuts off the
    // fraction.
    static QPoint pixelOf(Form1& form, double energy, double kerma)
    {
        const ChartCanvas& canvas = form.Picture1->canvas();
        const QPointF p = ChartUnits::chartToDevice(ChartUnits::toSingle(ChartUnits::energyToX(energy)),
            ChartUnits::toSingle(ChartUnits::kermaToY(kerma)), QSizeF(canvas.image().size()));
        return QPoint(int(p.x()), int(p.y()));
    }
    // QImage::pixel() returns alpha in the top byte; the mask drops it, so opaque red 0xFFFF0000
    // compares as 0xFF0000.
    static quint32 rgbAt(Form1& form, const QPoint& p) { return form.Picture1->canvas().image().pixel(p) & 0xFFFFFF; }

    // The kerma factors climb 3.5 decades from 1E-17 to about 3.16E-14, and `falling` runs the
    // same way back. The two are equal halfway, at index 58 of 0 to 116, which
    // laterCurveLiesOnTop() relies on.
    const Fixture::Pairs rising = Fixture::standardPairs(1.0e-17, 3.5);
    const Fixture::Pairs falling = Fixture::standardPairs(1.0e-17 * std::pow(10.0, 3.5), -3.5);

    // The lists sort by name, so in File1 Lung is row 0 and Muscle row 1, although Muscle is added
    // first; Air is row 0 of File2. Only Muscle has a title that differs from its file name, which
    // lets a test tell the two apart.
    void addTables(Fixture::DataFolders& folders)
    {
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Muscle, skeletal \"adult\""), QStringLiteral("1.05"), rising)));
        QVERIFY(folders.add(QStringLiteral("Data-A/Lung.csv"),
            Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), falling)));
        QVERIFY(folders.add(QStringLiteral("Data-B/Air.csv"),
            Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.00120479"), rising)));
    }

private Q_SLOTS:
    // Runs before each test function and data row: a modal box left open by an earlier one would
    // block the input of the next.
    void init() { QVERIFY(!QApplication::activeModalWidget()); }

    void previewShowsTitleAndDensity_data()
    {
        // The rows pin down a format of at least three and at most seven decimals. 1.05 is padded
        // to 1.050, 1.2345 stays as it is, 1.12345678 is rounded to 1.1234568, and 2.53E-08 rounds
        // to zero at seven decimals and shows as 0.000.
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.05") << "1.05"
                              << "1.050";
        QTest::newRow("0.00120479") << "0.00120479"
                                    << "0.0012048";
        QTest::newRow("29") << "29"
                            << "29.000";
        QTest::newRow("1.2345") << "1.2345"
                                << "1.2345";
        QTest::newRow("1.12345678") << "1.12345678"
                                    << "1.1234568";
        QTest::newRow("2.53E-08") << "2.53E-08"
                                  << "0.000";
    }
    void previewShowsTitleAndDensity()
    {
        QFETCH(QString, density);
        QFETCH(QString, shown);
        Fixture::DataFolders folders;
        QVERIFY(folders.add(
            QStringLiteral("Data-B/Probe.CSV"), Fixture::tableText(QStringLiteral("Probe, \"1\""), density, rising)));
        ViewState state;
        Form1 form(state);
        // The click alone fills the preview; Command1 is not needed. The title must keep its comma
        // and quotes, and CurveName is the file name without its suffix, here in capitals.
        clickRow(form.File2, 0);
        QCOMPARE(form.Label7->text(), QStringLiteral("Probe, \"1\""));
        QCOMPARE(form.Label8->text(), shown);
        QCOMPARE(form.SelectedPath, QStringLiteral("Data-B") + QDir::separator() + QStringLiteral("Probe.CSV"));
        QCOMPARE(state.CurveName, QStringLiteral("Probe"));
    }

    void clickClearsTheOtherList()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        clickRow(form.File2, 0);
        QCOMPARE(form.File2->selectedIndex(), 0);
        clickRow(form.File1, 1);
        // -1 means that no row is selected: at most one of the two lists holds the selection.
        QCOMPARE(form.File2->selectedIndex(), -1);
        QCOMPARE(form.File1->selectedName(), QStringLiteral("Muscle.csv"));
        // A keyboard move counts as a click.
        QTest::keyClick(form.File1, Qt::Key_Up);
        QCOMPARE(form.Label7->text(), QStringLiteral("Lung"));
        QCOMPARE(state.CurveName, QStringLiteral("Lung"));
    }

    void okWithoutFileWarns()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        // Nothing is selected after construction, so the click must end in the warning and leave
        // the state, the list and Command4 as they were.
        const Box box = expectBox([&] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("     ファイルを選択して下さい ！    "));
        QCOMPARE(box.title, QStringLiteral("Fluvane"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(state.PlotCount, 0);
        QCOMPARE(form.List1->count(), 0);
        QVERIFY(!form.Command4->isEnabled());
    }

    void plotListsDrawsAndNames()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        clickRow(form.File1, 1); // Muscle
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(state.PlotCount, 1);
        QCOMPARE(form.List1->count(), 117);
        QCOMPARE(form.List1->item(0)->text(), QStringLiteral("  2.53E-08   1.00E-17"));
        // 1E-17 times 10 to the power 3.5 is 3.16E-14, the last of 117 points.
        QCOMPARE(form.List1->item(116)->text(), QStringLiteral("  2.90E+01   3.16E-14"));
        // Label15 shows the title from inside the file, Label16 the file's name without its
        // suffix. Both are red because Option1 is checked when the window opens.
        QCOMPARE(form.Label15->text(), QStringLiteral("Muscle, skeletal \"adult\""));
        QCOMPARE(form.Label15->textColor(), 0xFF0000u);
        QCOMPARE(form.Label16->text(), QStringLiteral("Muscle"));
        QCOMPARE(form.Label16->textColor(), 0xFF0000u);
        QVERIFY(form.Label17->text().isEmpty());
        QVERIFY(form.Command4->isEnabled());
        QVERIFY(!form.Line1().isVisible());
        // The curve is on the chart where two of its points map.
        QCOMPARE(rgbAt(form, pixelOf(form, rising.energy[0], rising.kerma[0])), 0xFF0000u);
        // A second point well along the curve, so that a lone mark at the first point would not
        // pass.
        QCOMPARE(rgbAt(form, pixelOf(form, rising.energy[80], rising.kerma[80])), 0xFF0000u);
        // A long name widens its label on one line.
        QVERIFY(
            form.Label15->width() > form.Label15->fontMetrics().horizontalAdvance(QStringLiteral("Muscle, skeletal")));
    }

    // Five plots for four slots: the fifth changes Label15 but leaves the slots alone. Air is
    // plotted twice in a row and takes a slot each time, so slots go by plot and not by material.
    void legendFillsFourSlotsInTheirColours()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        QRadioButton* options[] = { form.Option1, form.Option2, form.Option3, form.Option4, form.Option2 };
        const quint32 colours[] = { 0xFF0000, 0x0000FF, 0x008000, 0x000000, 0x0000FF };
        // `slots` can name a variable only where Qt's keyword macro of that name is switched off;
        // the class accordingly writes Q_SLOTS.
        CaptionLabel* slots[] = { form.Label16, form.Label17, form.Label18, form.Label19 };
        const QString names[] = { QStringLiteral("Lung"), QStringLiteral("Muscle"), QStringLiteral("Air"),
            QStringLiteral("Air"), QStringLiteral("Lung") };
        for (int plot = 0; plot < 5; ++plot) {
            // The colour is chosen before Command1 is clicked, as the plot takes the option
            // checked at that moment.
            QTest::mouseClick(options[plot], Qt::LeftButton);
            if (names[plot] == QStringLiteral("Air"))
                clickRow(form.File2, 0);
            else
                clickRow(form.File1, names[plot] == QStringLiteral("Lung") ? 0 : 1);
            QTest::mouseClick(form.Command1, Qt::LeftButton);
            QCOMPARE(state.PlotCount, plot + 1);
            QCOMPARE(form.Label15->textColor(), colours[plot]);
        }
        // Slot 0 still has the red Lung of the first plot, although the fifth drew Lung again in
        // blue.
        for (int slot = 0; slot < 4; ++slot) {
            QCOMPARE(slots[slot]->text(), names[slot]);
            QCOMPARE(slots[slot]->textColor(), colours[slot]);
        }
        QCOMPARE(form.Label15->text(), QStringLiteral("Lung"));
    }

    void laterCurveLiesOnTop()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        clickRow(form.File1, 1); // Muscle, rising, red
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QTest::mouseClick(form.Option2, Qt::LeftButton);
        clickRow(form.File1, 0); // Lung, falling, blue
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        // The two cross near the middle of the grid, where the rising and
        // falling kerma factors are equal (slot 59 of both tables).
        QCOMPARE(rising.kerma[58], falling.kerma[58]);
        QCOMPARE(rgbAt(form, pixelOf(form, rising.energy[58], rising.kerma[58])), 0x0000FFu);
        // At index 10 the curves lie far apart, about 2.0E-17 against 1.6E-14, so this pixel
        // belongs to the first curve alone. It must stay red after the option has changed to blue.
        QCOMPARE(rgbAt(form, pixelOf(form, rising.energy[10], rising.kerma[10])), 0xFF0000u);
    }

    void unreadableFileIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        Fixture::Pairs pairs = Fixture::standardPairs();
        QByteArray whole = Fixture::tableText(QStringLiteral("Bad"), QStringLiteral("1.0"), pairs);
        // Cuts the text just before the line end of the pair at index 50, the 51st. The messages
        // count fields from the density, leaving out the title: pair n has its energy in field 2n
        // and its kerma factor in 2n + 1, so the last field here is 103.
        QTest::newRow("ends after pair 50")
            << whole.left(whole.indexOf("\r\n", whole.indexOf(QByteArray::number(pairs.energy[50], 'E', 2))))
            << "フィールド 103 (51 組目のカーマファクター) の後で終わっています";
        pairs.kerma[9] = 0;
        QTest::newRow("zero kerma factor") << Fixture::tableText(QStringLiteral("Bad"), QStringLiteral("1.0"), pairs)
                                           << "12 行目: フィールド 21 (10 組目のカーマファクター) が正ではありません";
        QTest::newRow("not a number") << QByteArray("Bad\r\n1.0\r\nabc,1E-15\r\n")
                                      << "フィールド 2 (1 組目のエネルギー) が数ではありません";
    }
    void unreadableFileIsRefusedAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        Fixture::DataFolders folders;
        addTables(folders);
        QVERIFY(folders.add(QStringLiteral("Data-B/Bad.csv"), content));
        ViewState state;
        Form1 form(state);
        // A good table is plotted first, so that there is a curve, a list and a legend which the
        // refused one could damage.
        clickRow(form.File1, 1);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        // QImage shares its data until one side is written to, so this copy keeps the old pixels
        // even if the canvas is drawn on later.
        const QImage before = form.Picture1->canvas().image();
        const Table energies = state.EnergyTable;
        // Air sorts before Bad, hence row 1. Selecting the file does change the preview, so the
        // checks below leave Label7 and Label8 out.
        clickRow(form.File2, 1); // Bad.csv
        QCOMPARE(form.File2->selectedName(), QStringLiteral("Bad.csv"));
        const Box box = expectBox([&] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
        QCOMPARE(box.icon, QMessageBox::Warning);
        // Only a part of the message is compared: it must name the file and the place where
        // reading stopped.
        QVERIFY2(box.text.contains(QStringLiteral("Bad.csv")) && box.text.contains(said), qPrintable(box.text));
        QCOMPARE(state.PlotCount, 1);
        QVERIFY(state.EnergyTable == energies);
        QCOMPARE(form.Label15->text(), QStringLiteral("Muscle, skeletal \"adult\""));
        QCOMPARE(form.Label16->text(), QStringLiteral("Muscle"));
        QCOMPARE(form.List1->item(0)->text(), QStringLiteral("  2.53E-08   1.00E-17"));
        QVERIFY(form.Picture1->canvas().image() == before);
    }

    void failedPreviewMarksTheDensity()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        QVERIFY(folders.add(QStringLiteral("Data-B/Title-only.csv"), "Only a title\r\n"));
        ViewState state;
        Form1 form(state);
        clickRow(form.File1, 1);
        // A good density comes first, so that the checks below can tell a fresh mark from a value
        // left over from the previous file.
        QCOMPARE(form.Label8->text(), QStringLiteral("1.050"));
        clickRow(form.File2, 1);
        // The title was read before the text ran out, so it is shown even though the density is
        // missing.
        QCOMPARE(form.Label7->text(), QStringLiteral("Only a title"));
        // The wording of the mark is left open; it must differ from the old density and come with
        // a tooltip.
        QVERIFY(form.Label8->text() != QStringLiteral("1.050"));
        QVERIFY(!form.Label8->toolTip().isEmpty());
    }
};

FLUVANE_TEST_MAIN(TestForm1Plot)
#include "tst_mainwindow_plot.moc"
