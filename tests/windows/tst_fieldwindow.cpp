// The neutron-field window through the real main window: opened from the
// chart's menu and by Ctrl+F over Muscle (a source table) and the shipped
// A-150 (a computed one); its averages against fold(), the ratio column
// against a changed reference, the sd column, the copied text, following Plot
// and Reset, closing, a bad spectrum file, accessible names and the English
// texts.
#include "fieldwindow.h"
#include "fold.h"
#include "interfacelanguage.h"
#include "mainwindow.h"
#include "resultactions.h"
#include "shortestnumber.h"
#include "tablefixture.h"
#include "tablesd.h"
#include "valuereading.h"

#include "platformnotes.h"
#include "testmain.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

namespace {

// The average the window must show for a curve: the fold itself.
FoldResult folded(const PlottedCurve& curve, const Spectrum& spectrum)
{
    // The sd is looked up by the curve's title and its energy and kerma values. A curve without
    // one is folded with nullopt, so its result carries no sd and the test expects a blank cell.
    const auto sd = computedTableSd(curve.title, curve.energies, curve.kermas);
    // std::get throws if make() returned anything but a curve, so a table that cannot be folded
    // stops the test here instead of giving a wrong expected value.
    const auto k = std::get<KermaCurve>(KermaCurve::make(curve.energies, curve.kermas));
    return std::get<FoldResult>(fold(k, spectrum, sd ? std::optional(sd->relativeSd) : std::nullopt));
}

// These must be the numbers the window opens with, 0.988 and 2.249, because the expected averages
// are folded over this spectrum while the window folds over its own fields.
Spectrum watt() { return std::get<Spectrum>(makeSpectrum(SpectrumForm::Watt, { 0.988, 2.249 })); }

}

// Every test that needs the form builds its own Window, so curves, reference and spectrum never
// carry over. The clipboard and the installed translators belong to the process and are reset
// separately.
class TestFieldWindow : public QObject {
    Q_OBJECT

private:
    // Muscle (red) from the fixture's pairs, then the shipped A-150 (blue).
    struct Window {
        // Members are destroyed in reverse order: the form goes first, while the state it works on
        // and the data folders still exist. Tests read the plotted curves back through state.
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<Form1> form;
        Window()
        {
            folders.add(QStringLiteral("Data-A/Muscle.csv"),
                Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), Fixture::standardPairs()));
            QFile shipped(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-B/A-150.csv"));
            if (shipped.open(QIODevice::ReadOnly))
                folders.add(QStringLiteral("Data-B/A-150.csv"), shipped.readAll());
            form = std::make_unique<Form1>(state);
            form->show();
            form->activateWindow();
            // Key presses reach a shortcut such as Ctrl+F only in the active window, and
            // activation arrives asynchronously, so the constructor waits for it.
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            plot(form->File1, form->Option1);
            plot(form->File2, form->Option2);
        }
        // Goes through the steps of one plot: colour, table, Plot button. Each call adds a curve
        // at the end of state.Curves, so the two calls in the constructor make Muscle curve 0 and
        // A-150 curve 1. Any list other than File1 is handled as File2.
        void plot(FileList* list, QRadioButton* colour)
        {
            QTest::mouseClick(colour, Qt::LeftButton);
            list->setSelectedIndex(0);
            list == form->File1 ? form->File1_Click() : form->File2_Click();
            QTest::mouseClick(form->Command1, Qt::LeftButton);
        }
        FieldWindow* field() const { return form->findChild<ValueReading*>()->fieldWindow(); }
        // Returns null if the shortcut produced no window or the window did not become active in
        // time, so callers check the result before using it.
        FieldWindow* open()
        {
            QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
            FieldWindow* window = field();
            if (!window)
                return nullptr;
            // It takes the keys.
            window->activateWindow();
            return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }) ? window : nullptr;
        }
    };

private Q_SLOTS:
    // Runs before each test function and each data row. Text left on the clipboard by an earlier
    // run cannot then pass for a fresh copy.
    void init() { QGuiApplication::clipboard()->clear(); }

    void opensWithTheAverages_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("chart menu") << true;
        QTest::newRow("Ctrl+F") << false;
    }
    void opensWithTheAverages()
    {
        QFETCH(bool, fromMenu);
        Window w;
        // Both plots must have taken effect, since curves 0 and 1 are indexed below.
        QCOMPARE(w.state.Curves.size(), 2);
        if (fromMenu) {
            // The menu is built but never shown; its entry is found by the untranslated Japanese
            // text, so no translator may be installed at this point. The menu is deleted at the
            // end of this block, and the field window has to outlive it.
            const std::unique_ptr<QMenu> menu = w.form->findChild<ResultActions*>()->createChartMenu();
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("中性子場で平均…"))
                    entry = action;
            QVERIFY(entry);
            entry->trigger();
        } else {
            w.open();
        }
        FieldWindow* field = w.field();
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->spectrum().form(), SpectrumForm::Watt);
        QCOMPARE(field->parameterEdit(0)->text(), QStringLiteral("0.988"));
        QCOMPARE(field->parameterEdit(1)->text(), QStringLiteral("2.249"));

        // Each row shows the fold of its curve; the sd only for the computed A-150.
        QTableWidget* table = field->table();
        QCOMPARE(table->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            // Rows follow plotting order, so row n is compared with curve n. The number is checked
            // as well as its cell text, because rounding in the text could hide a small
            // difference.
            const FoldResult expected = folded(w.state.Curves[row], watt());
            QCOMPARE(field->averages()[row].result->average, expected.average);
            QCOMPARE(table->item(row, 1)->text(), CurveReadout::kermaText(expected.average));
            QCOMPARE(table->item(row, 3)->text(), expected.sd ? CurveReadout::kermaText(*expected.sd) : QString());
        }
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Muscle"));
        // The loop would also pass if neither curve had an sd. These two lines pin down that
        // Muscle has none and A-150 has one.
        QCOMPARE(table->item(0, 3)->text(), QString());
        QVERIFY(!table->item(1, 3)->text().isEmpty());
        // The reference starts at row 0, so Muscle is divided by itself.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("1.000"));
        QVERIFY(field->noteLabel()->text().contains(QStringLiteral("1/v")));
        // The window draws on its own chart, not on the main one.
        QVERIFY(field->chart()->canvas().displayListSize() > 0);

        // Every control is named for a screen reader.
        const QList<QWidget*> named { field->formBox(), field->parameterEdit(0), field->parameterEdit(1),
            field->fileButton(), field->referenceBox(), field->table(), field->chart(), field->closeButton() };
        for (QWidget* control : named) {
            // The object name goes into the failure message, as the loop alone would not tell
            // which control lacks its text.
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
        }
    }

    void ratioAndCopyAgainstAChangedReference()
    {
        Window w;
        FieldWindow* field = w.open();
        QVERIFY(field);
        QComboBox* box = field->referenceBox();
        QCOMPARE(box->currentIndex(), 0);
        box->setFocus();
        // The reference is changed by key, from index 0 to 1, so the box's own route to the window
        // is tested and not just setReference().
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(field->reference(), 1);
        const FoldResult muscle = folded(w.state.Curves[0], watt());
        const FoldResult a150 = folded(w.state.Curves[1], watt());
        QCOMPARE(field->table()->item(0, 2)->text(), CurveReadout::ratioText(muscle.average / a150.average));
        QCOMPARE(field->table()->item(1, 2)->text(), QStringLiteral("1.000"));

        field->table()->setFocus();
        QTest::keyClick(field->table(), Qt::Key_C, Qt::ControlModifier);
        // The copy carries shortest number texts where the table shows rounded ones: A-150's ratio
        // to itself is "1" here and "1.000" in the cell. Muscle's row ends in a tab, keeping the
        // empty sd column. Each arg() call binds to its own literal before the + joins them, so %1
        // and %2 start afresh in each row.
        const QString expected = QStringLiteral("Curve\tAverage kerma factor (Gy m²)\tRatio to A-150\t1 sd (Gy m²)\n")
            + QStringLiteral("Muscle\t%1\t%2\t\n")
                  .arg(shortestNumberText(muscle.average), shortestNumberText(muscle.average / a150.average))
            + QStringLiteral("A-150\t%1\t1\t%2\n").arg(shortestNumberText(a150.average), shortestNumberText(*a150.sd));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void followsPlotAndReset()
    {
        Window w;
        FieldWindow* field = w.open();
        QVERIFY(field);
        field->setReference(1);
        // The same Muscle table in a third colour must get a row of its own, not merge with row 0,
        // and the chosen reference must stay at index 1 when the box gains an entry.
        w.plot(w.form->File1, w.form->Option3);
        QCOMPARE(field->table()->rowCount(), 3);
        QCOMPARE(field->referenceBox()->count(), 3);
        QCOMPARE(field->reference(), 1);
        QCOMPARE(field->averages()[2].result->average, folded(w.state.Curves[2], watt()).average);
        QTest::mouseClick(w.form->Command3, Qt::LeftButton);
        QCOMPARE(field->table()->rowCount(), 0);
        // With no curves the copy is entirely empty, without even the heading line.
        QCOMPARE(field->copiedText(), QString());
    }

    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
        QTest::newRow("button") << QStringLiteral("button");
    }
    void closes()
    {
        QFETCH(QString, how);
        Window w;
        FieldWindow* field = w.open();
        QVERIFY(field);
        field->parameterEdit(0)->setFocus(); // a field does not keep the key
        if (how == QLatin1String("Escape"))
            QTest::keyClick(field->parameterEdit(0), Qt::Key_Escape);
        else if (how == QLatin1String("Ctrl+W"))
            QTest::keyClick(field->parameterEdit(0), Qt::Key_W, Qt::ControlModifier);
        else
            QTest::mouseClick(field->closeButton(), Qt::LeftButton);
        // The pointer is still read after closing, so closing must hide the window and not destroy
        // it on the spot.
        QVERIFY(!field->isVisible());
    }

    void spectrumFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem"); // part of the message; empty: reads
        QTest::addColumn<QString>("average"); // Muscle's average cell
        QTest::addColumn<QString>("note"); // part of the note
        // The third line, "1, 10, -2", has its negative value in the third place, hence
        // "field.txt:3: field 3".
        QTest::newRow("bad fluence") << QByteArray("1e-6, 1e-3, 1\n1e-3, 1, 2\n1, 10, -2\n")
                                     << QStringLiteral("field.txt:3: field 3") << QString() << QString();
        // The average column stays empty here because the test works out the expected cell with
        // fold() itself. Only a spectrum that gives no average, as in the next row, needs its cell
        // text written out.
        QTest::newRow("partly above") << QByteArray("1, 10, 1\n10, 100, 1\n") << QString() << QString()
                                      << QStringLiteral("Muscle: フルエンスの ");
        QTest::newRow("all above") << QByteArray("30, 40, 1\n") << QString() << QStringLiteral("—")
                                   << QStringLiteral("Muscle: フルエンスがすべて");
    }
    void spectrumFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        QFETCH(QString, average);
        QFETCH(QString, note);
        Window w;
        FieldWindow* field = w.open();
        QVERIFY(field);
        const QString path = w.folders.path(QStringLiteral("field.txt"));
        QVERIFY(Fixture::writeFile(path, text));
        // Taken before the file is opened, so a failed read can be shown to have left every row
        // unchanged.
        const QString before = field->copiedText();
        QString error;
        const bool read = field->openSpectrumFile(path, &error);
        // An empty problem column means the file should read, so one line covers both outcomes.
        QCOMPARE(read, problem.isEmpty());
        if (!read) {
            // Named with its line and field; the spectrum and averages stay.
            QVERIFY2(error.contains(problem), qPrintable(error));
            // isVisibleTo() asks whether the label itself is hidden within the window, whatever
            // the state of the window on screen.
            QVERIFY(field->problemLabel()->isVisibleTo(field));
            QCOMPARE(field->problemLabel()->text(), error);
            QCOMPARE(field->spectrum().form(), SpectrumForm::Watt);
            QCOMPARE(field->copiedText(), before);
            return;
        }
        QVERIFY(!field->problemLabel()->isVisibleTo(field));
        QCOMPARE(field->spectrum().form(), SpectrumForm::Groups);
        const Spectrum groups = std::get<Spectrum>(readSpectrumFile(path));
        const QVector<double> e = w.state.Curves[0].energies, k = w.state.Curves[0].kermas;
        // The result is kept as a variant because the "all above" row yields no FoldResult; its
        // cell is then compared with the dash from the data. No sd is passed, as only the average
        // cell is checked.
        const auto expected = fold(std::get<KermaCurve>(KermaCurve::make(e, k)), groups);
        if (const auto* result = std::get_if<FoldResult>(&expected))
            QCOMPARE(field->table()->item(0, 1)->text(), CurveReadout::kermaText(result->average));
        else
            QCOMPARE(field->table()->item(0, 1)->text(), average);
        QVERIFY2(field->noteLabel()->text().contains(note), qPrintable(field->noteLabel()->text()));
    }

    void englishTexts()
    {
        QString error;
        // Installed before the Window is built, so texts set during construction are already
        // English.
        QVERIFY2(
            InterfaceLanguage::install(QString::fromLatin1(InterfaceLanguage::English), &error), qPrintable(error));
        // The guard also runs when a failing check returns early, so later tests find the Japanese
        // texts again. It is declared before the Window and therefore runs after the Window is
        // destroyed.
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        });
        QCOMPARE(ValueReading::fieldMenuText(), QStringLiteral("Average over a neutron field…"));
        Window w;
        FieldWindow* field = w.open();
        QVERIFY(field);
        QCOMPARE(field->windowTitle(), QStringLiteral("Average over a neutron field"));
        QCOMPARE(field->closeButton()->text(), QStringLiteral("Close"));
        QCOMPARE(field->formBox()->currentText(), QStringLiteral("Fission (Watt)"));
        // The heading names the current reference, which is Muscle at index 0 on opening.
        QCOMPARE(field->table()->horizontalHeaderItem(2)->text(), QStringLiteral("Ratio to Muscle"));
        QVERIFY(field->noteLabel()->text().startsWith(QStringLiteral("Below the table's first energy")));
        QCOMPARE(field->referenceBox()->accessibleName(), QStringLiteral("Reference curve"));
    }
};

// Tool windows and message boxes: the offscreen platform notes what it cannot do for them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
// The test class sits in a .cpp file, so the moc output included below must come after its
// definition.
FLUVANE_TEST_MAIN(TestFieldWindow)
#include "tst_fieldwindow.moc"
