// Reaching the windows as a user does besides plain clicks: option buttons
// over their whole rectangle, windows centred, Escape and the context-menu
// keys, focus frames from the start, and what a screen reader is told (the
// accessible tree of the main window, the chart's description with the
// crosshair's point, units and formulas read as one text).
#include "accessibletext.h"
#include "classificationwindow.h"
#include "compositiondialog.h"
#include "explanationwindow.h"
#include "mainwindow.h"
#include "mainwindowaccess.h"
#include "patternnumber.h"
#include "startwindow.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

struct Plotted {
    Fixture::DataFolders folders;
    ViewState state;
    std::unique_ptr<Form1> form;
    Plotted()
    {
        folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Skeletal muscle"), QStringLiteral("1.05"), Fixture::standardPairs()));
        form = std::make_unique<Form1>(state);
        form->show();
        QTest::mouseClick(
            form->File1->viewport(), Qt::LeftButton, {}, form->File1->visualItemRect(form->File1->item(0)).center());
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    }
    void clickRow(int row)
    {
        form->List1->scrollToItem(form->List1->item(row));
        QTest::mouseClick(
            form->List1->viewport(), Qt::LeftButton, {}, form->List1->visualItemRect(form->List1->item(row)).center());
    }
};

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Client:
        return QStringLiteral("client");
    case QAccessible::Window:
        return QStringLiteral("window");
    case QAccessible::StaticText:
        return QStringLiteral("text");
    case QAccessible::List:
        return QStringLiteral("list");
    case QAccessible::ListItem:
        return QStringLiteral("list item");
    case QAccessible::PushButton:
        return QStringLiteral("button");
    case QAccessible::RadioButton:
        return QStringLiteral("option");
    case QAccessible::Grouping:
        return QStringLiteral("group");
    case QAccessible::Graphic:
        return QStringLiteral("graphic");
    case QAccessible::ScrollBar:
        return QStringLiteral("scroll bar");
    case QAccessible::Chart:
        return QStringLiteral("chart");
    default:
        return QStringLiteral("role %1").arg(int(role), 0, 16);
    }
}

// One line per interface: role, name, description; list items left out.
void dump(QAccessibleInterface* iface, int depth, QStringList& lines)
{
    if (!iface || iface->role() == QAccessible::ListItem)
        return;
    const QString invisible = iface->state().invisible ? QStringLiteral(" (part of a neighbour, not read)") : QString();
    QString line = QString(qsizetype(depth) * 2, u' ') + roleName(iface->role()) + QStringLiteral(" \"")
        + iface->text(QAccessible::Name) + u'"' + invisible;
    if (!iface->text(QAccessible::Description).isEmpty())
        line += QStringLiteral(" - ") + iface->text(QAccessible::Description);
    if (auto* w = qobject_cast<QWidget*>(iface->object()))
        line += QStringLiteral("  [%1]").arg(w->objectName());
    lines.append(line);
    for (int i = 0; i < iface->childCount(); ++i)
        dump(iface->child(i), depth + 1, lines);
}

QString nameOf(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

bool readAlone(QWidget* w) { return !QAccessible::queryAccessibleInterface(w)->state().invisible; }

}

class TestAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A click anywhere in an option's rectangle selects it.
    void optionsTakeTheirWholeRectangle_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<qint16>("colorIndex");
        QTest::addColumn<QString>("where");
        const struct {
            const char* name;
            qint16 index;
        } options[] = { { "Option1", 12 }, { "Option2", 9 }, { "Option3", 2 }, { "Option4", 0 } };
        for (const auto& o : options)
            for (const char* where : { "right end", "top right corner", "bottom left corner", "55 px in" })
                QTest::addRow("%s %s", o.name, where)
                    << QString::fromLatin1(o.name) << o.index << QString::fromLatin1(where);
    }
    void optionsTakeTheirWholeRectangle()
    {
        QFETCH(QString, option);
        QFETCH(qint16, colorIndex);
        QFETCH(QString, where);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        form.show();
        auto* target = form.findChild<QRadioButton*>(option);
        // Start from another colour, so that the click must change it.
        QRadioButton* other = target == form.Option1 ? form.Option4 : form.Option1;
        QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
        QVERIFY(other->isChecked());
        const QRect r = target->rect();
        const QPoint at = where == QLatin1String("right end") ? QPoint(r.right() - 1, r.center().y())
            : where == QLatin1String("top right corner")      ? QPoint(r.right(), r.top())
            : where == QLatin1String("bottom left corner")    ? QPoint(r.left(), r.bottom())
                                                              : QPoint(std::min(55, r.right()), r.center().y());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QVERIFY(target->isChecked());
        QCOMPARE(state.ColorIndex, colorIndex);
    }

    // Centred by the framed window; without a window manager the frame is the
    // client area, so the client area is centred.
    void windowsOpenCentred_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("start window") << QStringLiteral("Form2");
        QTest::newRow("main window") << QStringLiteral("Form1");
    }
    void windowsOpenCentred()
    {
        QFETCH(QString, window);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> form;
        if (window == QLatin1String("Form1"))
            form = std::make_unique<Form1>(state);
        else
            form = std::make_unique<Form2>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        const QRect area = form->screen()->availableGeometry();
        QPoint offset = form->frameGeometry().center() - area.center();
        // The headless screen is smaller than the main window: a window wider
        // than the screen is kept on it and can be centred only up and down.
        if (form->frameGeometry().width() > area.width())
            offset.setX(0);
        if (form->frameGeometry().height() > area.height())
            offset.setY(0);
        QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
            qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Escape hides an information window as "閉じる" does.
    void escapeHidesAnInformationWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("explanation") << QStringLiteral("Form3");
        QTest::newRow("classification") << QStringLiteral("Form4");
    }
    void escapeHidesAnInformationWindow()
    {
        QFETCH(QString, window);
        std::unique_ptr<InformationWindow> form;
        if (window == QLatin1String("Form3"))
            form = std::make_unique<Form3>();
        else
            form = std::make_unique<Form4>();
        form->present();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* close = form->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        form->present();
        QVERIFY(form->isVisible());
    }

    // Top-level windows are frames to a screen reader (not fillers), the
    // composition dialog a dialog.
    void windowRoles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        for (const char* name : { "Form1", "Form2", "Form3", "Form4" })
            QTest::newRow(name) << QString::fromLatin1(name) << int(QAccessible::Window);
        QTest::newRow("composition") << QStringLiteral("composition") << int(QAccessible::Dialog);
        QTest::newRow("message box") << QStringLiteral("message box") << int(QAccessible::Dialog);
    }
    void windowRoles()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> shown;
        if (window == QLatin1String("message box")) {
            // The main window's warning (OK with no file), read while it is open.
            Form1 form(state);
            int shownRole = -1;
            QString description;
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box)
                    return;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                shownRole = int(iface->role());
                description = iface->text(QAccessible::Description);
                box->close();
            });
            form.Command1->click();
            QCOMPARE(shownRole, role);
            QVERIFY2(description.contains(QStringLiteral("ファイルを選択して下さい")), qPrintable(description));
            return;
        }
        if (window == QLatin1String("Form1"))
            shown = std::make_unique<Form1>(state);
        else if (window == QLatin1String("Form2"))
            shown = std::make_unique<Form2>();
        else if (window == QLatin1String("Form3"))
            shown = std::make_unique<Form3>();
        else if (window == QLatin1String("Form4"))
            shown = std::make_unique<Form4>();
        else
            shown = std::make_unique<CompositionDialog>(folders.path(QStringLiteral("Data-A")));
        QCOMPARE(int(QAccessible::queryAccessibleInterface(shown.get())->role()), role);
    }

    // Shift+F10 and the Menu key open the chart's and the data list's menus.
    void contextMenuKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* control : { "Picture1", "List1" }) {
            QTest::addRow("%s Shift+F10", control)
                << QString::fromLatin1(control) << int(Qt::Key_F10) << int(Qt::ShiftModifier);
            QTest::addRow("%s Menu", control) << QString::fromLatin1(control) << int(Qt::Key_Menu) << 0;
        }
    }
    void contextMenuKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Plotted p;
        p.clickRow(5);
        auto* target = p.form->findChild<QWidget*>(control);
        target->setFocus();
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(!menu->actions().isEmpty());
        menu->close();
        // The key opens a menu and nothing else: the row and crosshair stay.
        QCOMPARE(p.form->List1->selectedIndex(), 5);
    }

    // The focused control is framed from the start.
    void focusFrameFromTheStart()
    {
        Form2 start;
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start));
        QVERIFY(start.Command1->hasFocus());
        const QImage image = start.Command1->grab().toImage();
        int dots = 0;
        for (int x = 3; x < image.width() - 4; ++x)
            dots += qGray(image.pixel(x, 3)) < 64 ? 1 : 0;
        QVERIFY2(dots >= (image.width() - 8) / 4, qPrintable(QString::number(dots)));
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
    }

    // Names a screen-reader user understands, and the tree they make.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readAlone");
        auto row = [](const char* control, const char* name, bool alone) {
            QTest::addRow("%s", control) << QString::fromLatin1(control) << QString::fromUtf8(name) << alone;
        };
        row("File1", "組織", true);
        row("File2", "組織等価材", true);
        row("List1", "データ: エネルギーとカーマファクター", true);
        row("Picture1", "グラフ", true);
        row("Picture2", "Fluvane のバッジ", true);
        row("Frame1", "描画色", true);
        row("Label4", "g/cm³", true);
        row("Label5", "", false);
        row("Label13", "Gy m²", true);
        row("Label14", "", false);
        row("Label3", "Density", true);
        row("Command1", "OK", true);
        row("Option3", "濃緑", true);
    }
    void accessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(bool, readAlone);
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* w = form.findChild<QWidget*>(control);
        QVERIFY(w);
        QCOMPARE(nameOf(w), name);
        QCOMPARE(::readAlone(w), readAlone);
    }

    void mainWindowTree()
    {
        Plotted p;
        p.clickRow(66);
        QCoreApplication::processEvents();
        QStringList lines;
        dump(QAccessible::queryAccessibleInterface(p.form.get()), 0, lines);
        // The tree as a screen reader meets it, for the record.
        for (const QString& line : lines)
            qInfo("%s", qPrintable(line));
        for (QWidget* w : p.form->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (!iface || iface->state().invisible || !w->isVisibleTo(p.form.get())
                || w->parentWidget() != p.form.get())
                continue;
            // Every control on the window has a name, except the empty captions.
            auto* label = qobject_cast<QLabel*>(w);
            if (label && label->text().isEmpty())
                continue;
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
    }

    // The chart says what it shows, its curves in their colours, and the
    // crosshair's point while the crosshair is shown.
    void chartDescription()
    {
        Plotted p;
        QCoreApplication::processEvents();
        const QString contents = AccessibleText::chartContents();
        QCOMPARE(p.form->Picture1->accessibleDescription(), contents + QStringLiteral("; 曲線: Muscle (赤色)"));
        p.clickRow(66);
        QCoreApplication::processEvents();
        const QString point = FormatNumber(*p.state.EnergyTable[67], NumberPatterns::Energy).trimmed()
            + QStringLiteral(" MeV, ") + FormatNumber(*p.state.KermaTable[67], NumberPatterns::Kerma).trimmed()
            + QStringLiteral(" Gy m²");
        QCOMPARE(QAccessible::queryAccessibleInterface(p.form->Picture1)->text(QAccessible::Description),
            contents + QStringLiteral("; 曲線: Muscle (赤色); ") + point);
        QCOMPARE(AccessibleText::crosshairPart(p.state, 67), point);
        // The pointer moves it; leaving the range hides it, and the point goes.
        p.form->Picture1_MouseMove(Qt::NoButton, Qt::NoModifier, 30.0f, 5.0f);
        QCoreApplication::processEvents();
        QCOMPARE(p.form->Picture1->accessibleDescription(), contents + QStringLiteral("; 曲線: Muscle (赤色)"));
        // Legend entries say their colour.
        QCOMPARE(p.form->Label16->accessibleDescription(), QStringLiteral("凡例、赤の曲線"));
        QCOMPARE(p.form->Label17->accessibleDescription(), QStringLiteral("凡例、空"));
        QCOMPARE(QAccessible::queryAccessibleInterface(p.form->Picture1)->role(), QAccessible::Chart);
        QTest::mouseClick(p.form->Option2, Qt::LeftButton);
        QTest::mouseClick(p.form->Command1, Qt::LeftButton);
        QCOMPARE(p.form->Label17->accessibleDescription(), QStringLiteral("凡例、青の曲線"));
        QCoreApplication::processEvents();
        QCOMPARE(
            chartAccessibleDescription(*p.form), contents + QStringLiteral("; 曲線: Muscle (赤色), Muscle (青色)"));
    }

    // The start window's formula and the explanation window's heading read as
    // one text each, in order.
    void textsMadeOfSeveralLabels()
    {
        Form2 start;
        start.show();
        QCOMPARE(nameOf(start.Label6), QStringLiteral("[E(\u03BCtr/\u03C1)]"));
        for (QWidget* part : { static_cast<QWidget*>(start.Label2), static_cast<QWidget*>(start.Label3),
                 static_cast<QWidget*>(start.Label4) })
            QVERIFY(!readAlone(part));
        Form3 explanation;
        explanation.present();
        QCOMPARE(nameOf(explanation.Label2), QStringLiteral("中性子カーマファクター Fluvane とは"));
        QVERIFY(!readAlone(explanation.Label1));
    }
};

// The real windows throughout: the offscreen platform notes what it cannot
// do for their tool windows, menus and message boxes.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestAccess)
#include "tst_access.moc"
