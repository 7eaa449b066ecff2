#include "testmain.h"

#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Every message passes through one of the two handlers below, one at a time:
// QtTest's own handler is not meant to be entered from two threads at once either
// (recursive: QtTest may issue a message of its own while handling one).
QRecursiveMutex handlerMutex;
QtMessageHandler defaultHandler = nullptr;
QtMessageHandler qtTestHandler = nullptr;
int warningsOutsideTests = 0;
std::unique_ptr<QTemporaryDir> runtimeDir;

bool isWarning(QtMsgType type) { return type == QtWarningMsg || type == QtCriticalMsg; }

// Constant-initialised, so it may be set before main (see the header).
std::atomic<bool> platformNotesTolerated { false };

// What the offscreen platform says when it cannot do a window system's part
// (raise a window, grab the keyboard for a popup, pass size limits on).
bool isPlatformNote(const QString& message)
{
    return message == QLatin1String("This plugin does not support raise()")
        || message == QLatin1String("This plugin does not support propagateSizeHints()")
        || message == QLatin1String("This plugin does not support grabbing the keyboard");
}

// Before and after the test functions, while QtTest does not log: counted,
// and printed as Qt would.
void outsideHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QMutexLocker lock(&handlerMutex);
    if (isWarning(type))
        ++warningsOutsideTests;
    defaultHandler(type, context, message);
}

// While the test functions run, on top of QtTest's handler. A warning that a
// test declared with ignoreMessage is swallowed by QtTest; any other one fails
// the current test function through failOnWarning. An empty pattern matches
// every message; it is registered again for each warning because QtTest
// forgets such patterns at the end of every test function.
void testFunctionHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QMutexLocker lock(&handlerMutex);
    // A tolerated platform note reaches QtTest as it is (so that a declared one
    // is still matched) without failing the test.
    if (isWarning(type) && !(platformNotesTolerated && isPlatformNote(message))) {
        static const QRegularExpression anything;
        QTest::failOnWarning(anything);
        type = QtWarningMsg;
    }
    qtTestHandler(type, context, message);
}

}

namespace TestSupport {

void tolerateOffscreenPlatformNotes() { platformNotesTolerated = true; }

void prepareEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts are sized at 96 logical DPI whatever the machine's screen says, so
    // that twips map to the same pixels everywhere.
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // Qt wants a private runtime folder; a CI shell often has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir = std::make_unique<QTemporaryDir>();
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", runtimeDir->path().toLocal8Bit());
    }
    defaultHandler = qInstallMessageHandler(outsideHandler);
}

int exec(QObject* testObject, int argc, char** argv)
{
    QTest::qInit(testObject, argc, argv);
    qtTestHandler = qInstallMessageHandler(testFunctionHandler);
    const int status = QTest::qRun();
    qInstallMessageHandler(qtTestHandler);
    QTest::qCleanup();
    return status;
}

int finish(int status)
{
    qInstallMessageHandler(defaultHandler);
    if (warningsOutsideTests > 0) {
        std::fprintf(
            stderr, "FAIL!  : %d Qt warning(s) outside the test functions, printed above\n", warningsOutsideTests);
        return status != 0 ? status : 1;
    }
    return status;
}

}
