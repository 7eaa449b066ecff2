// The main function of every test: headless on the offscreen platform, at 96
// logical DPI, and failing on a Qt warning or critical that the test did not
// declare with QTest::ignoreMessage. Use FLUVANE_TEST_MAIN (the application
// object QTEST_MAIN would make), FLUVANE_TEST_GUILESS_MAIN (QCoreApplication)
// or FLUVANE_TEST_APPLESS_MAIN (none) in place of the QTEST_ macros.
//
// An expected warning is declared as usual, QTest::ignoreMessage(QtWarningMsg,
// text). QtTest cannot tell its caller whether it swallowed a critical, so a
// critical is handed to QtTest as a warning: an expected one is declared with
// QtWarningMsg too.
#pragma once

#include <QTest>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define FLUVANE_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define FLUVANE_TEST_APPLICATION QGuiApplication
#else
#define FLUVANE_TEST_APPLICATION QCoreApplication
#endif

namespace TestSupport {

// For tests that open many message boxes, menus and tool windows: the three
// notes of the offscreen platform (raise, keyboard grab, size hints) are
// passed on to QtTest without failing the test, instead of being declared one by one; every other
// warning still fails the test. Call it from a test's file scope with
// FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES.
void tolerateOffscreenPlatformNotes();

// Sets the environment of a test process before its application object
// exists: the offscreen platform, 96 logical DPI, a private runtime folder when
// there is none. From here on a warning outside the test functions (while the
// application starts or ends) is counted; finish() reports it.
void prepareEnvironment();

// Runs the test object's functions as QTest::qExec does; an undeclared warning
// or critical fails the test function in which it was issued.
int exec(QObject* testObject, int argc, char** argv);

// The process's exit status: `status` from exec(), or a failure when a warning
// was issued outside the test functions.
int finish(int status);

}

#define FLUVANE_TEST_MAIN_WITH(TestObject, setup)                                                                      \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TestSupport::prepareEnvironment();                                                                             \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        int status = 0;                                                                                                \
        {                                                                                                              \
            setup TestObject test;                                                                                     \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            status = TestSupport::exec(&test, argc, argv);                                                             \
        }                                                                                                              \
        return TestSupport::finish(status);                                                                            \
    }

#define FLUVANE_TEST_APPLICATION_SETUP(Application)                                                                    \
    Application app(argc, argv);                                                                                       \
    app.setAttribute(Qt::AA_Use96Dpi, true);

#define FLUVANE_TEST_MAIN(TestObject)                                                                                  \
    FLUVANE_TEST_MAIN_WITH(TestObject, FLUVANE_TEST_APPLICATION_SETUP(FLUVANE_TEST_APPLICATION))
#define FLUVANE_TEST_GUILESS_MAIN(TestObject)                                                                          \
    FLUVANE_TEST_MAIN_WITH(TestObject, FLUVANE_TEST_APPLICATION_SETUP(QCoreApplication))
#define FLUVANE_TEST_APPLESS_MAIN(TestObject) FLUVANE_TEST_MAIN_WITH(TestObject, )

#define FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES                                                                      \
    static const bool fluvaneOffscreenNotesTolerated = (TestSupport::tolerateOffscreenPlatformNotes(), true)
