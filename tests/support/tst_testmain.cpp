// The test main's gate, seen from outside: a probe built on it is run as a
// real process, one function at a time, and its status and log are read.
#include "testmain.h"

#include <QProcess>

// Checks from the probe's exit status and output that the test main passes declared messages,
// fails undeclared ones and fixes the platform and DPI. The tests hand probe() a function name
// and, where the case needs it, a changed environment. QtTest in the child runs that function, and
// the returned Run carries the evidence back. No state is shared between runs, so the tests can go
// in any order.
class TestTestMain : public QObject {
    Q_OBJECT

private:
    // The defaults stand for a run with no usable result: -1 counts as a failure status, and the
    // log stays empty.
    struct Run {
        int status = -1;
        QString log;
    };

    static Run probe(
        const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        // QtTest logs to standard output while finish() prints its count to standard error;
        // merging puts both in one log.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(PROBE), arguments);
        // A probe that does not start, crashes or outlasts 60 seconds yields the default Run.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return { process.exitCode(), QString::fromUtf8(process.readAll()) };
    }

private Q_SLOTS:
    void functionPassesOrFails_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::newRow("a declared warning") << QStringLiteral("declaredWarning") << true;
        QTest::newRow("a warning declared by a pattern") << QStringLiteral("declaredByPattern") << true;
        QTest::newRow("a critical declared as a warning") << QStringLiteral("declaredCritical") << true;
        QTest::newRow("debug output") << QStringLiteral("debugOutput") << true;
        QTest::newRow("offscreen at 96 DPI") << QStringLiteral("screen") << true;
        QTest::newRow("an undeclared warning") << QStringLiteral("undeclaredWarning") << false;
        QTest::newRow("an undeclared critical") << QStringLiteral("undeclaredCritical") << false;
        QTest::newRow("a warning from Qt itself") << QStringLiteral("warningFromQt") << false;
    }
    void functionPassesOrFails()
    {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        const Run run = probe({ function });
        QVERIFY2((run.status == 0) == passes, qPrintable(run.log));
        const QString result
            = (passes ? QStringLiteral("PASS   : TestMainProbe::") : QStringLiteral("FAIL!  : TestMainProbe::"))
            + function + QStringLiteral("()");
        // The status alone would let a crashed probe count as an expected failure, since -1 is not
        // 0; the result line proves that the named function ran and failed.
        QVERIFY2(run.log.contains(result), qPrintable(run.log));
    }

    // A screen that says otherwise does not change the DPI the tests see.
    void dpiIsFixedWhateverTheEnvironment()
    {
        // This process already carries the values set by prepareEnvironment(), and the probe would
        // inherit them. Contrary ones are put in so that the probe has to override them itself.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const Run run = probe({ QStringLiteral("screen") }, environment);
        QVERIFY2(run.status == 0, qPrintable(run.log));
    }

    // A warning while the test object is made or destroyed fails the run
    // although every test function passes.
    void warningOutsideTheFunctionsFailsTheRun_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::newRow("before") << QStringLiteral("PROBE_WARN_AT_START");
        QTest::newRow("after") << QStringLiteral("PROBE_WARN_AT_END");
    }
    void warningOutsideTheFunctionsFailsTheRun()
    {
        QFETCH(QString, variable);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(variable, QStringLiteral("1"));
        const Run run = probe({ QStringLiteral("debugOutput") }, environment);
        // The function passes, so exec() gives 0 and finish() turns it into 1 for the counted
        // warning.
        QVERIFY2(run.status != 0, qPrintable(run.log));
        QVERIFY2(run.log.contains(QStringLiteral("PASS   : TestMainProbe::debugOutput()")), qPrintable(run.log));
        QVERIFY2(run.log.contains(QStringLiteral("1 Qt warning(s) outside the test functions")), qPrintable(run.log));
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestTestMain)
#include "tst_testmain.moc"
