// A small tmpfs mounted over a folder for one test and unmounted after it,
// and a way to fill it: the full disk of the save tests. Mounting needs root
// (the test command runs as root in CI); mounted() says whether it worked.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString& dir, const QString& size = QStringLiteral("64k"))
        : m_dir(dir)
    {
        m_mounted = ::geteuid() == 0
            && run(QStringLiteral("mount"),
                { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=") + size,
                    QStringLiteral("tmpfs"), dir });
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), { m_dir });
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    // Mounts it again read-only: a folder no save can write to.
    bool remountReadOnly() const
    {
        return run(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir });
    }

    // Writes `name` in the folder until the file system is full.
    bool fill(const QString& name = QStringLiteral("filler")) const
    {
        QFile filler(m_dir + QLatin1Char('/') + name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) { }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) { }
        return true;
    }

private:
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QString m_dir;
    bool m_mounted = false;
};
