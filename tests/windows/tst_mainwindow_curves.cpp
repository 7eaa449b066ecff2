/*
 * Checks the list of curves kept in the view state while the real window is plotted, redrawn and
 * reset. The three tables have different shapes, so a curve stored with the wrong points is
 * noticed. A successful plot appends path, name, colour and points; Redraw changes the colour of
 * the last entry, and Reset empties the list. A plot that is refused with a message must leave the
 * list as it was.
 */
#include "mainwindow.h"
#include "palette.h"
#include "platformnotes.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QMessageBox>
#include <QtTest>

#include <cmath>

// The curve model behind the chart, driven through the real window: Plot
// appends the curve just drawn, Redraw recolours the last, Reset clears.
class TestForm1Curves : public QObject {
    Q_OBJECT

private:
    const Fixture::Pairs rising = Fixture::standardPairs(1.0e-17, 3.5);
    const Fixture::Pairs falling = Fixture::standardPairs(1.0e-17 * std::pow(10.0, 3.5), -3.5);
    const Fixture::Pairs flat = Fixture::standardPairs(2.0e-16, 0.0);

    // Destroyed from the last member back, so the form goes before the state and the folders it
    // was built on.
    struct Window {
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<Form1> form;
        // Takes the test object to reach its tables; a nested class may read the private members
        // of the class around it.
        explicit Window(const TestForm1Curves& t)
        {
            // File1 lists Lung (row 0) before Muscle (row 1).
            folders.add(QStringLiteral("Data-A/Muscle.csv"),
                Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), t.rising));
            folders.add(QStringLiteral("Data-A/Lung.csv"),
                Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), t.falling));
            folders.add(QStringLiteral("Data-B/Air.csv"),
                Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.0012"), t.flat));
            // Comes after the files are written, so that the lists show them when plot() picks a
            // row.
            form = std::make_unique<Form1>(state);
        }
        // Selects a row, runs the handler of that list and presses Command1, which is the order
        // the form needs: a choice first, then the plot.
        void plot(FileList* list, int row)
        {
            list->setSelectedIndex(row);
            list == form->File1 ? form->File1_Click() : form->File2_Click();
            QTest::mouseClick(form->Command1, Qt::LeftButton);
        }
    };

    // Compares a stored curve with its source point by point. A failing QCOMPARE returns from this
    // helper alone, so the calling test goes on to its next line but is still reported as failed.
    // The sizes are compared before the loop, which keeps its indexes in range.
    static void compareCurve(
        const PlottedCurve& curve, const QString& path, const QString& name, qint16 color, const Fixture::Pairs& pairs)
    {
        QCOMPARE(curve.path, path);
        QCOMPARE(curve.name, name);
        QCOMPARE(curve.colorIndex, color);
        QCOMPARE(curve.energies.size(), TablePointCount);
        QCOMPARE(curve.kermas.size(), TablePointCount);
        for (int i = 0; i < TablePointCount; ++i) {
            QCOMPARE(curve.energies[i], pairs.energy[size_t(i)]);
            QCOMPARE(curve.kermas[i], pairs.kerma[size_t(i)]);
        }
    }

    static QString path(const char* folder, const char* file)
    {
        // The stored path uses the separator of the platform, for example Data-A\Muscle.csv on
        // Windows, although the fixture is given forward slashes.
        return QString::fromLatin1(folder) + QDir::separator() + QString::fromLatin1(file);
    }

private Q_SLOTS:
    void plotRedrawReset()
    {
        Window w(*this);
        QVERIFY(w.state.Curves.isEmpty());

        w.plot(w.form->File1, 1); // Muscle, red
        QTest::mouseClick(w.form->Option2, Qt::LeftButton);
        w.plot(w.form->File1, 0); // Lung, blue
        QTest::mouseClick(w.form->Option4, Qt::LeftButton);
        w.plot(w.form->File2, 0); // Air, black
        QCOMPARE(w.state.PlotCount, 3);
        QCOMPARE(w.state.Curves.size(), 3);
        compareCurve(
            w.state.Curves[0], path("Data-A", "Muscle.csv"), QStringLiteral("Muscle"), ColorIndexes::Red, rising);
        compareCurve(
            w.state.Curves[1], path("Data-A", "Lung.csv"), QStringLiteral("Lung"), ColorIndexes::Blue, falling);
        compareCurve(w.state.Curves[2], path("Data-B", "Air.csv"), QStringLiteral("Air"), ColorIndexes::Black, flat);
        // The last table read stays in the tables as before.
        QCOMPARE(*w.state.EnergyTable[1], flat.energy[0]);
        // The tables count from 1 and the pairs from 0, so slot TablePointCount matches index
        // TablePointCount - 1.
        QCOMPARE(*w.state.KermaTable[TablePointCount], flat.kerma[TablePointCount - 1]);

        // Redraw recolours the last curve only, and adds none.
        QTest::mouseClick(w.form->Option3, Qt::LeftButton);
        QCOMPARE(w.state.Curves.last().colorIndex, ColorIndexes::Black); // a colour choice alone changes nothing
        // Green is now stored for Air, the last curve, while Lung and Muscle keep the colours they
        // were plotted in.
        QTest::mouseClick(w.form->Command4, Qt::LeftButton);
        QCOMPARE(w.state.Curves.size(), 3);
        QCOMPARE(w.state.Curves[2].colorIndex, ColorIndexes::DarkGreen);
        QCOMPARE(w.state.Curves[1].colorIndex, ColorIndexes::Blue);
        QCOMPARE(w.state.Curves[0].colorIndex, ColorIndexes::Red);
        QCOMPARE(w.state.PlotCount, 3);

        QTest::mouseClick(w.form->Command3, Qt::LeftButton);
        QVERIFY(w.state.Curves.isEmpty());
        QCOMPARE(w.state.PlotCount, 0);

        // After Reset the list starts again from the next plot.
        w.plot(w.form->File2, 0);
        QCOMPARE(w.state.Curves.size(), 1);
        // Red although green was chosen last, because Reset also puts the colour choice back.
        compareCurve(w.state.Curves[0], path("Data-B", "Air.csv"), QStringLiteral("Air"), ColorIndexes::Red, flat);
    }

    void everyPlotIsKeptPastTheLegend()
    {
        // The legend has four places; the model keeps every curve.
        Window w(*this);
        for (int i = 0; i < 6; ++i)
            w.plot(w.form->File1, i % 2);
        QCOMPARE(w.state.PlotCount, 6);
        QCOMPARE(w.state.Curves.size(), 6);
        QCOMPARE(w.state.Curves[5].name, QStringLiteral("Muscle"));
        QCOMPARE(w.form->Label19->text(), QStringLiteral("Muscle"));
    }

    void refusedPlotAddsNoCurve_data()
    {
        QTest::addColumn<bool>("selectBadFile");
        QTest::newRow("no file chosen") << false;
        QTest::newRow("file that does not read") << true;
    }
    // Runs once with no file chosen and once with a file that cannot be read. Both must warn and
    // leave the number of curves unchanged.
    void refusedPlotAddsNoCurve()
    {
        QFETCH(bool, selectBadFile);
        Window w(*this);
        // The third line has an x where a number belongs, so reading the table fails.
        QVERIFY(w.folders.add(QStringLiteral("Data-A/Broken.csv"), QByteArray("Broken\r\n1.0\r\n2.0E-08,x\r\n")));
        w.plot(w.form->File2, 0); // File1 is read again, now with Broken
        if (!selectBadFile)
            QTest::mouseClick(w.form->Command3, Qt::LeftButton); // clears the choice, and the list
        // One curve when the bad file is to be tested, none after the Reset of the other case.
        const int before = int(w.state.Curves.size());
        bool warned = false;
        PlatformNotes::expectMessageBox();
        // Queued before the plot because the message box blocks until it is closed; the timer
        // fires in the box's own event loop and accepts it.
        QTimer::singleShot(0, [&warned] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = true;
                box->accept();
            }
        });
        if (selectBadFile)
            w.plot(w.form->File1, 0); // Broken sorts before Lung
        else
            QTest::mouseClick(w.form->Command1, Qt::LeftButton);
        QVERIFY(warned);
        QCOMPARE(int(w.state.Curves.size()), before);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
FLUVANE_TEST_MAIN(TestForm1Curves)
#include "tst_mainwindow_curves.moc"
