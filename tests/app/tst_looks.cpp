// How the windows' controls look and answer keys, measured from their pixels:
// button faces flat in their design colours with legible pressed and focus
// looks; dark text where the design fixes a light background, also on a dark
// desktop; Enter, keypad Enter and Space press the focused button; Escape
// hides an information window; the window icon.
#include "classificationwindow.h"
#include "controls.h"
#include "explanationwindow.h"
#include "facebutton.h"
#include "mainwindow.h"
#include "readablecolor.h"
#include "startwindow.h"
#include "tablefixture.h"

#include "testmain.h"
#include "windowbyname.h"

#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// The colour most pixels of the image have, and their share.
std::pair<QRgb, double> commonest(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return { best->first, double(best->second) / (image.width() * image.height()) };
}

// The mean colour of the face between the frame and the text.
QColor meanFace(const QImage& image, const QRect& text)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            if (text.adjusted(-2, -2, 2, 2).contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return QColor(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

QImage shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The darkest pixel of an image: the ink of its text on a light ground.
int darkest(const QImage& image)
{
    int best = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::min(best, qGray(image.pixel(x, y)));
    return best;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
    return dark;
}

}

class TestLooks : public QObject {
    Q_OBJECT

private:
    void buttonRows()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("face");
        const QColor yellow(0xFF, 0xFF, 0xC0);
        const QColor cyan(0xC0, 0xFF, 0xFF);
        struct Row {
            const char* window;
            const char* button;
            QColor face;
        } rows[] = {
            { "Form1", "Command1", yellow },
            { "Form1", "Command2", yellow },
            { "Form1", "Command3", yellow },
            { "Form1", "Command5", cyan },
            { "Form1", "Command6", cyan },
            { "Form2", "Command1", yellow },
            { "Form2", "Command2", yellow },
            { "Form2", "Command5", cyan },
            { "Form3", "Command1", yellow },
            { "Form4", "Command1", yellow },
        };
        for (const Row& row : rows)
            QTest::addRow("%s %s", row.window, row.button)
                << QString::fromLatin1(row.window) << QString::fromLatin1(row.button) << row.face;
    }

private Q_SLOTS:
    void cleanup() { QApplication::setPalette(QPalette()); }

    // Flat faces in the exact colour; pressed and focused still legible.
    void faces_data() { buttonRows(); }
    void faces()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QColor, face);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* b = form->findChild<FaceButton*>(button);
        QVERIFY(b);
        b->setEnabled(true);
        form->setFocus();
        b->clearFocus();

        const QImage raised = shot(b);
        const auto [colour, share] = commonest(raised);
        QCOMPARE(QColor(colour), face);
        QVERIFY2(share > 0.6, qPrintable(QString::number(share)));
        const QRect text = b->fontMetrics().boundingRect(b->rect(), Qt::AlignCenter, b->text());
        const QColor mean = meanFace(raised, text);
        qInfo("%s %s face %s, mean of the face around the text %s, %.0f %% of its pixels", qPrintable(window),
            qPrintable(button), qPrintable(QColor(colour).name()), qPrintable(mean.name()), share * 100);
        QCOMPARE(mean, face);
        QVERIFY(darkest(raised) < 64); // the text
        // Raised: white inner top-left line; pressed: grey, the face unchanged.
        QCOMPARE(QColor(raised.pixel(5, 1)), QColor(Qt::white));
        b->setDown(true);
        const QImage pressed = shot(b);
        QVERIFY(QColor(pressed.pixel(5, 1)) != QColor(Qt::white));
        QCOMPARE(QColor(commonest(pressed).first), face);
        QVERIFY(darkest(pressed) < 64);
        b->setDown(false);
        // Focused: a dotted frame of the text colour inside the edge.
        b->setFocus();
        QVERIFY(b->hasFocus());
        const QImage focused = shot(b);
        int ink = 0;
        for (int x = 3; x < b->width() - 4; ++x)
            ink += qGray(focused.pixel(x, 3)) < 64 ? 1 : 0;
        QVERIFY2(ink >= (b->width() - 8) / 4, qPrintable(QString::number(ink)));
    }

    // Every window carries the viewer's icon, drawn only when its pixels are
    // asked for: one 32 × 32 size, a yellow diamond with a dark outline and a
    // black mark in the middle on a transparent ground, in every mode and size
    // the window system may ask for.
    void windowIcon_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : { "Form1", "Form2", "Form3", "Form4" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowIcon()
    {
        QFETCH(QString, window);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        const QIcon icon = form->windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(form->testAttribute(Qt::WA_SetWindowIcon));
        QCOMPARE(icon.availableSizes(), QList<QSize>({ QSize(32, 32) }));
        QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(32, 32));
        const QImage drawn = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(32, 32));
        QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(drawn.pixel(31, 31)), 0);
        QCOMPARE(drawn.pixel(16, 16), qRgb(0, 0, 0));
        QCOMPARE(drawn.pixel(16, 9), qRgb(0xFF, 0xE0, 0x20));
        QVERIFY(qGray(drawn.pixel(16, 2)) < 0x80); // the outline at the top point
        // Smaller sizes are the same picture scaled; other modes are derived from it.
        QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
        const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(32, 32));
        QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32).pixel(16, 9) != drawn.pixel(16, 9));
    }

    // A dark desktop: dark text on the fixed light grounds, its own colours
    // kept on the windows' own ground.
    void darkDesktop_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("darkText");
        auto row = [](const char* window, const char* control, bool dark) {
            QTest::addRow("%s %s", window, control)
                << QString::fromLatin1(window) << QString::fromLatin1(control) << dark;
        };
        for (const char* button : { "Command1", "Command2", "Command3", "Command5", "Command6" })
            row("Form1", button, true);
        for (const char* label : { "Label7", "Label8", "Label3", "Label4", "Label5" })
            row("Form1", label, true);
        row("Form1", "Label1", false);
        row("Form1", "Label20", false);
        row("Form2", "Command1", true);
        row("Form2", "Label10", false);
        for (const char* label : { "Label3", "Label5", "Label6" })
            row("Form3", label, true);
        for (const char* label : { "Label1", "Label2", "Label7" })
            row("Form4", label, true);
        row("Form4", "Command1", true);
    }
    void darkDesktop()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(bool, darkText);
        QApplication::setPalette(darkPalette());
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Skeletal muscle"), QStringLiteral("1.05"), Fixture::standardPairs())));
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (auto* main = qobject_cast<Form1*>(form.get())) {
            QTest::mouseClick(main->File1->viewport(), Qt::LeftButton, {},
                main->File1->visualItemRect(main->File1->item(0)).center());
            QCOMPARE(main->Label7->text(), QStringLiteral("Skeletal muscle"));
        }
        auto* w = form->findChild<QWidget*>(control);
        QVERIFY(w);
        w->setEnabled(true);
        // Inside any frame: a sunken border has dark lines of its own.
        auto* label = qobject_cast<QLabel*>(w);
        const QRect inside = label ? label->contentsRect() : w->rect().adjusted(3, 3, -3, -3);
        const QImage image = shot(w).copy(inside);
        if (darkText) {
            QVERIFY2(darkest(image) < 64, qPrintable(QString::number(darkest(image))));
        } else {
            // Light text of the desktop on the window's own dark ground.
            QCOMPARE(w->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
    }

    // Coloured captions: their own colour exactly on a light desktop; on a
    // dark one a lighter colour of the same hue that reads at 4.5 : 1 at
    // least on the ground it is on, and option indicators that stand out
    // from that ground. The palette also changes while the window is open.
    void colouredCaptions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("changedWhileOpen");
        for (const char* window : { "Form1", "Form2", "Form3", "Form4" }) {
            QTest::addRow("%s light", window) << QString::fromLatin1(window) << false << false;
            QTest::addRow("%s dark", window) << QString::fromLatin1(window) << true << false;
            QTest::addRow("%s darkened", window) << QString::fromLatin1(window) << true << true;
        }
    }
    void colouredCaptions()
    {
        QFETCH(QString, window);
        QFETCH(bool, dark);
        QFETCH(bool, changedWhileOpen);
        QPalette desktop = darkPalette();
        desktop.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        if (dark && !changedWhileOpen)
            QApplication::setPalette(desktop);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (changedWhileOpen)
            QApplication::setPalette(desktop);
        int coloured = 0;
        for (CaptionLabel* label : form->findChildren<CaptionLabel*>()) {
            const QColor wanted = rgbColor(label->textColor());
            const QColor shown = label->palette().color(QPalette::WindowText);
            if (wanted == QColor(Qt::black) || wanted == QColor(Qt::white) || label->text().isEmpty())
                continue;
            ++coloured;
            const QWidget* under = label->parentWidget();
            const QColor ground = label->autoFillBackground() ? label->palette().color(label->backgroundRole())
                                                              : under->palette().color(under->backgroundRole());
            if (!dark || !ReadableColor::isDark(ground)) {
                QCOMPARE(shown, wanted);
                continue;
            }
            QVERIFY2(ReadableColor::contrast(shown, ground) >= 4.5, qPrintable(label->objectName()));
            QVERIFY(std::abs(shown.hslHue() - wanted.hslHue()) <= 2 || wanted.hslSaturation() == 0);
        }
        for (QRadioButton* option : form->findChildren<QRadioButton*>()) {
            ++coloured;
            const QColor ground = option->parentWidget()->palette().color(QPalette::Window);
            const QColor text = option->palette().color(QPalette::WindowText);
            if (!dark || !ReadableColor::isDark(ground)) {
                QCOMPARE(
                    option->palette().color(QPalette::Base), option->parentWidget()->palette().color(QPalette::Base));
                continue;
            }
            QVERIFY2(ReadableColor::contrast(text, ground) >= 4.5, qPrintable(option->objectName()));
            // The indicator's fill against the ground, 3 : 1 for a control's part.
            QVERIFY(ReadableColor::contrast(option->palette().color(QPalette::Base), ground) >= 3.0);
            QVERIFY(ReadableColor::contrast(
                        option->palette().color(QPalette::Base), option->palette().color(QPalette::Text))
                >= 4.5);
        }
        if (window == QLatin1String("Form1"))
            QVERIFY(coloured >= 4); // the four colour options at least
    }

    // The file lists and the data list have a sunken border one pixel wide:
    // only the border differs from the style's flat frame, never the rows.
    void listsHaveSunkenBorders_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("File1") << QStringLiteral("File1");
        QTest::newRow("File2") << QStringLiteral("File2");
        QTest::newRow("List1") << QStringLiteral("List1");
    }
    void listsHaveSunkenBorders()
    {
        QFETCH(QString, list);
        Fixture::DataFolders folders;
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Skeletal muscle"), QStringLiteral("1.05"), Fixture::standardPairs())));
        ViewState state;
        Form1 form(state);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.File1->setSelectedIndex(0);
        form.File1_Click();
        form.Command1_Click();
        auto* frame = form.findChild<QFrame*>(list);
        QVERIFY(frame);
        QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        const QRect contents = frame->contentsRect();
        const QImage sunken = frame->grab().toImage();
        const QPalette pal = frame->palette();
        QCOMPARE(QRgb(sunken.pixel(0, sunken.height() / 2)), pal.color(QPalette::Dark).rgb());
        QCOMPARE(QRgb(sunken.pixel(sunken.width() / 2, 0)), pal.color(QPalette::Dark).rgb());
        QCOMPARE(QRgb(sunken.pixel(sunken.width() - 1, sunken.height() / 2)), pal.color(QPalette::Light).rgb());
        QCOMPARE(QRgb(sunken.pixel(sunken.width() / 2, sunken.height() - 1)), pal.color(QPalette::Light).rgb());
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        QCOMPARE(frame->contentsRect(), contents);
        const QImage flat = frame->grab().toImage();
        QCOMPARE(flat.copy(contents), sunken.copy(contents));
    }

    // Enter, keypad Enter and Space press the focused button, once.
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* window : { "Form1", "Form2", "Form3" }) {
            const char* button = QByteArray(window) == "Form1" ? "Command3" : "Command1";
            QTest::addRow("%s Enter", window)
                << QString::fromLatin1(window) << QString::fromLatin1(button) << int(Qt::Key_Return) << 0;
            QTest::addRow("%s keypad Enter", window) << QString::fromLatin1(window) << QString::fromLatin1(button)
                                                     << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
            QTest::addRow("%s Space", window)
                << QString::fromLatin1(window) << QString::fromLatin1(button) << int(Qt::Key_Space) << 0;
        }
    }
    void keysPressTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Fixture::DataFolders folders;
        ViewState state;
        std::unique_ptr<QWidget> form = makeWindow(window, state);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* b = form->findChild<QPushButton*>(button);
        QVERIFY(b);
        b->setFocus();
        QSignalSpy clicks(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.count(), 1);
        // Ctrl+Enter is another command, not a press.
        if (key != Qt::Key_Space) {
            QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers) | Qt::ControlModifier);
            QCOMPARE(clicks.count(), 1);
        }
    }
};

// The real windows throughout: the offscreen platform notes what it cannot
// do for their tool windows, menus and message boxes.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestLooks)
#include "tst_looks.moc"
