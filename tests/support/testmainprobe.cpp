// A test program built on the test main, run by tst_testmain as a real
// process: each function does one thing the test main must pass or fail.
#include "testmain.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

class TestMainProbe : public QObject {
    Q_OBJECT

public:
    // Warnings before and after the test functions, when asked for.
    TestMainProbe()
    {
        if (qEnvironmentVariableIsSet("PROBE_WARN_AT_START"))
            qWarning("a warning before the test functions");
    }
    ~TestMainProbe() override
    {
        if (qEnvironmentVariableIsSet("PROBE_WARN_AT_END"))
            qWarning("a warning after the test functions");
    }

private Q_SLOTS:
    void declaredWarning()
    {
        QTest::ignoreMessage(QtWarningMsg, "a declared warning");
        qWarning("a declared warning");
    }
    void declaredByPattern()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^declared, number \\d+$")));
        qWarning("declared, number 7");
    }
    void declaredCritical()
    {
        QTest::ignoreMessage(QtWarningMsg, "a declared critical");
        qCritical("a declared critical");
    }
    void debugOutput() { qDebug("debug output is no warning"); }
    void undeclaredWarning() { qWarning("an undeclared warning"); }
    void undeclaredCritical() { qCritical("an undeclared critical"); }
    void warningFromQt()
    {
        // Qt's own warning for a connection to a signal that does not exist.
        QObject::connect(this, SIGNAL(noSuchSignal()), this, SLOT(deleteLater()));
    }
    void screen()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    }
};

FLUVANE_TEST_MAIN(TestMainProbe)
#include "testmainprobe.moc"
