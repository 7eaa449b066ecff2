// The start of the process: OK opens the main window before the start window
// goes; Exit or the start window's close box ends the process with status 0
// and without a main window ever being created. A settings file that is not
// a regular file never holds the start.
#include "appwindows.h"
#include "filenodes.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "screenunits.h"
#include "startwindow.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

int form1Count()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<Form1*>(window) ? 1 : 0;
    return count;
}

// Records the order in which the main window appears and the start window goes,
// and whether the start window was still visible when the main window appeared.
class ShowHideRecorder : public QObject {
public:
    QStringList events;
    bool startVisibleAtMainShow = false;
    QWidget* start = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Form1")) {
                events << QStringLiteral("show Form1");
                startVisibleAtMainShow = start && start->isVisible();
            } else if (event->type() == QEvent::Hide && watched->objectName() == QLatin1String("Form2")) {
                events << QStringLiteral("hide Form2");
            }
        }
        return false;
    }
};

}

class TestStartSequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void okOpensMainWindowThenHidesStart();
    void endingBeforeOk_data();
    void endingBeforeOk();
    void endingEndsTheRealProcess_data();
    void endingEndsTheRealProcess();
    void settingsFileNotRegular_data();
    void settingsFileNotRegular();
};

void TestStartSequence::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    // Data-A and Data-B are found relative to the working directory.
    QVERIFY(QDir::setCurrent(QStringLiteral(FLUVANE_SOURCE_DIR)));
}

void TestStartSequence::okOpensMainWindowThenHidesStart()
{
    ViewState state;
    AppWindows windows(state);
    Form2* start = windows.startWindow();
    QVERIFY(start->isVisible());
    QCOMPARE(windows.mainWindow(), nullptr);

    ShowHideRecorder recorder;
    recorder.start = start;
    qApp->installEventFilter(&recorder);
    PlatformNotes::expectRaise(); // the main window is a tool window
    QTest::mouseClick(start->Command1, Qt::LeftButton);
    qApp->removeEventFilter(&recorder);

    QCOMPARE(recorder.events, QStringList({ QStringLiteral("show Form1"), QStringLiteral("hide Form2") }));
    QVERIFY(recorder.startVisibleAtMainShow);
    QVERIFY(windows.mainWindow());
    QVERIFY(windows.mainWindow()->isVisible());
    QVERIFY(!start->isVisible());
    QCOMPARE(form1Count(), 1);
    // The load step ran before the window became visible.
    QCOMPARE(state.ColorIndex, qint16(12));
    QCOMPARE(state.PointerXMax, 21.788);
}

void TestStartSequence::endingBeforeOk_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Exit button") << false;
    QTest::newRow("close box") << true;
}

void TestStartSequence::endingBeforeOk()
{
    QFETCH(bool, byCloseBox);
    ViewState state;
    AppWindows windows(state);
    Form2* start = windows.startWindow();

    // The press runs inside the application's event loop, as a user's would;
    // ending the process ends that loop with status 0.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            if (byCloseBox)
                start->close();
            else
                start->Command2->click();
        },
        Qt::QueuedConnection);
    // Only a guard against a loop that never ends.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    const int status = QApplication::exec();

    QCOMPARE(status, 0);
    QCOMPARE(windows.mainWindow(), nullptr);
    QCOMPARE(form1Count(), 0);
    QVERIFY(!start->isVisible());
}

void TestStartSequence::endingEndsTheRealProcess_data()
{
    QTest::addColumn<QByteArray>("press");
    QTest::addColumn<QByteArray>("reported");
    QTest::newRow("Exit button") << QByteArray("exit") << QByteArray("main window: none");
    QTest::newRow("close box") << QByteArray("close") << QByteArray("main window: none");
    QTest::newRow("終了 on the main window") << QByteArray("main-exit") << QByteArray("main window: created");
    QTest::newRow("close box of the main window") << QByteArray("main-close") << QByteArray("main window: created");
}

void TestStartSequence::endingEndsTheRealProcess()
{
    QFETCH(QByteArray, press);
    QFETCH(QByteArray, reported);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_WINDOW_PRESS));
    env.insert(QStringLiteral("FLUVANE_PRESS"), QString::fromLatin1(press));
    // A sanitised build wants its runtime first; the preloaded helper comes before it.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));

    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(QStringLiteral(FLUVANE_SOURCE_DIR));
    viewer.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), {});
    QVERIFY2(viewer.waitForStarted(), qPrintable(viewer.errorString()));
    QVERIFY2(viewer.waitForFinished(60000), "the viewer did not end");

    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 0);
    QCOMPARE(viewer.readAllStandardOutput().trimmed(), reported);
}

// The real process with a FIFO (or a folder) where its settings file would
// be: it starts with the defaults, says once which file it left alone in the
// interface language, writes nothing there and ends by Exit as usual.
void TestStartSequence::settingsFileNotRegular_data()
{
    QTest::addColumn<QString>("where"); // below the temporary folder
    QTest::addColumn<bool>("folder"); // a folder, else a FIFO
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("FIFO as the settings file") << QStringLiteral("home/fluvane/fluvane.conf") << false << QStringList()
                                               << QStringLiteral("はFIFO (名前付きパイプ)で、通常のファイルではない");
    QTest::newRow("FIFO, --lang en") << QStringLiteral("home/fluvane/fluvane.conf") << false
                                     << QStringList { QStringLiteral("--lang"), QStringLiteral("en") }
                                     << QStringLiteral("is a FIFO, not a regular file");
    QTest::newRow("FIFO as the organisation file")
        << QStringLiteral("home/fluvane.conf") << false << QStringList() << QStringLiteral("FIFO");
    QTest::newRow("folder in a system folder")
        << QStringLiteral("system/fluvane/fluvane.conf") << true << QStringList() << QStringLiteral("フォルダ");
}

void TestStartSequence::settingsFileNotRegular()
{
    QFETCH(QString, where);
    QFETCH(bool, folder);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home/fluvane")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("system/fluvane")));
    const QString path = dir.filePath(where);
    QVERIFY(folder ? QDir().mkdir(path) : makeSpecialFile(path, SpecialKind::Fifo));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_WINDOW_PRESS));
    env.insert(QStringLiteral("FLUVANE_PRESS"), QStringLiteral("exit"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("system")));
    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(QStringLiteral(FLUVANE_SOURCE_DIR));
    viewer.start(QStringLiteral(FLUVANE_BINARY_DIR "/fluvane"), arguments);
    QVERIFY2(viewer.waitForStarted(), qPrintable(viewer.errorString()));
    if (!viewer.waitForFinished(30000)) {
        viewer.kill();
        viewer.waitForFinished();
        QFAIL("the viewer hangs on its settings file");
    }
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 0);
    const QString err = QString::fromUtf8(viewer.readAllStandardError());
    const QString line = QStringLiteral("fluvane: ");
    QVERIFY2(
        err.count(line + QStringLiteral("設定ファイル ")) + err.count(line + QStringLiteral("the settings file ")) == 1,
        qPrintable(err));
    QVERIFY2(err.contains(path) && err.contains(said), qPrintable(err));
    QCOMPARE(entryKind(path), folder ? QStringLiteral("other") : QStringLiteral("fifo"));
    // Nothing written beside it.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("home/fluvane")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        where == QLatin1String("home/fluvane/fluvane.conf") ? QStringList { QStringLiteral("fluvane.conf") }
                                                            : QStringList());
}

FLUVANE_TEST_MAIN(TestStartSequence)
#include "tst_startsequence.moc"
