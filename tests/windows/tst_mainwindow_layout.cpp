/*
 * Checks a freshly constructed Form1 against fixed expectations. Each test sets up its own
 * Fixture::DataFolders first, then a ViewState, then the form on that state, because the
 * constructor already fills the file lists and resets the state. The geometry test runs once per
 * row of a data table, finds the control by its object name and turns its pixels back into twips.
 * Only tabOrder() shows the window, as keyboard focus needs an active one; the other tests read
 * the members straight after construction.
 */
#include "mainwindow.h"
#include "platformnotes.h"
#include "screenunits.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QtTest>

// The main window as it opens: its controls with their texts, places and sizes
// in twips, the window's frame, and the state the load step leaves.
class TestForm1Layout : public QObject {
    Q_OBJECT

private:
    // QWidget::geometry() is relative to the parent widget, so a control inside a group box is
    // measured from that box, not from the window. Each of the four numbers is converted
    // separately and carries its own pixel rounding.
    static QRect inTwips(const QWidget* w)
    {
        const QRect r = w->geometry();
        return QRect(ScreenUnits::pixelsToTwips(r.x()), ScreenUnits::pixelsToTwips(r.y()),
            ScreenUnits::pixelsToTwips(r.width()), ScreenUnits::pixelsToTwips(r.height()));
    }
    // A widget of none of these three kinds gives an empty string. A row that expects a text for
    // such a control therefore fails instead of passing unnoticed.
    static QString textOf(const QWidget* w)
    {
        if (auto* label = qobject_cast<const QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            return button->text();
        if (auto* box = qobject_cast<const QGroupBox*>(w))
            return box->title();
        return QString();
    }

private Q_SLOTS:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        // The name serves twice: as the row's tag in the test log and as the object name that
        // controls() looks up. The text goes through fromUtf8 because many captions are Japanese.
        auto row = [](const char* name, const char* text, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << QRect(l, t, w, h);
        };
        row("Label6", "データファイルを選択して下さい", 480, 75, 4290, 420);
        row("Label1", "Tissues", 960, 480, 930, 345);
        row("Label2", "Substitutes", 3360, 480, 1380, 345);
        // An empty text means that the text is not compared, not that it must be empty.
        row("File1", "", 240, 840, 2415, 8370);
        row("File2", "", 2880, 840, 2535, 8370);
        row("Label9", "Energy", 6120, 600, 870, 345);
        row("Label10", "MeV", 6240, 1080, 630, 345);
        row("Label11", "Neutron", 7560, 450, 1035, 345);
        row("Label12", "Kerma factor", 7320, 720, 1650, 345);
        row("Label13", "Gy  m", 7750, 1080, 750, 345);
        row("Label14", "2", 8520, 1080, 105, 255);
        row("List1", "", 5760, 1440, 3255, 8325);
        row("Picture1", "", 9240, 600, 9135, 9135);
        row("Label20", "このデータ", 240, 9650, 1200, 360);
        // loadStep() checks that Label7 and Label8 start out empty; here only their boxes count.
        row("Label7", "", 1560, 9360, 3855, 495);
        row("Label3", "Density", 1560, 9840, 1335, 495);
        row("Label8", "", 2880, 9840, 1455, 495);
        row("Label4", "   g/cm", 4320, 9840, 1095, 495);
        row("Label5", "3", 5160, 9840, 105, 255);
        row("Frame1", "描 画 色", 9360, 9840, 4815, 1215);
        row("Option1", "赤", 240, 480, 855, 375);
        row("Option2", "青", 1320, 480, 975, 375);
        row("Option3", "濃緑", 2400, 360, 1095, 615);
        row("Option4", "黒", 3600, 480, 975, 375);
        row("Command2", "終了", 240, 10440, 975, 615);
        row("Command1", "OK", 2040, 10440, 2775, 615);
        row("Command5", "Fluvane とは", 5400, 10440, 3735, 615);
        row("Picture2", "", 8160, 9840, 495, 495);
        row("Command4", "再描画", 14400, 9840, 2055, 615);
        row("Command3", "リセット", 16680, 9840, 1695, 615);
        row("Command6", "中性子のエネルギー分類", 14400, 10560, 3975, 495);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        // findChild() searches the whole tree below the form, so controls nested in a frame are
        // found too. The check after it ends the row before a null pointer could be used.
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        if (!text.isEmpty())
            QCOMPARE(textOf(control), text);
        // A pixel is 15 twips at 96 dpi: allow the rounding of one pixel.
        QRect got = inTwips(control);
        // Example at 15 twips a pixel: the left edge of Label13, 7750, falls between two pixels.
        // 516 pixels give 7740 and 517 give 7755, both within 15 of the expected number.
        const int tolerance = ScreenUnits::pixelsToTwips(1);
        // A label that sizes to its text has the size of its text in the font
        // at hand; its place is fixed.
        auto* label = qobject_cast<CaptionLabel*>(control);
        // For such a label the width is compared with the text's advance in the current font. The
        // expected size is then put in place of the measured one, so the comparison below judges
        // only its position.
        if (label && label->sizesToText()) {
            QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(text));
            got.setSize(twips.size());
        }
        QVERIFY2(std::abs(got.x() - twips.x()) <= tolerance && std::abs(got.y() - twips.y()) <= tolerance
                && std::abs(got.width() - twips.width()) <= tolerance
                && std::abs(got.height() - twips.height()) <= tolerance,
            qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                           .arg(name)
                           .arg(got.x())
                           .arg(got.y())
                           .arg(got.width())
                           .arg(got.height())));
    }

    void windowFrameAndLooks()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        QCOMPARE(form.windowTitle(), QStringLiteral(" Fluvane"));
        // At 15 twips a pixel this is 1240 by 750 pixels. Equal minimum and maximum sizes, checked
        // next, keep the user from resizing the window.
        QCOMPARE(form.size(), ScreenUnits::twipsSize(18600, 11250));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // The type has to be masked out and compared whole: Qt::Tool shares bits with Qt::Window
        // and Qt::Dialog, so a plain bit test would also pass for those.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry
        // The requested face where the machine has it, else its substitute.
        const QString meiryo = QStringLiteral("メイリオ");
        QVERIFY2(form.font().family() == meiryo
                || QFont::substitutes(meiryo).contains(form.font().family(), Qt::CaseInsensitive),
            qPrintable(form.font().family()));
        QCOMPARE(form.Command2->toolTip(), QStringLiteral("   ---  bye  ---   "));
        // 3 blanks, 3 dashes, 2 blanks, 3 letters, 2 blanks, 3 dashes and 3 blanks make 19. The
        // count still fails if blanks are lost from both the tooltip and the literal above.
        QCOMPARE(form.Command2->toolTip().size(), 19);
        // The number holds red, green and blue from the high byte down, so this is blue.
        QCOMPARE(form.Label6->textColor(), 0x0000FFu);
        QCOMPARE(form.Command1->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(form.Command6->palette().color(QPalette::Button), QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(form.Label3->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
        // A child widget paints its palette's Window colour only with autoFillBackground on; the
        // colour check above would mean nothing on screen without this one.
        QVERIFY(form.Label3->autoFillBackground());
        QVERIFY(!form.Label1->autoFillBackground());
        QCOMPARE(form.Picture1->cursor().shape(), Qt::CrossCursor);
        // The raised 3 lies on top of the box of "   g/cm".
        QVERIFY(form.children().indexOf(form.Label5) > form.children().indexOf(form.Label4));
    }

    void loadStep()
    {
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"), "x"));
        QVERIFY(folders.add(QStringLiteral("Data-A/Upper.CSV"), "x"));
        QVERIFY(folders.add(QStringLiteral("Data-A/notes.txt"), "x"));
        // A folder whose name matches the file pattern: it must not turn up in File1 below.
        QVERIFY(QDir(folders.path(QStringLiteral("Data-A"))).mkdir(QStringLiteral("folder.csv")));
        ViewState state;
        // A value other than the expected 12, so that the check below proves the constructor sets
        // the index itself.
        state.ColorIndex = 5;
        Form1 form(state);
        QCOMPARE(state.ColorIndex, qint16(12));
        QCOMPARE(state.PlotCount, 0);
        QCOMPARE(state.PointerXMin, 0.9282);
        QCOMPARE(state.PointerXMax, 21.788);
        for (int i = 0; i < TableSlotCount; ++i) {
            QVERIFY(!state.EnergyTable[size_t(i)]);
            QVERIFY(!state.KermaTable[size_t(i)]);
        }
        QVERIFY(form.Option1->isChecked());
        // Stays disabled until a table has been plotted; the plot tests check the other side.
        QVERIFY(!form.Command4->isEnabled());
        QVERIFY(!form.Line1().isVisible());
        QVERIFY(!form.Line2().isVisible());
        QVERIFY(form.SelectedPath.isEmpty());
        // Label15 to Label19 have no row in controls_data(), so their empty start is checked here.
        for (CaptionLabel* label :
            { form.Label7, form.Label8, form.Label15, form.Label16, form.Label17, form.Label18, form.Label19 })
            QVERIFY(label->text().isEmpty());
        QCOMPARE(form.List1->count(), 0);
        // Files matching the pattern in any letter case, sorted; no folders, no other files.
        QCOMPARE(form.File1->count(), 2);
        QCOMPARE(form.File1->item(0)->text(), QStringLiteral("Muscle.csv"));
        QCOMPARE(form.File1->item(1)->text(), QStringLiteral("Upper.CSV"));
        // Data-B exists but got no files: the list is empty while directoryFound() is true, unlike
        // in the next test.
        QCOMPARE(form.File2->count(), 0);
        QVERIFY(form.File2->directoryFound());
    }

    // An empty list alone looks the same for an empty and a missing folder; directoryFound() tells
    // them apart. The folder has to go before the form is constructed, and File1 must not be
    // affected.
    void missingFolderLeavesAnEmptyList()
    {
        Fixture::DataFolders folders;
        QVERIFY(QDir(folders.path(QStringLiteral("Data-B"))).removeRecursively());
        ViewState state;
        Form1 form(state);
        QCOMPARE(form.File2->count(), 0);
        QVERIFY(!form.File2->directoryFound());
        QVERIFY(form.File1->directoryFound());
    }

    void tabOrder()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        PlatformNotes::expectRaise(); // the main window is a tool window
        form.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // test must wait here.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.File1);
        // The order after File1, which has the focus at the start; File1 again at the end proves
        // that the chain closes. Option1 is the only radio button listed, since Tab stops just at
        // the checked button of an exclusive group.
        const QList<QWidget*> expected = { form.File2, form.Command1, form.Command2, form.List1, form.Picture1,
            form.Command3, form.Option1, form.Command5, form.Command6, form.File1 };
        for (QWidget* next : expected) {
            // The key goes to whichever widget has the focus now, so each step continues from
            // where the last one landed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The badge is a picture: no Tab stop, nor a click's focus.
        QCOMPARE(form.Picture2->focusPolicy(), Qt::NoFocus);
    }
};

FLUVANE_TEST_MAIN(TestForm1Layout)
#include "tst_mainwindow_layout.moc"
