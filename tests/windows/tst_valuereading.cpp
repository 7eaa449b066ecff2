// Reading values through the real main window: the readout beside the pointer
// (off at first, an entry of the chart's menu, remembered) for three curves,
// bounded and on the screen for many, and never in the pointer's way; the
// values window behind Ctrl+E with typed energies and its copied text, and a
// screen reader walking a table of a hundred thousand energies cell by cell; the
// ratio window behind Ctrl+R with a changed reference, its copied text, saving
// it, following Plot, Redraw and Reset and the main chart's line styles; the
// stated 1 sd of computed curves in all three and their copied texts, and
// their bands on the main chart (off at first, remembered); and
// both shortcuts with no curve plotted.
#include "chartcanvas.h"
#include "chartunits.h"
#include "chartview.h"
#include "mainwindow.h"
#include "palette.h"
#include "pointerreadout.h"
#include "ratiowindow.h"
#include "resultactions.h"
#include "shortestnumber.h"
#include "statedsd.h"
#include "tablefixture.h"
#include "tablesd.h"
#include "valuereading.h"
#include "valueswindow.h"
#include "viewersettings.h"

#include "chartdescription.h"
#include "resultactions.h"
#include "testmain.h"
#include "viewersettings.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QIdentityProxyModel>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

class TestValueReading : public QObject {
    Q_OBJECT

private:
    // Muscle rising, Lung falling, Air flat: they differ everywhere but where
    // the first two cross.
    const Fixture::Pairs muscle = Fixture::standardPairs(1.0e-17, 3.5);
    const Fixture::Pairs lung = Fixture::standardPairs(1.0e-17 * std::pow(10.0, 3.5), -3.5);
    const Fixture::Pairs air = Fixture::standardPairs(2.0e-16, 0.0);

    struct Window {
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<Form1> form;
        // `shipped`: tables of the source tree copied in as they ship.
        explicit Window(const TestValueReading& t, const QStringList& shipped = {})
        {
            for (const QString& table : shipped) {
                QFile file(QStringLiteral(FLUVANE_SOURCE_DIR "/") + table);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY(folders.add(table, file.readAll()));
            }
            // File1 lists Lung (row 0) before Muscle (row 1).
            folders.add(QStringLiteral("Data-A/Muscle.csv"),
                Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), t.muscle));
            folders.add(QStringLiteral("Data-A/Lung.csv"),
                Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), t.lung));
            folders.add(QStringLiteral("Data-B/Air.csv"),
                Fixture::tableText(QStringLiteral("Air"), QStringLiteral("0.0012"), t.air));
            form = std::make_unique<Form1>(state);
            form->show();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        void plot(FileList* list, int row, QRadioButton* colour)
        {
            QTest::mouseClick(colour, Qt::LeftButton);
            list->setSelectedIndex(row);
            list == form->File1 ? form->File1_Click() : form->File2_Click();
            QTest::mouseClick(form->Command1, Qt::LeftButton);
        }
        // Muscle red, Lung blue, Air dark green.
        void plotThree()
        {
            plot(form->File1, 1, form->Option1);
            plot(form->File1, 0, form->Option2);
            plot(form->File2, 0, form->Option3);
        }
        ValueReading& reading() const { return *form->findChild<ValueReading*>(); }
        // A pointer move over the chart at an energy, at the middle of the kerma axis.
        void pointAt(double mev, double y = 8.0)
        {
            ChartView* chart = form->Picture1;
            const QRect client = chart->contentsRect();
            const QPointF device = ChartUnits::chartToDevice(ChartUnits::energyToX(mev), y, QSizeF(client.size()));
            const QPointF at = device + QPointF(client.topLeft());
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &move);
        }
        // Turns the readout on through the chart's menu.
        void showValuesAtPointer()
        {
            QAction* entry = chartMenuEntry(ValueReading::pointerValuesText());
            QVERIFY(entry);
            QVERIFY(entry->isCheckable());
            if (!entry->isChecked())
                entry->trigger();
            QVERIFY(reading().readout()->isEnabled());
        }
        QAction* chartMenuEntry(const QString& text) const
        {
            const std::unique_ptr<QMenu> menu = form->findChild<ResultActions*>()->createChartMenu();
            for (QAction* action : menu->actions()) {
                if (action->text() == text)
                    return action; // owned by the window, not the menu
            }
            return nullptr;
        }
        // A shortcut typed in the main window.
        void key(int key) { QTest::keyClick(form.get(), Qt::Key(key), Qt::ControlModifier); }
    };

    static void activate(QWidget* window)
    {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    // The value the windows must show: interpolated as the command line does.
    static double valueOf(const Fixture::Pairs& p, double mev)
    {
        const QVector<double> e(p.energy.cbegin(), p.energy.cend());
        const QVector<double> k(p.kerma.cbegin(), p.kerma.cend());
        return kermaAt(e, k, mev).value;
    }

    QTemporaryDir m_settings; // the user's settings stay untouched

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init()
    {
        QGuiApplication::clipboard()->clear();
        ViewerSettings::setShowValuesAtPointer(false);
        ViewerSettings::setDistinguishByLineStyle(false);
        ViewerSettings::setShowSdBands(false);
    }

    // Off at first: a resting pointer shows nothing beside it; the entry turns
    // it on, and the next window starts with it on.
    void readoutIsOptIn()
    {
        {
            Window w(*this);
            w.plotThree();
            PointerReadout* readout = w.reading().readout();
            QAction* entry = w.chartMenuEntry(ValueReading::pointerValuesText());
            QVERIFY(entry);
            QVERIFY(!entry->isChecked());
            w.pointAt(14.0);
            QTest::qWait(readout->delay() + 200);
            QVERIFY(!readout->isShown());
            QVERIFY(!readout->tip());
            QCOMPARE(ChartDescription::part(w.form->Picture1, ChartDescription::Part::Readout), QString());

            w.showValuesAtPointer();
            QVERIFY(ViewerSettings::showValuesAtPointer());
            // It opens only once the pointer rests.
            w.pointAt(14.0);
            QVERIFY(!readout->isShown());
            QTRY_VERIFY(readout->isShown());
        }
        Window again(*this);
        QVERIFY(again.reading().readout()->isEnabled());
        QVERIFY(again.chartMenuEntry(ValueReading::pointerValuesText())->isChecked());
        again.chartMenuEntry(ValueReading::pointerValuesText())->trigger();
        QVERIFY(!again.reading().readout()->isEnabled());
        QVERIFY(!ViewerSettings::showValuesAtPointer());
    }

    void readoutForThreeCurves()
    {
        Window w(*this);
        w.plotThree();
        w.showValuesAtPointer();
        PointerReadout* readout = w.reading().readout();
        const int listBefore = w.form->Picture1->canvas().displayListSize();

        // Between grid points, the energy as the pointer's own (not snapped).
        const double x = ChartUnits::toSingle(ChartUnits::energyToX(14.0));
        const double energy = std::exp(x - ChartUnits::EnergyOffset);
        w.pointAt(14.0);
        QTRY_VERIFY(readout->isShown());
        const QStringList lines = readout->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], CurveReadout::energyText(energy) + QStringLiteral(" MeV"));
        QVERIFY(lines[0].startsWith(QStringLiteral("1.400E+01")));
        QCOMPARE(lines[1],
            QStringLiteral("Muscle  ") + CurveReadout::kermaText(valueOf(muscle, energy)) + QStringLiteral(" Gy m²"));
        QCOMPARE(lines[2],
            QStringLiteral("Lung  ") + CurveReadout::kermaText(valueOf(lung, energy)) + QStringLiteral(" Gy m²"));
        QCOMPARE(lines[3],
            QStringLiteral("Air  ") + CurveReadout::kermaText(valueOf(air, energy)) + QStringLiteral(" Gy m²"));
        // Each curve's line in its colour; a separate window, not the chart.
        ReadoutTip* tip = readout->tip();
        QVERIFY(tip->isWindow());
        QCOMPARE(tip->lines()[1].color, QColor(0xFF0000));
        QCOMPARE(tip->lines()[2].color, QColor(0x0000FF));
        QCOMPARE(tip->lines()[3].color, QColor(0x008000));
        QVERIFY(w.form->Picture1->accessibleDescription().endsWith(readout->text()));
        QCOMPARE(w.form->Picture1->canvas().displayListSize(), listBefore); // nothing drawn on the chart

        // Below the first tabulated energy: energy only, every curve "—".
        w.pointAt(1.0e-8 * 1.5);
        QVERIFY(readout->isShown());
        QVERIFY(readout->text().endsWith(QStringLiteral("Air  —")));

        // Off the data area (in the axis margin) and on leaving the chart: hidden, no description.
        w.pointAt(1.0, -0.5);
        QVERIFY(!readout->isShown());
        QCOMPARE(ChartDescription::part(w.form->Picture1, ChartDescription::Part::Readout), QString());
        w.pointAt(1.0);
        QTRY_VERIFY(readout->isShown());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w.form->Picture1, &leave);
        QVERIFY(!readout->isShown());

        // After Reset there is nothing to read.
        QTest::mouseClick(w.form->Command3, Qt::LeftButton);
        w.pointAt(1.0);
        QTest::qWait(readout->delay() + 200);
        QVERIFY(!readout->isShown());
    }

    // Many curves, each table plotted twice: each distinct curve once, as many
    // lines as fit on the screen and a line that counts the rest; the tip on
    // the screen wherever the pointer is, never under it, and a move that
    // lands where it is reaches the chart.
    void readoutBoundedAndOutOfTheWay()
    {
        constexpr int Tables = 60;
        Fixture::DataFolders folders;
        for (int i = 0; i < Tables; ++i) {
            const QString name = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
            folders.add(QStringLiteral("Data-A/%1.csv").arg(name),
                Fixture::tableText(name, QStringLiteral("1.0"), Fixture::standardPairs(1.0e-17 * (1 + i), 3.0)));
        }
        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < Tables; ++i) {
                form.File1->setSelectedIndex(i);
                form.File1_Click();
                form.Command1_Click();
            }
        }
        QCOMPARE(state.Curves.size(), 2 * Tables);
        ValueReading* reading = form.findChild<ValueReading*>();
        reading->setPointerValuesShown(true);
        PointerReadout* readout = reading->readout();
        ChartView* chart = form.Picture1;
        const QRect client = chart->contentsRect();
        const QRect screen = chart->screen()->availableGeometry();
        for (const QPointF& at : { QPointF(2.0, 8.0), QPointF(21.0, 15.5), QPointF(21.0, 0.5), QPointF(2.0, 0.5) }) {
            readout->hide();
            const QPoint local
                = client.topLeft() + ChartUnits::chartToDevice(at.x(), at.y(), QSizeF(client.size())).toPoint();
            QTest::mouseMove(chart, local);
            QTRY_VERIFY(readout->isShown());
            const QStringList lines = readout->text().split(u'\n');
            const ReadoutTip* tip = readout->tip();
            QCOMPARE(tip->lines().size(), lines.size());
            QVERIFY2(lines.size() < Tables, qPrintable(QString::number(lines.size())));
            QVERIFY(lines.size() * tip->fontMetrics().height() <= screen.height());
            // T00 ... in order, each once, then the count of the rest.
            for (int i = 1; i + 1 < lines.size(); ++i)
                QVERIFY(lines[i].startsWith(QStringLiteral("T%1  ").arg(i - 1, 2, 10, QLatin1Char('0'))));
            QCOMPARE(lines.constLast(), PointerReadout::moreText(Tables - int(lines.size()) + 2));
            const QRect placed = tip->frameGeometry();
            QVERIFY2(screen.contains(placed),
                qPrintable(QStringLiteral("%1,%2 %3x%4")
                               .arg(placed.x())
                               .arg(placed.y())
                               .arg(placed.width())
                               .arg(placed.height())));
            QVERIFY(!placed.contains(chart->mapToGlobal(local)));
        }
        // It takes no pointer event: a move to where it is reaches the chart,
        // whose crosshair follows and whose readout moves on.
        const ReadoutTip* tip = readout->tip();
        QVERIFY(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(tip->windowFlags() & Qt::WindowTransparentForInput);
        const QPoint onTip = chart->mapFromGlobal(tip->frameGeometry().center());
        QVERIFY(client.contains(onTip));
        const QString before = readout->text();
        const int rowBefore = form.List1->selectedIndex();
        QTest::mouseMove(chart, onTip);
        QVERIFY(readout->isShown());
        QVERIFY(readout->text() != before);
        QVERIFY(form.List1->selectedIndex() != rowBefore);
        QVERIFY(!tip->frameGeometry().contains(chart->mapToGlobal(onTip)));
    }

    // A pointer that stays on its point repaints nothing.
    void readoutNotRepaintedInPlace()
    {
        Window w(*this);
        w.plotThree();
        w.showValuesAtPointer();
        PointerReadout* readout = w.reading().readout();
        w.pointAt(14.0);
        QTRY_VERIFY(readout->isShown());
        QCoreApplication::processEvents();
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        readout->tip()->installEventFilter(&counter);
        const QString text = readout->text();
        w.pointAt(14.0);
        w.pointAt(14.0, 8.5); // the same energy higher up: moved, not repainted
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        QCOMPARE(readout->text(), text);
        w.pointAt(15.0);
        QCoreApplication::processEvents();
        QTRY_VERIFY(counter.paints > 0);
        QVERIFY(readout->text() != text);
    }

    void valuesWindowAtTypedEnergies()
    {
        Window w(*this);
        w.plotThree();
        w.key(Qt::Key_E);
        ValuesWindow* values = w.reading().valuesWindow();
        QVERIFY(values);
        QVERIFY(values->isVisible());
        activate(values); // it takes the keys
        QTest::keyClicks(values->energyEdit(), QStringLiteral("14, 1.4E+1"));
        QTest::keyClick(values->energyEdit(), Qt::Key_Return);
        QTest::keyClicks(values->energyEdit(), QStringLiteral("0.5 30"));
        QTableView* table = values->table();
        const QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(values->headerText(2), QStringLiteral("Lung"));
        QCOMPARE(values->cellText(0, 1), CurveReadout::kermaText(valueOf(muscle, 14)));
        QCOMPARE(values->cellText(1, 1), values->cellText(0, 1));
        QCOMPARE(values->cellText(2, 3), CurveReadout::kermaText(valueOf(air, 0.5)));
        QCOMPARE(values->cellToolTip(2, 3), QString());
        // 30 MeV lies above the last tabulated 29 MeV: no value, and why.
        QCOMPARE(values->cellText(3, 2), QStringLiteral("—"));
        QVERIFY(values->cellToolTip(3, 2).contains(QStringLiteral("29 MeV")));
        // Numbers to the right, "—" centred; each curve's header in its colour.
        const auto alignment
            = [&](int r, int c) { return model->index(r, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>(); };
        QCOMPARE(alignment(0, 0), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(alignment(0, 1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(alignment(3, 2), Qt::Alignment(Qt::AlignCenter));
        const auto headerColor
            = [&](int c) { return model->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(); };
        QCOMPARE(headerColor(1), QColor(0xFF0000));
        QCOMPARE(headerColor(2), QColor(0x0000FF));
        QCOMPARE(headerColor(3), QColor(0x008000));
        QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Air"));

        // Ctrl+C in the table: header row, then full precision with ".".
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QString number14 = QStringLiteral("14\t%1\t%2\t%3\n")
                                     .arg(shortestNumberText(valueOf(muscle, 14)),
                                         shortestNumberText(valueOf(lung, 14)), shortestNumberText(valueOf(air, 14)));
        const QString expected = QStringLiteral("Energy (MeV)\tMuscle\tLung\tAir\n") + number14 + number14
            + QStringLiteral("0.5\t%1\t%2\t%3\n")
                  .arg(shortestNumberText(valueOf(muscle, 0.5)), shortestNumberText(valueOf(lung, 0.5)),
                      shortestNumberText(valueOf(air, 0.5)))
            + QStringLiteral("30\t\t\t\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Ctrl+C in the energy field with nothing selected copies the table too.
        QGuiApplication::clipboard()->clear();
        values->energyEdit()->setFocus();
        QTest::keyClick(values->energyEdit(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // A bad token is named with its place; the table keeps the last list
        // that read whole (with the "1" typed before the "O").
        QTest::keyClicks(values->energyEdit(), QStringLiteral(" 1O"));
        QVERIFY(values->problemLabel()->isVisibleTo(values));
        QCOMPARE(values->problemLabel()->text(), QStringLiteral("2 行目 8 文字目: 「1O」は数ではありません。"));
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(values->cellText(4, 0), QStringLiteral("1"));

        // The window follows the main window: a Reset leaves the energy column only.
        QTest::mouseClick(w.form->Command3, Qt::LeftButton);
        QCOMPARE(model->columnCount(), 1);
    }

    // A hundred thousand energies: the view and a screen reader walking the
    // table ask the model only for the cells they reach, and the table's
    // name, description and counts come without reading any cell.
    void manyRowsReadCellByCell()
    {
        Window w(*this);
        w.plotThree();
        w.key(Qt::Key_E);
        ValuesWindow* values = w.reading().valuesWindow();
        QAccessible::setActive(true); // the table hears of its model's changes, as with a screen reader
        constexpr int Rows = 100000;
        QVector<double> energies;
        energies.reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            energies.append(3.0e-8 * std::pow(10.0, 8.8 * i / (Rows - 1))); // 3E-08 to 19 MeV, all tabulated
        values->setEnergies(energies);
        QVERIFY(!values->problemLabel()->isVisibleTo(values));
        QTableView* table = values->table();
        QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), Rows);
        QCoreApplication::processEvents(); // laid out and painted

        // The rows of every cell the model is asked about, through the view.
        struct CountingModel : QIdentityProxyModel {
            mutable QSet<int> rows;
            mutable int calls = 0;
            QVariant data(const QModelIndex& index, int role) const override
            {
                rows.insert(index.row());
                ++calls;
                return QIdentityProxyModel::data(index, role);
            }
        } counting;
        counting.setSourceModel(model);
        table->setModel(&counting);
        QCoreApplication::processEvents();
        counting.rows.clear();
        counting.calls = 0;

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
        QVERIFY(iface);
        QAccessibleTableInterface* cells = iface->tableInterface();
        QVERIFY(cells);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("値の表"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("100000 行 (エネルギー) × 3 列 (曲線)"));
        QCOMPARE(cells->rowCount(), Rows);
        QCOMPARE(cells->columnCount(), 4);
        QCOMPARE(cells->selectedCellCount(), 0);
        QCOMPARE(cells->selectedRowCount(), 0);
        QCOMPARE(iface->childCount(), (Rows + 1) * (4 + 1)); // with the header row and column
        QCOMPARE(counting.calls, 0);

        const QVector<const Fixture::Pairs*> curves { &muscle, &lung, &air };
        const QSet<int> walked { 0, Rows / 2, Rows - 1 };
        for (const int r : walked) {
            const double e = energies[r];
            QAccessibleInterface* energy = cells->cellAt(r, 0);
            QVERIFY(energy);
            QCOMPARE(energy->role(), QAccessible::Cell);
            QCOMPARE(energy->text(QAccessible::Name), ValuesWindow::energyText(e));
            QCOMPARE(energy->tableCellInterface()->rowIndex(), r);
            for (int c = 1; c <= 3; ++c) {
                QAccessibleInterface* cell = cells->cellAt(r, c);
                QVERIFY(cell);
                QCOMPARE(cell->text(QAccessible::Name), CurveReadout::kermaText(valueOf(*curves[c - 1], e)));
                QCOMPARE(cell->tableCellInterface()->columnIndex(), c);
            }
        }
        QCOMPARE(iface->child(iface->childCount() - 1), cells->cellAt(Rows - 1, 3));
        QCOMPARE(counting.rows, walked);
        QVERIFY2(counting.calls <= 3 * 4 * 4, qPrintable(QString::number(counting.calls)));

        table->setModel(model);
        QAccessible::setActive(false);
    }

    void ratioWindowFollowsTheMainWindow()
    {
        Window w(*this);
        w.plotThree();
        w.key(Qt::Key_R);
        RatioWindow* ratio = w.reading().ratioWindow();
        QVERIFY(ratio);
        QVERIFY(ratio->isVisible());
        QVERIFY(!ratio->readout()->isEnabled()); // as the main chart's
        w.reading().setPointerValuesShown(true);
        QVERIFY(ratio->readout()->isEnabled());
        activate(ratio);
        QComboBox* box = ratio->referenceBox();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), 0); // the first plotted
        QCOMPARE(ratio->copiedText().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Energy (MeV)\tLung / Muscle\tAir / Muscle"));

        // The user picks Lung: the ratios are to Lung.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(ratio->reference(), 1);
        ratio->chart()->setFocus();
        QTest::keyClick(ratio->chart(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), TablePointCount + 2); // header, 117 rows, the final line end
        QCOMPARE(lines[0], QStringLiteral("Energy (MeV)\tMuscle / Lung\tAir / Lung"));
        for (const int i : { 0, 58, TablePointCount - 1 }) {
            const QStringList fields = lines[i + 1].split(QLatin1Char('\t'));
            QCOMPARE(fields[0].toDouble(), muscle.energy[size_t(i)]);
            QCOMPARE(fields[1].toDouble(), muscle.kerma[size_t(i)] / lung.kerma[size_t(i)]);
            QCOMPARE(fields[2].toDouble(), air.kerma[size_t(i)] / lung.kerma[size_t(i)]);
        }
        // The ratio chart's own readout.
        const QRect client = ratio->chart()->contentsRect();
        const QPointF at
            = ChartUnits::chartToDevice(ChartUnits::energyToX(1.0), ratio->layout().dataTop / 2, QSizeF(client.size()))
            + QPointF(client.topLeft());
        QMouseEvent move(
            QEvent::MouseMove, at, ratio->chart()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ratio->chart(), &move);
        QTRY_VERIFY(ratio->readout()->isShown());
        QCOMPARE(ratio->readout()->text().count(QLatin1Char('\n')), 2);
        QVERIFY(ratio->readout()->text().contains(QStringLiteral("\nMuscle / Lung  ")));

        // A new plot adds a curve and keeps the reference; Reset empties the window.
        w.plot(w.form->File1, 1, w.form->Option4);
        QCOMPARE(box->count(), 4);
        QCOMPARE(ratio->reference(), 1);
        QCOMPARE(ratio->copiedText().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Energy (MeV)\tMuscle / Lung\tAir / Lung\tMuscle / Lung"));
        QTest::mouseClick(w.form->Command3, Qt::LeftButton);
        QCOMPARE(box->count(), 0);
        QCOMPARE(ratio->copiedText(), QString());
    }

    void ratioChartSaves_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("png") << int(ChartExporter::Format::Png) << QByteArray("\x89PNG");
        QTest::newRow("svg") << int(ChartExporter::Format::Svg) << QByteArray("<?xml");
        QTest::newRow("pdf") << int(ChartExporter::Format::Pdf) << QByteArray("%PDF");
    }
    void ratioChartSaves()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, start);
        Window w(*this);
        w.plotThree();
        w.reading().openRatio();
        RatioWindow* ratio = w.reading().ratioWindow();
        const auto f = ChartExporter::Format(format);
        const QString path = w.folders.path(QStringLiteral("ratio.") + ChartExporter::suffix(f));
        QString error;
        QVERIFY2(ratio->saveChart(path, f, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(start.size()) == start);
        // The figure holds the whole chart inside its margin.
        if (f == ChartExporter::Format::Png) {
            const QSize saved = QImageReader(path).size();
            const QSize chart = ratio->chart()->contentsRect().size();
            QVERIFY2(saved.width() >= chart.width() && saved.height() >= chart.height(),
                qPrintable(QStringLiteral("%1x%2").arg(saved.width()).arg(saved.height())));
        }

        // A folder that does not exist: refused, named, nothing written.
        const QString missing = w.folders.path(QStringLiteral("no-such-folder/ratio.png"));
        QVERIFY(!ratio->saveChart(missing, f, &error));
        QVERIFY(error.contains(QStringLiteral("no-such-folder")));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // Two ratio curves of one colour: with the main chart's line styles on
    // (before the window opens, or switched on later), the second is dashed on
    // the screen, in its legend entry and in the SVG; off, both are solid.
    // Hundreds of curves, half of them without ratios (a table whose
    // energies do not rise): the note names a few and counts the rest, the
    // window stays on the screen, the legend above the data area lists what
    // fits and counts the rest, and the readout reads only what it shows.
    void ratioWindowUnderHundredsOfCurves()
    {
        QVector<PlottedCurve> curves;
        for (int i = 0; i < 400; ++i) {
            PlottedCurve curve;
            curve.name = QStringLiteral("Curve %1").arg(i);
            curve.colorIndex = ColorIndexes::Red;
            for (int p = 0; p < TablePointCount; ++p) {
                curve.energies.append(1e-8 * std::pow(10.0, 10.0 * p / (TablePointCount - 1)));
                curve.kermas.append(1e-15 * (1.0 + i * 0.01));
            }
            if (i % 2 == 1)
                curve.energies[5] = curve.energies[4]; // no ratio anywhere
            curves.append(curve);
        }
        RatioWindow ratio;
        ratio.setCurves(curves);
        ratio.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ratio));
        QLabel* noteLabel = nullptr;
        for (QLabel* label : ratio.findChildren<QLabel*>())
            if (label->accessibleName() == QStringLiteral("比の注意"))
                noteLabel = label;
        QVERIFY(noteLabel);
        QVERIFY2(noteLabel->text().endsWith(PointerReadout::moreText(200 - 4)), qPrintable(noteLabel->text()));
        QVERIFY(noteLabel->wordWrap());
        const QRect screen = ratio.screen()->availableGeometry();
        QVERIFY2(ratio.frameGeometry().width() <= screen.width() && ratio.frameGeometry().height() <= screen.height(),
            qPrintable(QStringLiteral("%1x%2").arg(ratio.frameGeometry().width()).arg(ratio.frameGeometry().height())));
        // The data area keeps its least height: the legend never runs into it.
        QVERIFY2(ratio.layout().dataTop >= 6.0, qPrintable(QString::number(ratio.layout().dataTop)));
        // The readout: the energy, as many curves as asked, and the count of the rest.
        const ReadoutLines read = ratio.linesAt(1.0, 10);
        QCOMPARE(read.lines.size(), 11);
        QCOMPARE(read.more, 399 - 10);
    }

    void ratioCurvesFollowTheLineStyles()
    {
        Window w(*this);
        w.plot(w.form->File1, 1, w.form->Option2); // Muscle blue
        w.plot(w.form->File1, 0, w.form->Option2); // Lung blue
        w.plot(w.form->File2, 0, w.form->Option1); // Air red, the reference
        ResultActions* actions = w.form->findChild<ResultActions*>();
        actions->setLineStylesShown(true);
        w.reading().openRatio();
        RatioWindow* ratio = w.reading().ratioWindow();
        QVERIFY(ratio->lineStylesShown());
        ratio->setReference(2);
        const QImage styled = ratio->chart()->canvas().image();

        // In the SVG, each blue polyline (the curves of many points, then the
        // legend's samples of 2) by its points and whether it is dashed.
        const QString path = w.folders.path(QStringLiteral("ratio.svg"));
        QString error;
        QVERIFY2(ratio->saveChart(path, ChartExporter::Format::Svg, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QList<QXmlStreamAttributes> groups;
        QList<QPair<bool, bool>> blue; // a sample, dashed
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == QStringLiteral("polyline")
                    && groups.constLast().value(QStringLiteral("stroke")) == QStringLiteral("#0000ff"))
                    blue.append(
                        { xml.attributes().value(QStringLiteral("points")).split(u' ', Qt::SkipEmptyParts).size() == 2,
                            groups.constLast().hasAttribute(QStringLiteral("stroke-dasharray")) });
                groups.append(xml.attributes());
            } else if (token == QXmlStreamReader::EndElement) {
                groups.removeLast();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QList<QPair<bool, bool>> expected { { false, false }, { false, true }, { true, false }, { true, true } };
        QCOMPARE(blue, expected);

        // On the screen: the runs of blue pixels in the legend's first row with
        // a blue pixel, and the blue pixels under the legend (the curves).
        constexpr QRgb Blue = 0x0000FF;
        const auto isBlue = [](QRgb p) { return (p & 0xFFFFFFu) == Blue; };
        const int dataTop = int(
            ChartUnits::chartToDevice(0, ratio->layout().dataTop, QSizeF(ratio->chart()->canvas().clientSize())).y());
        const auto legendRuns = [&](const QImage& image) {
            QVector<int> runs;
            for (int y = 0; y < dataTop && runs.isEmpty(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!isBlue(image.pixel(x, y)))
                        continue;
                    if (x == 0 || !isBlue(image.pixel(x - 1, y)))
                        runs.append(0);
                    ++runs.last();
                }
            }
            return runs;
        };
        const auto curvePixels = [&](const QImage& image) {
            int n = 0;
            for (int y = dataTop; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += isBlue(image.pixel(x, y));
            return n;
        };
        actions->setLineStylesShown(false);
        QVERIFY(!ratio->lineStylesShown());
        const QImage plain = ratio->chart()->canvas().image();
        const QVector<int> plainRuns = legendRuns(plain);
        const QVector<int> styledRuns = legendRuns(styled);
        QCOMPARE(plainRuns.size(), 2); // two solid samples
        QVERIFY2(styledRuns.size() > 2, qPrintable(QString::number(styledRuns.size())));
        QCOMPARE(styledRuns[0], plainRuns[0]); // Muscle, the first plotted, stays solid
        QVERIFY(curvePixels(styled) < curvePixels(plain)); // the gaps of Lung's dashes

        actions->setLineStylesShown(true);
        QCOMPARE(ratio->chart()->canvas().image(), styled);
    }

    // Escape, Ctrl+W and the close button each close the two windows; their
    // controls have names (and the value-showing ones descriptions) a screen
    // reader reads, and the windows are frames to it.
    void readingWindowsCloseAndSpeak_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("how");
        for (const int window : { 0, 1 }) {
            const char* name = window == 0 ? "values" : "ratio";
            QTest::addRow("%s Escape", name) << window << 0;
            QTest::addRow("%s Ctrl+W", name) << window << 1;
            QTest::addRow("%s button", name) << window << 2;
        }
    }
    void readingWindowsCloseAndSpeak()
    {
        QFETCH(int, window);
        QFETCH(int, how);
        Window w(*this);
        w.plotThree();
        w.key(window == 0 ? Qt::Key_E : Qt::Key_R);
        QWidget* shown = window == 0 ? static_cast<QWidget*>(w.reading().valuesWindow())
                                     : static_cast<QWidget*>(w.reading().ratioWindow());
        QPushButton* close
            = window == 0 ? w.reading().valuesWindow()->closeButton() : w.reading().ratioWindow()->closeButton();
        QVERIFY(shown->isVisible());
        activate(shown);
        QCOMPARE(close->text(), QStringLiteral("閉じる"));
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->role(), QAccessible::Window);
        const auto name
            = [](QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); };
        const auto description = [](QWidget* control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
        };
        if (window == 0) {
            ValuesWindow* values = w.reading().valuesWindow();
            QCOMPARE(name(values->energyEdit()), QStringLiteral("エネルギー (MeV)"));
            QVERIFY(!description(values->energyEdit()).isEmpty());
            QCOMPARE(name(values->table()), QStringLiteral("値の表"));
            QCOMPARE(description(values->table()), QStringLiteral("0 行 (エネルギー) × 3 列 (曲線)"));
            // An energy written as the kerma factors beside it, not "1e-09".
            QTest::keyClicks(values->energyEdit(), QStringLiteral("1e-9"));
            QCOMPARE(values->cellText(0, 0), QStringLiteral("1E-09"));
            QVERIFY(values->cellToolTip(0, 1).startsWith(QStringLiteral("1E-09 MeV")));
            values->table()->setFocus();
        } else {
            RatioWindow* ratio = w.reading().ratioWindow();
            QCOMPARE(name(ratio->referenceBox()), QStringLiteral("基準の曲線"));
            QCOMPARE(QAccessible::queryAccessibleInterface(ratio->chart())->role(), QAccessible::Chart);
            QCOMPARE(name(ratio->chart()), QStringLiteral("比のグラフ"));
            QCOMPARE(description(ratio->chart()),
                QStringLiteral("Muscle に対する比のグラフ、エネルギー (MeV) 対 比: Lung, Air"));
            ratio->setReference(2);
            QCOMPARE(description(ratio->chart()),
                QStringLiteral("Air に対する比のグラフ、エネルギー (MeV) 対 比: Muscle, Lung"));
            ratio->referenceBox()->setFocus();
        }
        QVERIFY(!name(close).isEmpty());
        QVERIFY(!description(close).isEmpty());
        switch (how) {
        case 0:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case 1:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            break;
        default:
            QTest::mouseClick(close, Qt::LeftButton);
            break;
        }
        QVERIFY(!shown->isVisible());
        QVERIFY(w.form->isVisible());
    }

    // A computed curve reads with its stated sd ("± 0.15 %") in the readout,
    // the values window and the ratio window, and its copied "1 sd" columns
    // hold the absolute sd; a source curve reads as before, its columns empty.
    void statedSdShown_data()
    {
        QTest::addColumn<int>("curve"); // plotted after Lung, the ratios' reference
        QTest::addColumn<bool>("computed");
        QTest::newRow("Water (computed)") << 1 << true;
        QTest::newRow("A-150 (computed)") << 2 << true;
        QTest::newRow("Muscle (source)") << 3 << false;
    }
    void statedSdShown()
    {
        QFETCH(int, curve);
        QFETCH(bool, computed);
        Window w(*this,
            { QStringLiteral("Data-B/Water.csv"), QStringLiteral("Data-B/A-150.csv"),
                QStringLiteral("Data-A/Muscle.csv") });
        // File1: Lung, Muscle; File2: A-150, Air, Water.
        w.plot(w.form->File1, 0, w.form->Option1);
        w.plot(w.form->File2, 2, w.form->Option2);
        w.plot(w.form->File2, 0, w.form->Option3);
        w.plot(w.form->File1, 1, w.form->Option4);
        QCOMPARE(w.state.Curves.size(), 4);
        const PlottedCurve& plotted = w.state.Curves[curve];
        const QString name = plotted.name;
        const std::optional<TableSd> sd
            = computedTableSdOfFile(plotted.path, plotted.title, plotted.energies, plotted.kermas);
        QCOMPARE(bool(sd), computed);
        const auto suffix = [&](double energy) {
            return sd ? QStringLiteral("  ") + relativeSdText(*relativeSdAt(plotted.energies, sd->relativeSd, energy))
                      : QString();
        };
        const auto kermaAtE = [&](double energy) { return kermaAt(plotted.energies, plotted.kermas, energy).value; };

        // The readout beside the pointer.
        w.showValuesAtPointer();
        const double energy = std::exp(ChartUnits::toSingle(ChartUnits::energyToX(14.0)) - ChartUnits::EnergyOffset);
        w.pointAt(14.0);
        QTRY_VERIFY(w.reading().readout()->isShown());
        const QStringList lines = w.reading().readout()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines[curve + 1],
            name + QStringLiteral("  ") + CurveReadout::kermaText(kermaAtE(energy)) + QStringLiteral(" Gy m²")
                + suffix(energy));
        QCOMPARE(lines[curve + 1].contains(QRegularExpression(QStringLiteral("  ± \\d+(\\.\\d+)? %$"))), computed);

        // The values window: the cell, and the copied "1 sd" column after the value.
        w.key(Qt::Key_E);
        ValuesWindow* values = w.reading().valuesWindow();
        QTest::keyClicks(values->energyEdit(), QStringLiteral("14"));
        QCOMPARE(values->cellText(0, curve + 1), CurveReadout::kermaText(kermaAtE(14)) + suffix(14));
        const QStringList copied = values->copiedText().split(QLatin1Char('\n'));
        const QStringList header = copied[0].split(QLatin1Char('\t'));
        const QStringList row = copied[1].split(QLatin1Char('\t'));
        QCOMPARE(header.size(), 1 + 2 * 4);
        QCOMPARE(header[1 + 2 * curve], name);
        QCOMPARE(header[2 + 2 * curve], name + QStringLiteral(" 1 sd"));
        QCOMPARE(row[1 + 2 * curve], shortestNumberText(kermaAtE(14)));
        QCOMPARE(row[2 + 2 * curve],
            sd ? shortestNumberText(*relativeSdAt(plotted.energies, sd->relativeSd, 14) * kermaAtE(14)) : QString());

        // The ratio window, to Lung (a source table): the readout's line and
        // the copied sd of the ratio at a tabulated energy.
        w.key(Qt::Key_R);
        RatioWindow* ratio = w.reading().ratioWindow();
        QCOMPARE(ratio->reference(), 0);
        const ReadoutLines ratioLines = ratio->linesAt(1.0, 10);
        QCOMPARE(ratioLines.lines.size(), 4);
        const QString& line = ratioLines.lines[curve].text;
        QVERIFY(line.startsWith(name + QStringLiteral(" / ")));
        QCOMPARE(line.endsWith(suffix(1.0)) && line.contains(QStringLiteral("±")), computed);
        const QStringList ratioText = ratio->copiedText().split(QLatin1Char('\n'));
        const QStringList ratioHeader = ratioText[0].split(QLatin1Char('\t'));
        const qsizetype column = ratioHeader.indexOf(name + QStringLiteral(" / ") + w.state.Curves[0].name);
        QVERIFY(column > 0);
        QCOMPARE(ratioHeader.value(column + 1), ratioHeader[column] + QStringLiteral(" 1 sd"));
        const int point = 58;
        const auto at = std::find_if(ratioText.cbegin(), ratioText.cend(),
            [&](const QString& l) { return l.section(QLatin1Char('\t'), 0, 0).toDouble() == plotted.energies[point]; });
        QVERIFY(at != ratioText.cend());
        const QStringList fields = at->split(QLatin1Char('\t'));
        QCOMPARE(
            fields[column + 1], sd ? shortestNumberText(fields[column].toDouble() * sd->relativeSd[point]) : QString());
    }

    // The bands: off at first and then not drawn at all; on, a computed
    // curve's band tints pixels beside it in its colour, a source curve gets
    // none; off again, every pixel is back; the next window starts with them on.
    void sdBands_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("computed");
        // A-150's sd reaches 2.7 % (at 36 eV): wide enough there to show beside its line.
        QTest::newRow("A-150 (computed)") << QStringLiteral("Data-B/A-150.csv") << true;
        QTest::newRow("Muscle (source)") << QStringLiteral("Data-A/Muscle.csv") << false;
    }
    void sdBands()
    {
        QFETCH(QString, file);
        QFETCH(bool, computed);
        {
            Window w(*this, { file });
            QAction* entry = w.chartMenuEntry(ValueReading::sdBandsText());
            QVERIFY(entry);
            QVERIFY(entry->isCheckable());
            QVERIFY(!entry->isChecked());
            // Red; File1 lists Lung and Muscle, File2 A-150 and Air.
            if (computed)
                w.plot(w.form->File2, 0, w.form->Option1);
            else
                w.plot(w.form->File1, 1, w.form->Option1);
            QCOMPARE(w.state.Curves.size(), 1);
            QCOMPARE(w.form->Picture1->canvas().bands().size(), computed ? 1 : 0);
            const QImage off = w.form->Picture1->canvas().image().copy();

            entry->trigger();
            QVERIFY(w.reading().sdBandsShown());
            QVERIFY(ViewerSettings::showSdBands());
            const QImage on = w.form->Picture1->canvas().image();
            QCOMPARE(on.size(), off.size());
            int tinted = 0;
            for (int y = 0; y < on.height(); ++y) {
                for (int x = 0; x < on.width(); ++x) {
                    const QRgb before = off.pixel(x, y);
                    const QRgb after = on.pixel(x, y);
                    if (before == after)
                        continue;
                    // Red at low alpha over white: full red, equal and light green and blue.
                    QVERIFY2(before == qRgb(255, 255, 255) && qRed(after) == 255 && qGreen(after) == qBlue(after)
                            && qGreen(after) >= 255 - ChartCanvas::BandAlpha,
                        qPrintable(QStringLiteral("(%1, %2) #%3").arg(x).arg(y).arg(after, 8, 16)));
                    ++tinted;
                }
            }
            QCOMPARE(tinted > 0, computed);

            entry->trigger();
            QVERIFY(!w.reading().sdBandsShown());
            QCOMPARE(w.form->Picture1->canvas().image(), off);
            entry->trigger(); // on for the next window
        }
        Window again(*this);
        QVERIFY(again.reading().sdBandsShown());
        QVERIFY(again.chartMenuEntry(ValueReading::sdBandsText())->isChecked());
    }

    void noCurvePlotted_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("purpose");
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << QStringLiteral("値を読む");
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << QStringLiteral("比を表示する");
    }
    void noCurvePlotted()
    {
        QFETCH(int, key);
        QFETCH(QString, purpose);
        Window w(*this);
        w.key(key);
        auto* box = w.form->findChild<QMessageBox*>(QStringLiteral("needCurvesMessage"));
        QVERIFY(box);
        QCOMPARE(box->text(), purpose + QStringLiteral("には、先に曲線を描画して下さい。"));
        QVERIFY(!w.reading().valuesWindow());
        QVERIFY(!w.reading().ratioWindow());
        box->close();
    }
};

// Tool windows, the pointer readout and message boxes throughout: the
// offscreen platform notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestValueReading)
#include "tst_valuereading.moc"
