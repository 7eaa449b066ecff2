// The English interface: with the English translation installed as --lang en
// installs it, no text of the four windows or their menus is left in Japanese,
// and every text fits its control as the Japanese ones must, measured in the
// fonts the controls actually resolve to.
#include "appwindows.h"
#include "classificationwindow.h"
#include "clicklist.h"
#include "compositiondraft.h"
#include "explanationwindow.h"
#include "interfacelanguage.h"
#include "kermatablefile.h"
#include "mainwindow.h"
#include "messagewording.h"
#include "resultactions.h"
#include "screenunits.h"
#include "startwindow.h"

#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Hiragana, katakana, CJK ideographs, full-width forms and CJK punctuation.
bool hasJapaneseScript(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Lowest in the chain of translators: what reaches it with Japanese in its
// source text found no English above it.
class MissRecorder : public QTranslator {
public:
    using QTranslator::QTranslator;
    QStringList misses;
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        const QString text = QString::fromUtf8(source);
        if (hasJapaneseScript(text))
            const_cast<MissRecorder*>(this)->misses << QString::fromLatin1(context) + QStringLiteral(": ") + text;
        return QString();
    }
    bool isEmpty() const override { return false; }
};

MissRecorder* missRecorder() { return QCoreApplication::instance()->findChild<MissRecorder*>(); }

// Installs the interface language as the viewer's start does, and takes it
// away again, so that windows built in between carry its texts.
void useLanguage(const QString& option)
{
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    if (option == QLatin1String("en"))
        QCoreApplication::installTranslator(new MissRecorder(QCoreApplication::instance()));
    QTemporaryDir settingsDir;
    QSettings settings(settingsDir.filePath(QStringLiteral("fluvane.conf")), QSettings::IniFormat);
    const InterfaceLanguage::Choice choice = InterfaceLanguage::choose(option, settings);
    QString error;
    QVERIFY2(InterfaceLanguage::install(choice.language, &error), qPrintable(error));
}

// The four windows, built in the language in force.
struct Windows {
    ViewState state;
    AppWindows app { state };
    Windows()
    {
        app.openMainWindow();
        app.showExplanation();
        app.showClassification();
    }
    QWidget* window(const QString& name) const
    {
        if (name == QLatin1String("Form1"))
            return app.mainWindow();
        if (name == QLatin1String("Form2"))
            return app.startWindow();
        if (name == QLatin1String("Form3"))
            return app.explanationWindow();
        return app.classificationWindow();
    }
};

QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    return QString();
}

// Every text a person can see on a window: its title, its controls' texts and tooltips.
QStringList visibleTexts(const QWidget* window)
{
    QStringList texts { QStringLiteral("title: ") + window->windowTitle() };
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (!textOf(child).isEmpty())
            texts << name + QStringLiteral(": ") + textOf(child);
        if (!child->toolTip().isEmpty())
            texts << name + QStringLiteral(" tooltip: ") + child->toolTip();
    }
    return texts;
}

// The entries of a menu and of its submenus.
void collectMenuTexts(const QMenu* menu, QStringList& texts)
{
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->menu())
            collectMenuTexts(action->menu(), texts);
    }
}

// Where a fixed-size control draws its text, from the style in use.
QRect textArea(QWidget* control)
{
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
        // The title may run along the frame's top edge, not past its corners.
        return QRect(frame.left() + 1, 0, frame.width() - 2, box->height());
    }
    return static_cast<QLabel*>(control)->contentsRect();
}

// What does not fit: the text's extent in the control's resolved font, wrapped
// where the control wraps, against the area the control draws it in. A label
// that sizes to its text takes its text's size, so it is checked by where it
// ends up instead (below).
QString misfit(QWidget* control)
{
    const QString text = textOf(control);
    const QFontMetrics metrics(control->font());
    const QRect area = textArea(control);
    auto* label = qobject_cast<CaptionLabel*>(control);
    if (label && label->wordWrap()) {
        const QRect wrapped
            = metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | label->alignment(), text);
        // The last line counts to its baseline: its descent may touch the edge, as in the Japanese paragraphs.
        const int lastBaseline = wrapped.height() - metrics.descent();
        if (wrapped.width() > area.width() || lastBaseline > area.height())
            return QStringLiteral("wraps to %1 x %2 px (last baseline %3) in %4 x %5")
                .arg(wrapped.width())
                .arg(wrapped.height())
                .arg(lastBaseline)
                .arg(area.width())
                .arg(area.height());
        return QString();
    }
    // One line: every glyph's ink inside the area.
    const int width = metrics.horizontalAdvance(text);
    const int ink = metrics.tightBoundingRect(text).height();
    if (width > area.width() || ink > area.height())
        return QStringLiteral("%1 x %2 px in %3 x %4").arg(width).arg(ink).arg(area.width()).arg(area.height());
    return QString();
}

// Controls whose size follows their text: labels that size to it, and the
// colour options, which widen for a longer name.
QList<QWidget*> growingControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<CaptionLabel*>(control);
        if ((label && label->sizesToText()) || qobject_cast<QRadioButton*>(control))
            controls << control;
    }
    return controls;
}

// The sibling controls a control runs into.
QStringList overlaps(const QWidget* control)
{
    QStringList names;
    const QWidget* parent = control->parentWidget();
    for (const QWidget* other : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != control && other->isVisibleTo(parent) && other->geometry().intersects(control->geometry()))
            names << other->objectName();
    }
    names.sort();
    return names;
}

const QStringList windowNames { QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form3"),
    QStringLiteral("Form4") };

}

class TestEnglishInterface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void noJapaneseLeft_data();
    void noJapaneseLeft();
    void menusInEnglish();
    void everyTextLookedUpHasItsEnglish();
    void messagesInEnglish();
    void refusalsFromTheCoreInEachLanguage_data();
    void refusalsFromTheCoreInEachLanguage();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void controlsSizedToTextRunIntoNothingNew_data();
    void controlsSizedToTextRunIntoNothingNew();
    void explanationHeadingLeavesRoomForTheName();
    void realExecutableChoosesTheLanguage_data();
    void realExecutableChoosesTheLanguage();
};

void TestEnglishInterface::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    QVERIFY(QDir::setCurrent(QStringLiteral(FLUVANE_SOURCE_DIR)));
}

void TestEnglishInterface::cleanup() { useLanguage(QStringLiteral("ja")); }

void TestEnglishInterface::noJapaneseLeft_data()
{
    QTest::addColumn<QString>("window");
    for (const QString& name : windowNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestEnglishInterface::noJapaneseLeft()
{
    QFETCH(QString, window);
    useLanguage(QStringLiteral("en"));
    Windows windows;
    const QStringList texts = visibleTexts(windows.window(window));
    QStringList left;
    for (const QString& text : texts) {
        if (hasJapaneseScript(text))
            left << text;
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(" | "))));
    // The translation was in force: the window has texts, and at least one changed.
    QVERIFY(texts.size() > 3);
}

void TestEnglishInterface::menusInEnglish()
{
    useLanguage(QStringLiteral("en"));
    Windows windows;
    auto* actions = windows.app.mainWindow()->findChild<ResultActions*>();
    QVERIFY(actions);
    QStringList texts;
    collectMenuTexts(actions->createChartMenu().get(), texts);
    collectMenuTexts(actions->createListMenu(0).get(), texts);
    QVERIFY(texts.size() >= 7);
    for (const QString& text : texts)
        QVERIFY2(!hasJapaneseScript(text), qPrintable(text));
    QVERIFY(texts.contains(QStringLiteral("Save chart…")));
    QVERIFY(texts.contains(QStringLiteral("Copy table")));
}

void TestEnglishInterface::everyTextLookedUpHasItsEnglish()
{
    useLanguage(QStringLiteral("en"));
    {
        // The windows, their menus, the warning, the failures of saving and a
        // file list's hint for a missing folder: every text they look up.
        Windows windows;
        auto* actions = windows.app.mainWindow()->findChild<ResultActions*>();
        actions->createChartMenu();
        actions->createListMenu(0);
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        windows.app.mainWindow()->Command1->click();
        for (int failure = int(ChartExporter::Failure::NoPath); failure <= int(ChartExporter::Failure::NotCommitted);
             ++failure) {
            ChartExporter::Error error;
            error.failure = ChartExporter::Failure(failure);
            error.path = QStringLiteral("/tmp/chart.png");
            chartErrorMessage(error);
        }
        QTemporaryDir empty;
        FileList list;
        list.resize(200, 200);
        list.setDirectory(empty.filePath(QStringLiteral("missing")));
        list.refresh();
        QVERIFY(!list.directoryFound());
        list.grab();
    }
    QVERIFY(missRecorder());
    QVERIFY2(missRecorder()->misses.isEmpty(), qPrintable(missRecorder()->misses.join(QStringLiteral("\n"))));
}

void TestEnglishInterface::messagesInEnglish()
{
    useLanguage(QStringLiteral("en"));
    Windows windows;
    // OK with no file chosen: the warning, read while it is open, then closed.
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    windows.app.mainWindow()->Command1->click();
    QCOMPARE(title, QStringLiteral("Fluvane"));
    QCOMPARE(text.trimmed(), QStringLiteral("Select a file!"));

    // Every way saving the chart can fail.
    for (int failure = int(ChartExporter::Failure::NoPath); failure <= int(ChartExporter::Failure::NotCommitted);
         ++failure) {
        ChartExporter::Error error;
        error.failure = ChartExporter::Failure(failure);
        error.path = QStringLiteral("/tmp/chart.png");
        error.folder = QStringLiteral("/tmp");
        const QString message = chartErrorMessage(error);
        QVERIFY2(!message.isEmpty() && !hasJapaneseScript(message), qPrintable(message));
    }
}

void TestEnglishInterface::refusalsFromTheCoreInEachLanguage_data()
{
    // The refusals as the core words them (and the command line prints them).
    QTest::addColumn<QString>("message");
    const auto composition = [](const char* title, const char* density, const char* text) {
        const CompositionDraft draft
            = draftComposition(QString::fromUtf8(title), QString::fromUtf8(density), QString::fromUtf8(text));
        QString message = draft.titleProblem ? *draft.titleProblem
            : draft.densityProblem           ? *draft.densityProblem
                                             : QString();
        if (draft.compositionProblem && draft.compositionProblem->zeroFactors.isEmpty())
            message = draft.compositionProblem->what;
        QTest::newRow(
            qPrintable(QStringLiteral("%1 | %2 | %3")
                           .arg(QString::fromUtf8(title), QString::fromUtf8(density), QString::fromUtf8(text))))
            << message;
    };
    composition("..", "1", "H2O");
    composition("a\tb", "1", "H2O");
    composition("W", "1,0", "H2O");
    composition("W", "-1", "H2O");
    for (const char* text : { "H0", "H02", "H99999999999", "Xx", "H)", "H()", "2H", "h2o", "H2O$", "(H", "UO2",
             "H 0.5,, O 0.5", "0.5 H", "H 0,5, O 0,5", "H 0.5, H 0.5", "H, O 1", "H x, O 1", "H -0.5, O 1.5",
             "H 1e999, O 1", "h 0.5, O 0.5", "H 0.5, O 0.4", "H 11.2, O 88.8", "H 0, O 0" })
        composition("W", "1", text);
    const auto table = [](const char* tag, const QByteArray& bytes) {
        const auto read = parseKermaTable(bytes, QStringLiteral("x.csv"));
        QTest::newRow(tag) << std::get<TableReadError>(read).what;
    };
    table("empty table", QByteArray());
    table("title only", "T\r\n");
    table("density not a number", "T\r\n1.2.3\r\n");
    table("density not positive", "T\r\n-1\r\n");
    table("density out of range", "T\r\n1e999\r\n");
    table("quote never closed", "T\r\n\"1.0\r\n");
    table("text after a quote", "T\r\n\"1.0\"x\r\n");
    table("empty energy", "T\r\n1.0,,1e-15\r\n");
    table("ends after a kerma factor", "T\r\n1.0,1e-8,1e-15\r\n");
    QTest::newRow("refused special file")
        << QStringLiteral("it is a socket; only regular files, character devices and FIFOs are written");
}

void TestEnglishInterface::refusalsFromTheCoreInEachLanguage()
{
    QFETCH(QString, message);
    QVERIFY(!message.isEmpty());
    // English: the windows show the core's words exactly.
    useLanguage(QStringLiteral("en"));
    QCOMPARE(MessageWording::worded(message), message);
    // Japanese: no English word is left.
    useLanguage(QStringLiteral("ja"));
    const QString japanese = MessageWording::worded(message);
    static const QRegularExpression english(QStringLiteral("[a-z]{3,}"));
    QVERIFY2(!english.match(japanese).hasMatch(), qPrintable(japanese));
}

void TestEnglishInterface::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const char* language : { "ja", "en" }) {
        for (const QString& name : windowNames)
            QTest::addRow("%s %s", language, qPrintable(name)) << QString::fromLatin1(language) << name;
    }
}

void TestEnglishInterface::textsFitTheirControls()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    useLanguage(language);
    Windows windows;
    QWidget* form = windows.window(window);
    QStringList misfits;
    int measured = 0;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        auto* label = qobject_cast<CaptionLabel*>(control);
        const bool fixedSize = qobject_cast<QAbstractButton*>(control) || qobject_cast<QGroupBox*>(control)
            || (label && !label->sizesToText());
        if (!fixedSize || textOf(control).isEmpty())
            continue;
        ++measured;
        const QString problem = misfit(control);
        if (!problem.isEmpty())
            misfits << QStringLiteral("%1 \"%2\": %3").arg(control->objectName(), textOf(control), problem);
    }
    QVERIFY(measured > 0);
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("\n"))));
}

void TestEnglishInterface::controlsSizedToTextRunIntoNothingNew_data() { noJapaneseLeft_data(); }

void TestEnglishInterface::controlsSizedToTextRunIntoNothingNew()
{
    QFETCH(QString, window);
    QMap<QString, QStringList> japanese;
    {
        useLanguage(QStringLiteral("ja"));
        Windows windows;
        for (const QWidget* control : growingControls(windows.window(window)))
            japanese.insert(control->objectName(), overlaps(control));
    }
    useLanguage(QStringLiteral("en"));
    Windows windows;
    for (const QWidget* control : growingControls(windows.window(window))) {
        const QString name = control->objectName();
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
            qPrintable(QStringLiteral("%1 \"%2\" leaves its container").arg(name, textOf(control))));
        QStringList added;
        for (const QString& other : overlaps(control)) {
            if (!japanese.value(name).contains(other))
                added << other;
        }
        QVERIFY2(added.isEmpty(),
            qPrintable(
                QStringLiteral("%1 \"%2\" runs into %3").arg(name, textOf(control), added.join(QStringLiteral(", ")))));
    }
}

void TestEnglishInterface::explanationHeadingLeavesRoomForTheName()
{
    // The Japanese heading leaves a gap of ideographic spaces for the blue
    // name; the English one must end before the name, a space's width apart.
    useLanguage(QStringLiteral("en"));
    Windows windows;
    QWidget* form = windows.window(QStringLiteral("Form3"));
    auto* heading = form->findChild<CaptionLabel*>(QStringLiteral("Label2"));
    auto* name = form->findChild<CaptionLabel*>(QStringLiteral("Label1"));
    QVERIFY(heading && name);
    const int end = heading->x() + heading->fontMetrics().horizontalAdvance(heading->text());
    QVERIFY2(end + heading->fontMetrics().horizontalAdvance(QLatin1Char(' ')) <= name->x(),
        qPrintable(QStringLiteral("heading ends at %1, name starts at %2").arg(end).arg(name->x())));
}

void TestEnglishInterface::realExecutableChoosesTheLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE, over the test's own
    QTest::addColumn<QString>("setting"); // interface/language in the settings file; empty: no file
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("stderrHas"); // empty: nothing on standard error

    const QStringList english { QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_ALL=en_US.UTF-8"),
        QStringLiteral("LANGUAGE=en") };
    const QStringList lang_en { QStringLiteral("--lang"), QStringLiteral("en") };
    const QStringList lang_ja { QStringLiteral("--lang"), QStringLiteral("ja") };
    QTest::newRow("no option, English locale") << QStringList() << english << QString() << "ja" << QString();
    QTest::newRow("no option, C locale") << QStringList() << QStringList { QStringLiteral("LC_ALL=C.UTF-8") }
                                         << QString() << "ja" << QString();
    QTest::newRow("--lang en") << lang_en << english << QString() << "en" << QString();
    QTest::newRow("--lang ja") << lang_ja << english << QString() << "ja" << QString();
    QTest::newRow("setting en") << QStringList() << english << "en"
                                << "en" << QString();
    QTest::newRow("--lang ja over setting en") << lang_ja << english << "en"
                                               << "ja" << QString();
    QTest::newRow("setting not offered") << QStringList() << english << "fr"
                                         << "ja"
                                         << "interface/language";
}

void TestEnglishInterface::realExecutableChoosesTheLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, setting);
    QFETCH(QString, language);
    QFETCH(QString, stderrHas);

    // The viewer's settings are read from a folder of the test's own.
    QTemporaryDir config;
    const QString settingsFile = config.filePath(QStringLiteral("fluvane/fluvane.conf"));
    if (!setting.isEmpty()) {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QLatin1String(InterfaceLanguage::SettingKey), setting);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WINDOW_TEXTS_REPORT));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    for (const QString& assignment : environment)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));

    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(QStringLiteral(FLUVANE_SOURCE_DIR));
    viewer.start(QStringLiteral(FLUVANE_EXECUTABLE), arguments);
    QVERIFY2(viewer.waitForStarted(), qPrintable(viewer.errorString()));
    QVERIFY2(viewer.waitForFinished(60000), "the viewer did not end");
    const QString out = QString::fromUtf8(viewer.readAllStandardOutput());
    const QString err = QString::fromUtf8(viewer.readAllStandardError());
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(viewer.exitCode() == 0, qPrintable(out + err));

    // A text of each window, and the main window reached at all.
    const bool japanese = language == QLatin1String("ja");
    QVERIFY2(out.contains(japanese ? QStringLiteral("Form2 Command5: Fluvane とは")
                                   : QStringLiteral("Form2 Command5: About Fluvane")),
        qPrintable(out));
    QVERIFY2(out.contains(japanese ? QStringLiteral("Form1 Command2: 終了") : QStringLiteral("Form1 Command2: Quit")),
        qPrintable(out));
    QVERIFY2(out.contains(japanese ? QStringLiteral("Form1 Label6: データファイルを選択して下さい")
                                   : QStringLiteral("Form1 Label6: Select a data file")),
        qPrintable(out));
    // Qt's own warnings of the offscreen platform aside, the viewer says nothing unless asked to.
    const QStringList ours = err.split(QLatin1Char('\n')).filter(QStringLiteral("fluvane:"));
    if (stderrHas.isEmpty())
        QVERIFY2(ours.isEmpty(), qPrintable(err));
    else
        QVERIFY2(ours.join(QLatin1Char('\n')).contains(stderrHas), qPrintable(err));
    // --lang is for one run: no setting is written.
    QCOMPARE(QFileInfo::exists(settingsFile), !setting.isEmpty());
}

// Message boxes, menus and tool windows throughout: the offscreen platform
// notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestEnglishInterface)
#include "tst_englishinterface.moc"
