#include "unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <grp.h>
#include <unistd.h>

namespace {

// The child's exit status when it could not become the unprivileged user; a
// test binary's own status counts its failed cases, of which one case has few.
constexpr int CannotDrop = 125;
constexpr char CannotDropMessage[] = "cannot become user and group 65534\n";

// Generous: one case of a test binary, a hang guard only.
constexpr int ChildPatienceMs = 120000;

// In the forked child, before it runs the test binary again: system calls
// only. Gives up the supplementary groups, then the group, then the user; a
// user that could become root again has not dropped anything.
void dropPrivileges()
{
    if (::setgroups(0, nullptr) == 0 && ::setgid(Unprivileged::Group) == 0 && ::setuid(Unprivileged::User) == 0
        && ::setuid(0) != 0)
        return;
    if (::write(STDERR_FILENO, CannotDropMessage, sizeof CannotDropMessage - 1) < 0) { }
    ::_exit(CannotDrop);
}

}

namespace Unprivileged {

bool runsAsRoot() { return ::geteuid() == 0; }

void runCurrentCaseInChild()
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QString testCase = tag.isEmpty() ? function : function + QLatin1Char(':') + tag;
    const QString program = QCoreApplication::applicationFilePath();
    const QString needs = QStringLiteral("this case needs a user whom file permissions bind; as root it runs as user "
                                         "65534 in a child process, which ");

    // The child's home, settings and temporary files, in a folder it owns.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY2(::chown(QFile::encodeName(home.path()).constData(), User, Group) == 0,
        qPrintable(QStringLiteral("cannot hand %1 to user 65534: %2").arg(home.path(), qt_error_string(errno))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Root's runtime folder; the child's test main makes its own.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier(dropPrivileges);
    child.start(program, { testCase });
    if (!child.waitForStarted())
        QSKIP(qPrintable(needs + QStringLiteral("cannot run %1: %2").arg(program, child.errorString())));
    if (!child.waitForFinished(ChildPatienceMs)) {
        child.kill();
        child.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("as user 65534, %1 did not end within %2 s:\n%3")
                             .arg(testCase)
                             .arg(ChildPatienceMs / 1000)
                             .arg(QString::fromUtf8(child.readAll()))));
    }
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit)
        QFAIL(qPrintable(QStringLiteral("as user 65534, %1 crashed:\n%2").arg(testCase, output)));
    if (child.exitCode() == CannotDrop && output.contains(QLatin1String(CannotDropMessage)))
        QSKIP(qPrintable(needs + QStringLiteral("could not be started as that user")));
    if (child.exitCode() != 0)
        QFAIL(qPrintable(QStringLiteral("as user 65534, %1 failed:\n%2").arg(testCase, output)));

    // The line QtTest writes for the case: PASS or SKIP, "Class::function(tag)".
    const QRegularExpression verdict(QStringLiteral("^(PASS|SKIP) +: \\S+::%1\\(%2\\)(.*)$")
                                         .arg(QRegularExpression::escape(function), QRegularExpression::escape(tag)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch line = verdict.match(output);
    if (!line.hasMatch())
        QFAIL(qPrintable(QStringLiteral("as user 65534, %1 was not run:\n%2").arg(testCase, output)));
    if (line.captured(1) == QLatin1String("SKIP"))
        QSKIP(qPrintable(QStringLiteral("as user 65534:") + line.captured(3)));
}

}
