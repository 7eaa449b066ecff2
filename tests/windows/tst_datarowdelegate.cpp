/*
 * Compares what the data list and its scroll bar paint from kept pictures with what the plain Qt
 * style paints for the same state, pixel for pixel. Row tests paint into images through rendered()
 * and renderedByTheStyle(); the sweep and scroll bar tests grab the window with screenOf(),
 * because a grab shows what partial repaints left behind. Counters such as keptRows() and
 * keptBytes() are read beside the images, since equal images alone would also pass if no picture
 * had been kept. Two further tests check the text form of rows with three-digit exponents.
 */
#include "chartunits.h"
#include "datarowdelegate.h"
#include "listscrollbar.h"
#include "mainwindow.h"
#include "plottedwindow.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;

// The data list's rows painted from kept pictures look exactly as the style's
// own delegate paints them, whatever the row's state, and the screen after a
// pointer sweep is what a fresh paint of the window gives.
class TestDataRowDelegate : public QObject {
    Q_OBJECT

private:
    struct Plotted : PlottedWindow {
        using PlottedWindow::PlottedWindow;
        DataRowDelegate* delegate() const { return qobject_cast<DataRowDelegate*>(form->List1->itemDelegate()); }
        // False when either wait times out, so callers wrap it in QVERIFY. Being active matters as
        // much as being exposed: hasFocus() stays false in an inactive window.
        bool show()
        {
            form->show();
            form->activateWindow();
            return QTest::qWaitForWindowExposed(form.get()) && QTest::qWaitForWindowActive(form.get());
        }
    };

    static QImage rendered(QWidget* widget, QImage::Format format)
    {
        QImage image(widget->size(), format);
        // A new QImage holds uninitialised memory. One fixed colour makes pixels the widget leaves
        // unpainted equal in both images of a comparison, and pixels that one delegate misses and
        // the other covers show up as magenta.
        image.fill(Qt::magenta);
        widget->render(&image);
        return image;
    }

    // The view as the style's own delegate paints it.
    static QImage renderedByTheStyle(QAbstractItemView* view, QImage::Format format)
    {
        // setItemDelegate() neither takes ownership nor deletes the former delegate, so the plain
        // one may live on the stack. The kept one has to go back before the function returns,
        // while the plain one still exists.
        QAbstractItemDelegate* kept = view->itemDelegate();
        QStyledItemDelegate plain;
        view->setItemDelegate(&plain);
        QImage image = rendered(view, format);
        view->setItemDelegate(kept);
        return image;
    }

    static QImage screenOf(QWidget* window)
    {
        // Pending paint events are delivered first, or the grab would show the state before the
        // last change. The conversion gives both sides of a comparison one format, since images of
        // different formats do not compare equal.
        QCoreApplication::processEvents();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Runs from fromColumn up to but not including toColumn, in either direction: with 400
    // columns, 0 to 400 visits 0 to 399, and 399 to 200 goes back down to 201. Equal columns do
    // nothing. The handler is called directly with chart coordinates, so no real pointer moves.
    static void sweep(Form1& form, int fromColumn, int toColumn)
    {
        const QSizeF client(form.Picture1->contentsRect().size());
        const int step = fromColumn < toColumn ? 1 : -1;
        for (int px = fromColumn; px != toColumn; px += step) {
            const QPointF chart = ChartUnits::deviceToChart(QPointF(px + 0.5, client.height() / 2), client);
            form.Picture1_MouseMove(
                Qt::NoButton, Qt::NoModifier, ChartUnits::toSingle(chart.x()), ChartUnits::toSingle(chart.y()));
            // Handling events after each column lets its repaint happen on its own. Without it Qt
            // would merge the updates of many columns into one larger repaint, and a row left
            // stale by a small one could go unnoticed.
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void rowsLookAsTheStylePaintsThem_data()
    {
        QTest::addColumn<int>("row"); // selected, -1 for none
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("none selected") << -1 << false << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("first row selected") << 0 << false << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("scrolled to a middle row") << 60 << false << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("last row, list focused") << 116 << true << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("focused, opaque surface") << 30 << true << QImage::Format_RGB32;
        QTest::newRow("none selected, opaque surface") << -1 << false << QImage::Format_RGB32;
    }
    void rowsLookAsTheStylePaintsThem()
    {
        QFETCH(int, row);
        QFETCH(bool, focused);
        QFETCH(QImage::Format, format);
        Plotted p;
        QVERIFY(p.show());
        QVERIFY(p.delegate());
        if (focused) {
            p.form->List1->setFocus();
            QVERIFY(p.form->List1->hasFocus());
        }
        p.form->selectList1Row(row);
        const QImage expected = renderedByTheStyle(p.form->List1, format);
        // Twice: the first paint makes the pictures, the second shows them.
        QCOMPARE(rendered(p.form->List1, format), expected);
        // Proves that a picture exists before the second comparison; without this, a delegate that
        // handed each paint to the style would pass as well.
        QVERIFY(p.delegate()->keptRows() > 0);
        QCOMPARE(rendered(p.form->List1, format), expected);
    }

    void screenAfterASweepIsAFreshPaint_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("list not focused") << false;
        QTest::newRow("list focused") << true;
    }
    void screenAfterASweepIsAFreshPaint()
    {
        QFETCH(bool, focused);
        Plotted p;
        QVERIFY(p.show());
        if (focused)
            p.form->List1->setFocus();
        const int columns = p.form->Picture1->contentsRect().width();
        // Over the whole chart and back a little: rows selected, left, and
        // scrolled into view one by one, each repaint only of what changed.
        sweep(*p.form, 0, columns);
        sweep(*p.form, columns - 1, columns / 2);
        QVERIFY(p.form->List1->verticalScrollBar()->value() > 0);
        // Grabbed before the delegate is swapped, as setting another delegate repaints the list
        // and would wipe out what the sweep left.
        const QImage swept = screenOf(p.form.get());
        QStyledItemDelegate plain;
        p.form->List1->setItemDelegate(&plain);
        p.form->repaint();
        QCOMPARE(swept, screenOf(p.form.get()));
        p.form->List1->setItemDelegate(p.delegate());
    }

    // Rows with three-digit exponents are shown whole, every digit, in the
    // list's width; the others as they are.
    void rowsWithLongExponentsAreWhole_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("kerma");
        // The last row gets both extreme values and the first only the kerma one, so row 0 keeps
        // the fixture's 2.53E-08 beside 1.00E-100. Empty texts mark a row expected to be shown
        // unchanged.
        QTest::newRow("both long") << TablePointCount - 1 << QStringLiteral("1.00E+100") << QStringLiteral("1.00E-100");
        QTest::newRow("kerma long") << 0 << QStringLiteral("2.53E-08") << QStringLiteral("1.00E-100");
        QTest::newRow("plain") << 1 << QString() << QString();
    }
    void rowsWithLongExponentsAreWhole()
    {
        QFETCH(int, row);
        QFETCH(QString, energy);
        QFETCH(QString, kerma);
        Fixture::Pairs pairs = Fixture::standardPairs();
        pairs.kerma.front() = 1.0e-100;
        pairs.energy.back() = 1.0e100;
        pairs.kerma.back() = 1.0e-100;
        Plotted p(pairs);
        QVERIFY(p.show());
        QListWidget* list = p.form->List1;
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        // Built by hand, as a view would pass it to the delegate. The rectangle's width is the
        // room the text has to fit, so it is taken from the item's real place in the list.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(item);
        option.font = list->font();
        const QModelIndex index = list->model()->index(row, 0);
        const QString shown = p.delegate()->shownText(option, index);
        if (energy.isEmpty()) {
            QCOMPARE(shown, item->text()); // as it is, blanks and all
            return;
        }
        QCOMPARE(shown.split(u' ', Qt::SkipEmptyParts), QStringList({ energy, kerma }));
        // Qt's styles keep this margin free on both sides of an item's text. With a metric of 2
        // the margin is 3, so a row 150 pixels wide leaves 150 - 6 = 144 for the text.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        QVERIFY(QFontMetrics(list->font()).horizontalAdvance(shown) <= option.rect.width() - 2 * margin);
    }

    // The form a row is shown in is remembered per text, room and font: after
    // other rooms and fonts the list's delegate answers as a fresh one does.
    void shownFormsFollowRoomAndFont()
    {
        Fixture::Pairs pairs = Fixture::standardPairs();
        pairs.energy.back() = 1.0e100;
        pairs.kerma.back() = 1.0e-100;
        Plotted p(pairs);
        QVERIFY(p.show());
        QListWidget* list = p.form->List1;
        const int row = TablePointCount - 1;
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        const QModelIndex index = list->model()->index(row, 0);
        QFont large = list->font();
        large.setPointSizeF(large.pointSizeF() * 1.5);
        // The first width and the first font come round again after others, nine combinations in a
        // row on one delegate. An answer remembered without regard to width or font could come
        // back for the wrong one.
        for (const int width : { list->visualItemRect(item).width(), 4000, list->visualItemRect(item).width() }) {
            for (const QFont& font : { list->font(), large, list->font() }) {
                QStyleOptionViewItem option;
                option.initFrom(list->viewport());
                option.rect = QRect(0, 0, width, list->visualItemRect(item).height());
                option.font = font;
                // initFrom() took the metrics of the viewport's own font, so they have to be
                // replaced together with the font; otherwise text in the large font would be
                // measured as if it were small.
                option.fontMetrics = QFontMetrics(font, list->viewport());
                DataRowDelegate fresh(list);
                QCOMPARE(p.delegate()->shownText(option, index), fresh.shownText(option, index));
            }
        }
    }

    void listScrollBarCoversItsArea()
    {
        // Nothing behind the bar is painted when it moves.
        Plotted p;
        QVERIFY(p.show());
        QVERIFY(p.form->List1->verticalScrollBar()->testAttribute(Qt::WA_OpaquePaintEvent));
    }

    // The bar painted from its pictures on the window is the bar the style
    // paints, at every position, and after moving back to one it had.
    void scrollBarPicturesAreTheStylesPaint()
    {
        Plotted p;
        QVERIFY(p.show());
        auto* bar = qobject_cast<ListScrollBar*>(p.form->List1->verticalScrollBar());
        QVERIFY(bar);
        const int top = bar->minimum(), bottom = bar->maximum();
        QVERIFY(bottom > top + 4);
        const QRect place(bar->mapTo(p.form.get(), QPoint()), bar->size());
        for (const int value :
            { top, top + 1, top + 2, (top + bottom) / 2, bottom - 1, bottom, (top + bottom) / 2, top + 1 }) {
            bar->setValue(value);
            const QImage shown = screenOf(p.form.get()).copy(place);
            // The same position is painted again by the style, with repaint() so that it happens
            // at once. Pictures are switched on again before the next value, or the later rounds
            // would compare the style with itself.
            bar->setPaintsFromPictures(false);
            bar->repaint();
            const QImage styled = screenOf(p.form.get()).copy(place);
            bar->setPaintsFromPictures(true);
            QCOMPARE(shown, styled);
        }
        QVERIFY(bar->keptPictures() > 0);
    }

    void newRowsAreNotShownFromOldPictures()
    {
        Plotted p;
        QVERIFY(p.show());
        p.form->selectList1Row(3);
        QVERIFY(!rendered(p.form->List1, QImage::Format_RGB32).isNull());
        QVERIFY(p.delegate()->keptRows() > 0);
        // Another table with other values in the same rows.
        QVERIFY(p.folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(
                QStringLiteral("Muscle"), QStringLiteral("1.05"), Fixture::standardPairs(3.0e-16, 2.0))));
        p.form->File1->setSelectedIndex(0);
        p.form->File1_Click();
        p.form->Command1_Click();
        // The same row is selected as before, so its text is what tells the new row from the old
        // picture; a picture found by row and state alone would show the old values.
        p.form->selectList1Row(3);
        QCOMPARE(
            rendered(p.form->List1, QImage::Format_RGB32), renderedByTheStyle(p.form->List1, QImage::Format_RGB32));
        // Reset clears the list, and the pictures go with its rows.
        p.form->Command3_Click();
        QCOMPARE(p.form->List1->count(), 0);
        QCOMPARE(p.delegate()->keptRows(), 0);
    }

    void aChangedPaletteIsPaintedAnew()
    {
        Plotted p;
        QVERIFY(p.show());
        p.form->selectList1Row(5);
        (void)rendered(p.form->List1, QImage::Format_RGB32);
        QPalette palette = p.form->List1->palette();
        palette.setColor(QPalette::Highlight, QColor(0x20, 0x80, 0x30));
        palette.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xD0));
        p.form->List1->setPalette(palette);
        QCOMPARE(
            rendered(p.form->List1, QImage::Format_RGB32), renderedByTheStyle(p.form->List1, QImage::Format_RGB32));
    }

    void looksAPictureCannotHoldAreLeftToTheStyle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("check box") << QStringLiteral("check");
        QTest::newRow("icon") << QStringLiteral("icon");
        QTest::newRow("row background") << QStringLiteral("background");
        QTest::newRow("patterned viewport") << QStringLiteral("pattern");
    }
    void looksAPictureCannotHoldAreLeftToTheStyle()
    {
        QFETCH(QString, kind);
        QListWidget list;
        list.resize(220, 120);
        auto* delegate = new DataRowDelegate(&list);
        list.setItemDelegate(delegate);
        auto* item = new QListWidgetItem(QStringLiteral("  2.53E-08   1.50E-15"), &list);
        if (kind == QLatin1String("check")) {
            item->setCheckState(Qt::Checked);
        } else if (kind == QLatin1String("icon")) {
            QPixmap square(12, 12);
            square.fill(Qt::darkBlue);
            item->setIcon(QIcon(square));
        } else if (kind == QLatin1String("background")) {
            // A pattern is laid out from the painter's brush origin and not from the row, so a
            // picture made at one place could show it shifted at another.
            item->setBackground(QBrush(Qt::yellow, Qt::Dense4Pattern));
        } else {
            QPalette palette = list.palette();
            palette.setBrush(QPalette::Base, QBrush(Qt::cyan, Qt::DiagCrossPattern));
            list.setPalette(palette);
        }
        list.setCurrentRow(0);
        QCOMPARE(rendered(&list, QImage::Format_RGB32), renderedByTheStyle(&list, QImage::Format_RGB32));
        QCOMPARE(delegate->keptRows(), 0);
    }

    void picturesStayWithinTheirBudget()
    {
        // Rows so large that a few dozen of their looks pass the budget.
        QListWidget list;
        list.resize(1600, 900);
        auto* delegate = new DataRowDelegate(&list);
        list.setItemDelegate(delegate);
        for (int i = 0; i < 40; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("row %1").arg(i), &list);
            item->setSizeHint(QSize(1500, 60));
        }
        // Bytes of one row's picture at 4 bytes a pixel: a viewport 1580 wide gives 1580 × 60 × 4
        // = 379,200. The first factor is widened so that the product is computed in qsizetype.
        const qsizetype rowBytes = qsizetype(list.viewport()->width()) * 60 * 4;
        for (int top = 0; top < 40; top += 5) {
            list.scrollToItem(list.item(top), QAbstractItemView::PositionAtTop);
            list.setCurrentRow(top);
            QCOMPARE(rendered(&list, QImage::Format_RGB32), renderedByTheStyle(&list, QImage::Format_RGB32));
            QVERIFY(delegate->keptBytes() <= DataRowDelegate::MaxBytes);
            // The lower bound keeps a delegate from meeting the budget by dropping everything:
            // after each paint at least one whole row is still held.
            QVERIFY(delegate->keptBytes() >= rowBytes);
        }
    }
};

FLUVANE_TEST_MAIN(TestDataRowDelegate)
#include "tst_datarowdelegate.moc"
