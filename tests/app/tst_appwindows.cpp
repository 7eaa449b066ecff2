// The start window and the two information windows: their texts to the code
// point, the formula's stacking, frames and places, focus, and that each
// information window exists once and comes back where the user left it.
#include "appwindows.h"
#include "classificationwindow.h"
#include "explanationwindow.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "screenunits.h"
#include "startwindow.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

// Builds a single window on its own, without AppWindows and without showing it; the caller owns
// it. Each name other than Form2 and Form3 ends in Form4, so a further window needs its own branch
// here before a data row can name it.
std::unique_ptr<QWidget> makeWindow(const QString& name)
{
    if (name == QLatin1String("Form2"))
        return std::make_unique<Form2>();
    if (name == QLatin1String("Form3"))
        return std::make_unique<Form3>();
    return std::make_unique<Form4>();
}

// topLevelWidgets() lists hidden windows too, so a second instance is counted even if it was never
// shown. inherits() also matches subclasses of the named class.
int countOf(const char* className)
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->inherits(className) ? 1 : 0;
    return count;
}

// The result is an offset, not a screen position: callers add the top left corner of the primary
// screen, which need not be 0, 0.
QPoint twipsPoint(int left, int top)
{
    return QPoint(ScreenUnits::twipsToPixels(left), ScreenUnits::twipsToPixels(top));
}

// The information window of a row, shown by pressing its button on the window
// that offers it; the classification window is offered by the main window only.
// The window is raised; a hidden one, a tool window, is raised as it is shown too.
InformationWindow* pressOpener(AppWindows& windows, const QString& which)
{
    const bool explanation = which == QLatin1String("explanation");
    // Read before the click, because the click may create or show the window. The cast makes
    // QWidget* the type of the whole conditional.
    const QWidget* before
        = explanation ? static_cast<QWidget*>(windows.explanationWindow()) : windows.classificationWindow();
    // The expectation has to be set before the press that causes the raise. A window already on
    // screen counts for one; one not yet created (null) or hidden counts for two, the second for
    // being shown.
    PlatformNotes::expectRaise(before && before->isVisible() ? 1 : 2);
    if (explanation) {
        // Once the main window exists its button is pressed, even if the start window is still
        // there; before that only the start window can offer the explanation.
        QPushButton* opener = windows.mainWindow() ? windows.mainWindow()->Command5 : windows.startWindow()->Command5;
        opener->click();
        return windows.explanationWindow();
    }
    // A test that asks for the classification window must have opened the main window first, since
    // the pointer is used here unchecked.
    windows.mainWindow()->Command6->click();
    return windows.classificationWindow();
}

// The main window opened, as OK does; it is a tool window, raised as it is shown.
void openMainWindow(AppWindows& windows)
{
    PlatformNotes::expectRaise();
    windows.openMainWindow();
}

// Finds the button by object name, at any depth below the window; null if there is none.
QPushButton* closeButton(QWidget* window) { return window->findChild<QPushButton*>(QStringLiteral("Command1")); }

// Counts pixels with a grey value below 96 of 255, so solid glyph strokes count and pale smoothed
// edges do not. Both loops include the last row and column, because QRect's right() and bottom()
// lie inside the rectangle. The rectangle must lie within the image.
int darkPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    }
    return count;
}

}

// QtTest runs initTestCase first and pairs each test with the _data slot of the same name, running
// the test once per row. Every row builds its own windows, so nothing a row moves or hides carries
// over to the next.
class TestAppWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void texts_data();
    void texts();
    void wrappedTextsFitTheirLabels_data();
    void wrappedTextsFitTheirLabels();
    void formulaSubscriptShowsOverBackground();
    void frames_data();
    void frames();
    void focusAtOpen_data();
    void focusAtOpen();
    void startWindowTabOrder();
    void oneInformationWindowForAllPresses_data();
    void oneInformationWindowForAllPresses();
    void hiddenWindowComesBackWhereLeft_data();
    void hiddenWindowComesBackWhereLeft();
};

void TestAppWindows::initTestCase()
{
    // A fixed style keeps control drawing and metrics independent of the desktop the tests run on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Some rows close or hide windows; by default, closing the last visible one would ask the
    // application to quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    // Relative paths resolve against the source tree from here on, wherever the test was started.
    // A failure here makes QtTest skip the tests.
    QVERIFY(QDir::setCurrent(QStringLiteral(FLUVANE_SOURCE_DIR)));
}

void TestAppWindows::texts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window's title
    QTest::addColumn<QString>("expected");

    const QString form2 = QStringLiteral("Form2");
    const QString form3 = QStringLiteral("Form3");
    const QString form4 = QStringLiteral("Form4");
    // The u"" literals are UTF-16 already, so the expected texts do not pass through a narrow
    // character encoding on their way into QString.
    const auto text = [](const char16_t* utf16) { return QString::fromUtf16(utf16); };

    // The leading space belongs to the expected title; the explanation window's title below has
    // none.
    QTest::newRow("start window title") << form2 << QString() << text(u" Fluvane");
    QTest::newRow("start Label1 name") << form2 << QStringLiteral("Label1") << text(u"Fluvane");
    QTest::newRow("start Label9 term") << form2 << QStringLiteral("Label9") << text(u"中性子カーマファクター");
    // Built from a count because the number of spaces is hard to see in a literal: 1 + 17 + 1
    // gives 19 characters.
    QTest::newRow("start Label6 brackets, 17 spaces")
        << form2 << QStringLiteral("Label6") << QLatin1Char('[') + QString(17, QLatin1Char(' ')) + QLatin1Char(']');
    QTest::newRow("start Label2 E") << form2 << QStringLiteral("Label2") << text(u"E");
    // The escapes pin the Greek letters. U+03BC looks the same as the micro sign U+00B5, which
    // must not pass.
    QTest::newRow("start Label3 mu, rho") << form2 << QStringLiteral("Label3") << text(u"(\u03BC /\u03C1)");
    QTest::newRow("start Label4 tr") << form2 << QStringLiteral("Label4") << text(u"tr");
    QTest::newRow("start Label10 source heading") << form2 << QStringLiteral("Label10") << text(u"データ出典");
    QTest::newRow("start Label8 report") << form2 << QStringLiteral("Label8") << text(u"ICRU REPORT 44");
    QTest::newRow("start Label7 title, two spaces before year")
        << form2 << QStringLiteral("Label7")
        << text(u"Tissue Substitutes in Radiation Dosimetry and Measurement.  (1989)");
    QTest::newRow("start Command1 OK") << form2 << QStringLiteral("Command1") << text(u"OK");
    QTest::newRow("start Command2 Exit") << form2 << QStringLiteral("Command2") << text(u"Exit");
    QTest::newRow("start Command5 explanation") << form2 << QStringLiteral("Command5") << text(u"Fluvane とは");

    QTest::newRow("explanation title") << form3 << QString() << text(u"Fluvane");
    // 11 characters, 11 ideographic spaces (U+3000) and 2 more characters make 24. Ordinary spaces
    // in the same number would match in length but fail the character comparison.
    QTest::newRow("explanation Label2 heading, 11 ideographic spaces")
        << form3 << QStringLiteral("Label2")
        << text(u"中性子カーマファクター") + QString(11, QChar(0x3000)) + text(u"とは");
    QTest::newRow("explanation Label1 name") << form3 << QStringLiteral("Label1") << text(u"Fluvane");
    QTest::newRow("explanation Label6 corner brackets")
        << form3 << QStringLiteral("Label6") << text(u"\u300C放射線利用技術データベース\u300Dより引用");
    QTest::newRow("explanation Command1 close") << form3 << QStringLiteral("Command1") << text(u"閉じる");

    QTest::newRow("classification title") << form4 << QString() << text(u"Neutron energy classification");
    QTest::newRow("classification Label1 heading")
        << form4 << QStringLiteral("Label1") << text(u"中性子のエネルギーによる分類");
    // Colon, tilde and brackets are full-width forms, written as escapes because their ASCII or
    // wave-dash look-alikes are easily typed instead.
    QTest::newRow("classification Label2 thermal")
        << form4 << QStringLiteral("Label2")
        << text(u"熱中性子\uFF1A約 0.004 \uFF5E 0.1 eV\uFF08平均 約 0.025 eV\uFF09");
    QTest::newRow("classification Label3 epithermal")
        << form4 << QStringLiteral("Label3") << text(u"熱外中性子\uFF1A約 0.5 \uFF5E100 eV");
    QTest::newRow("classification Label4 slow, digits 003")
        << form4 << QStringLiteral("Label4") << text(u"低速中性子\uFF1A003 \uFF5E100 eV");
    QTest::newRow("classification Label5 intermediate")
        << form4 << QStringLiteral("Label5") << text(u"中速中性子\uFF1A0.1 \uFF5E500 keV");
    QTest::newRow("classification Label6 fast")
        << form4 << QStringLiteral("Label6") << text(u"高速中性子\uFF1A500 keV 以上");
    QTest::newRow("classification Label7 source")
        << form4 << QStringLiteral("Label7") << text(u"\u300C原子力百科事典 ATOMICA\u300Dより");
    QTest::newRow("classification Command1 close") << form4 << QStringLiteral("Command1") << text(u"閉じる");
}

void TestAppWindows::texts()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    const auto widget = makeWindow(window);

    QString actual;
    if (control.isEmpty()) {
        actual = widget->windowTitle();
    } else {
        QWidget* child = widget->findChild<QWidget*>(control);
        QVERIFY2(child, qPrintable(control));
        // Reading the property through the meta-object serves labels and buttons alike. A control
        // without a text property yields an empty string, which then fails on length.
        actual = child->property("text").toString();
    }
    // Code point by code point, so that a look-alike shows where it is.
    QCOMPARE(actual.size(), expected.size());
    // The length check above keeps both at(i) calls in range. QChar is a UTF-16 unit, which equals
    // a code point for the characters expected here. A micro sign in place of mu in Label3 would
    // be reported as "at 1: U+00b5, expected U+03bc".
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(actual.at(i) == expected.at(i),
            qPrintable(QStringLiteral("at %1: U+%2, expected U+%3")
                           .arg(i)
                           .arg(actual.at(i).unicode(), 4, 16, QLatin1Char('0'))
                           .arg(expected.at(i).unicode(), 4, 16, QLatin1Char('0'))));
}

void TestAppWindows::wrappedTextsFitTheirLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("minLines");
    QTest::addColumn<int>("maxLines");
    // An average over the whole text, not a minimum for each line, so a short last line is
    // allowed.
    QTest::addColumn<int>("minCharsPerLine");

    // With a minimum of 1 the average says next to nothing for this row; the exact count of two
    // lines is what it tests.
    QTest::newRow("start Label7 source title on two lines")
        << QStringLiteral("Form2") << QStringLiteral("Label7") << 2 << 2 << 1;
    QTest::newRow("explanation Label3 first paragraph")
        << QStringLiteral("Form3") << QStringLiteral("Label3") << 3 << 3 << 24;
    // Nine or ten lines are accepted, but the average of 24 must hold either way: at least 216
    // characters on nine lines, 240 on ten.
    QTest::newRow("explanation Label5 second paragraph")
        << QStringLiteral("Form3") << QStringLiteral("Label5") << 9 << 10 << 24;
}

void TestAppWindows::wrappedTextsFitTheirLabels()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(int, minLines);
    QFETCH(int, maxLines);
    QFETCH(int, minCharsPerLine);
    const auto widget = makeWindow(window);
    auto* caption = widget->findChild<QLabel*>(label);
    QVERIFY(caption);
    // Without word wrap the label would draw a single line, and the layout below would measure
    // something the user never sees.
    QVERIFY(caption->wordWrap());

    // Lay the text out as the label draws it, at its width and in its font.
    const QRect area = caption->contentsRect();
    const QString text = caption->text();
    QTextLayout layout(text, caption->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    qreal lastBaseline = 0;
    // The width must be set before the next createLine(), since it decides how much text this line
    // takes and where the next begins. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        lastBaseline = y + line.ascent();
        y += line.height();
        ++lines;
    }
    layout.endLayout();

    // Checked before the division below: every row asks for at least two lines, so the divisor
    // cannot be zero.
    QVERIFY2(lines >= minLines && lines <= maxLines, qPrintable(QString::number(lines)));
    // Integer division rounds down: 71 characters on 3 lines give 23 and fail a minimum of 24,
    // while 72 pass.
    QVERIFY2(text.size() / lines >= minCharsPerLine, qPrintable(QString::number(text.size() / lines)));
    // The last line stands inside the label, not cut off below it.
    QVERIFY2(lastBaseline <= area.height(), qPrintable(QStringLiteral("%1 > %2").arg(lastBaseline).arg(area.height())));
}

void TestAppWindows::formulaSubscriptShowsOverBackground()
{
    Form2 start;
    // "tr" lies partly inside the opaque "(μ /ρ)"; there it must be drawn over it.
    const QRect overlap = start.Label4->geometry() & start.Label3->geometry();
    // With no overlap there would be nothing to test. The rectangles also index the grabbed
    // images, which holds while both labels are direct children of the window and one image pixel
    // is one widget pixel.
    QVERIFY(!overlap.isEmpty());

    // The two grabs differ only in whether Label4 is visible, so a pixel that changes between them
    // comes from that label. grab() renders the window although it is never shown.
    const QImage withTr = start.grab().toImage();
    start.Label4->hide();
    const QImage withoutTr = start.grab().toImage();
    start.Label4->show();

    // A pixel counts if it changes with Label4 and is dark when the label is there. Were Label3
    // stacked above it, both images would agree in the overlap and the count would stay 0.
    int trPixels = 0;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        for (int x = overlap.left(); x <= overlap.right(); ++x)
            trPixels += (withTr.pixel(x, y) != withoutTr.pixel(x, y) && qGray(withTr.pixel(x, y)) < 96) ? 1 : 0;
    }
    QVERIFY2(trPixels >= 8, qPrintable(QString::number(trPixels)));
    QVERIFY(darkPixels(withTr, start.Label4->geometry()) >= trPixels);

    // The opaque labels fill in the window's colour: their blank top row matches
    // the window's empty client area.
    const QRgb windowColour = withTr.pixel(2, 2);
    // The casts give both list entries one type, which a braced list in a range-based for needs.
    // The colour to match was sampled at 2, 2, so that spot of the window has to stay free of
    // controls.
    for (QLabel* opaque : { static_cast<QLabel*>(start.Label2), static_cast<QLabel*>(start.Label3) }) {
        const QRect box = opaque->geometry();
        for (int x = box.left(); x <= box.right(); ++x)
            QCOMPARE(withTr.pixel(x, box.top()), windowColour);
    }
}

void TestAppWindows::frames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("clientTwips");
    // Also selects the placement rule in frames(): centred on the screen if true, at a fixed
    // offset from its corner if false.
    QTest::addColumn<bool>("taskbarEntry");
    QTest::addColumn<bool>("white");

    QTest::newRow("start window") << QStringLiteral("Form2") << QSize(7005, 6540) << true << false;
    QTest::newRow("explanation window") << QStringLiteral("Form3") << QSize(8475, 7785) << false << true;
    QTest::newRow("classification window") << QStringLiteral("Form4") << QSize(8040, 4680) << false << true;
}

void TestAppWindows::frames()
{
    QFETCH(QString, window);
    QFETCH(QSize, clientTwips);
    QFETCH(bool, taskbarEntry);
    QFETCH(bool, white);
    const auto widget = makeWindow(window);

    const QSize client = ScreenUnits::twipsSize(clientTwips.width(), clientTwips.height());
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(widget->minimumSize(), client);
    QCOMPARE(widget->maximumSize(), client);
    const Qt::WindowFlags flags = widget->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A tool window gets no taskbar entry.
    QCOMPARE(widget->windowType() != Qt::Tool, taskbarEntry);
    // Works in both directions: the start window fails if it is white, the information windows
    // fail if they are not.
    QCOMPARE(widget->grab().toImage().pixel(2, 2) == qRgb(255, 255, 255), white);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (taskbarEntry) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // One pixel of tolerance covers integer rounding. On an area 801 wide, centre 400, a
        // window 100 wide placed at 350 has its centre at 399.
        QVERIFY(qAbs(widget->frameGeometry().center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(widget->frameGeometry().center().y() - available.center().y()) <= 1);
    } else {
        // The client area, not the frame, stands at 150, 495 twips.
        QCOMPARE(widget->geometry().topLeft(), screen.topLeft() + twipsPoint(150, 495));
    }
}

void TestAppWindows::focusAtOpen_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("focused");
    QTest::newRow("start window: OK") << QStringLiteral("start") << QStringLiteral("Command1");
    QTest::newRow("explanation window: 閉じる") << QStringLiteral("explanation") << QStringLiteral("Command1");
    QTest::newRow("classification window: 閉じる") << QStringLiteral("classification") << QStringLiteral("Command1");
}

void TestAppWindows::focusAtOpen()
{
    QFETCH(QString, which);
    QFETCH(QString, focused);
    // Declared before the windows built on it, so it is destroyed after them; the other tests keep
    // the same order.
    ViewState state;
    AppWindows windows(state);
    QWidget* window = windows.startWindow();
    if (which != QLatin1String("start")) {
        openMainWindow(windows);
        window = pressOpener(windows, which);
    }
    // No widget of the application has the focus until one of its windows is active, and
    // activation arrives through events, so it is waited for first.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(focused));
}

void TestAppWindows::startWindowTabOrder()
{
    ViewState state;
    AppWindows windows(state);
    Form2* start = windows.startWindow();
    QVERIFY(QTest::qWaitForWindowActive(start));
    QTRY_COMPARE(QApplication::focusWidget(), start->Command1);
    // The order starts after Command1, which has the focus at opening, and ends on it again. Three
    // presses closing the circle show that no other control takes part.
    const QList<QWidget*> order { start->Command2, start->Command5, start->Command1 };
    for (QWidget* next : order) {
        // Each press goes to the control the previous one reached. keyClick() delivers the key
        // before it returns, so the focus can be compared at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestAppWindows::oneInformationWindowForAllPresses_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("firstFromStartWindow");
    QTest::newRow("explanation: start window, then main window") << QStringLiteral("explanation") << true;
    QTest::newRow("classification: main window twice") << QStringLiteral("classification") << false;
}

void TestAppWindows::oneInformationWindowForAllPresses()
{
    QFETCH(QString, which);
    QFETCH(bool, firstFromStartWindow);
    ViewState state;
    AppWindows windows(state);
    // Left out for the explanation row, so that its first press falls to the start window's
    // button.
    if (!firstFromStartWindow)
        openMainWindow(windows);

    InformationWindow* first = pressOpener(windows, which);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    if (firstFromStartWindow) {
        // OK hides the start window, not the explanation window it opened.
        PlatformNotes::expectRaise(); // the main window is shown
        // This creates the main window, so the second pressOpener() below uses the main window's
        // button instead of the start window's.
        windows.startWindow()->Command1->click();
        QVERIFY(first->isVisible());
    }
    // The main window comes to the front; the second press brings the same
    // window back in front of it.
    windows.mainWindow()->activateWindow();
    // Without this wait the information window might still be active from the first press, and the
    // check after the second would pass even if that press did nothing.
    QTRY_COMPARE(QApplication::activeWindow(), windows.mainWindow());

    InformationWindow* second = pressOpener(windows, which);
    QCOMPARE(second, first);
    // Equal pointers show that the same window came back; the count shows in addition that no
    // extra one was created beside it.
    QCOMPARE(countOf(first->metaObject()->className()), 1);
    QTRY_COMPARE(QApplication::activeWindow(), first);
    QCOMPARE(QApplication::focusWidget(), closeButton(first));
    // Not modal: the main window stays usable.
    QCOMPARE(first->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestAppWindows::hiddenWindowComesBackWhereLeft_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("explanation, 閉じる") << QStringLiteral("explanation") << false;
    QTest::newRow("explanation, close box") << QStringLiteral("explanation") << true;
    QTest::newRow("classification, 閉じる") << QStringLiteral("classification") << false;
    QTest::newRow("classification, close box") << QStringLiteral("classification") << true;
}

void TestAppWindows::hiddenWindowComesBackWhereLeft()
{
    QFETCH(QString, which);
    QFETCH(bool, byCloseBox);
    ViewState state;
    AppWindows windows(state);
    openMainWindow(windows);

    InformationWindow* window = pressOpener(windows, which);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window->geometry().topLeft(), screen.topLeft() + twipsPoint(150, 495));

    // The user drags it elsewhere, then puts it away.
    window->move(window->pos() + QPoint(310, 170));
    // A window system may apply the move later; recording the geometry before that would store the
    // old place as the one to return to.
    QTRY_VERIFY(window->geometry().topLeft() != screen.topLeft() + twipsPoint(150, 495));
    const QRect left = window->geometry();
    // close() sends the close event that a title bar's close box leads to, while the other branch
    // goes through the button's click.
    if (byCloseBox)
        window->close();
    else
        QTest::mouseClick(closeButton(window), Qt::LeftButton);
    QTRY_VERIFY(!window->isVisible());

    // Compares with the pointer from before, so putting the window away must hide it, not delete
    // it. As it is hidden now, pressOpener() expects two raises again.
    QCOMPARE(pressOpener(windows, which), window);
    QVERIFY(window->isVisible());
    // Compares the whole client rectangle, so a change of size on the way back fails as well as a
    // change of place.
    QCOMPARE(window->geometry(), left);
}

// Supplies main() for this test. The moc file is included after it because a class with Q_OBJECT
// declared in a .cpp needs its generated code in the same translation unit.
FLUVANE_TEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
