#include "safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Stage = SaveFailure::Stage;

// What a save does with the entry at a path, links followed.
enum class Target {
    Replaced, // nothing there, a regular file, a folder or a link to nothing: the temporary-file save
    WrittenInto, // a character device or a FIFO
    Refused, // a socket, a block device or another kind
};

Target targetOf(const struct stat& status)
{
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
        return Target::WrittenInto;
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return Target::Replaced;
    return Target::Refused;
}

std::optional<struct stat> statusOf(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString refusal(const struct stat& status)
{
    const char* kind = S_ISSOCK(status.st_mode) ? "a socket"
        : S_ISBLK(status.st_mode)               ? "a block device"
                                                : "not a regular file";
    return QStringLiteral("it is %1; only regular files, character devices and FIFOs are written")
        .arg(QLatin1String(kind));
}

// Writing into a FIFO whose reader has gone raises SIGPIPE, which would end
// the program: it is held back while the guard lives, and one raised is
// taken away again, so that the write fails with "Broken pipe" instead.
class BrokenPipeGuard {
public:
    BrokenPipeGuard()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
    }
    ~BrokenPipeGuard()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        if (!m_wasPending) {
            const timespec none {};
            while (sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) { }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard(BrokenPipeGuard&&) = delete;
    BrokenPipeGuard& operator=(BrokenPipeGuard&&) = delete;

private:
    sigset_t m_previous {};
    bool m_wasPending = false;
};

// A character device or a FIFO written into as it is: opened without
// creating or truncating anything, and without waiting for a reader.
// Nothing when the entry turned out to be a regular file after all (it was
// replaced meanwhile), so that the caller saves as for a file.
std::optional<std::optional<SaveFailure>> writeInto(const QString& path, const SaveWriter& write)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENXIO)
            return SaveFailure { Stage::Open, QStringLiteral("it is a FIFO that nothing reads from") };
        return SaveFailure { Stage::Open, systemReason(error) };
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0 || targetOf(status) != Target::WrittenInto) {
        ::close(fd);
        if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
            return std::nullopt;
        return SaveFailure { Stage::Open, refusal(status) };
    }
    // A reader is there: from now on a full FIFO waits for it to read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    const BrokenPipeGuard guard;
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return SaveFailure { Stage::Open, file.errorString() };
    }
    QString writerError;
    if (!write(file, &writerError)) {
        const QString why = !writerError.isEmpty() ? writerError
            : file.error() != QFileDevice::NoError ? file.errorString()
                                                   : QStringLiteral("the content could not be written");
        return SaveFailure { Stage::Write, why };
    }
    bool flushed = file.flush();
    if (!flushed)
        flushed = file.flush();
    if (!flushed || file.error() != QFileDevice::NoError)
        return SaveFailure { Stage::Finish, file.errorString() };
    file.close();
    return std::optional<SaveFailure>();
}

QString failure(const QString& path, const QString& why)
{
    return QStringLiteral("cannot save %1: %2").arg(QDir::toNativeSeparators(path), why);
}

}

bool saveReplacesEntry(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return false;
    const std::optional<struct stat> status = statusOf(path);
    return !status || targetOf(*status) == Target::Replaced;
}

std::optional<SaveFailure> saveFileAtomically(const QString& path, const SaveWriter& write)
{
    if (const std::optional<struct stat> status = statusOf(path)) {
        switch (targetOf(*status)) {
        case Target::Replaced:
            break;
        case Target::WrittenInto:
            if (auto written = writeInto(path, write))
                return *written;
            break;
        case Target::Refused:
            return SaveFailure { Stage::Open, refusal(*status) };
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveFailure { Stage::Open, file.errorString() };

    QString writerError;
    if (!write(file, &writerError)) {
        // The writer's own reason, or the device's when the writer had none.
        const QString why = !writerError.isEmpty() ? writerError
            : file.error() != QFileDevice::NoError ? file.errorString()
                                                   : QStringLiteral("the content could not be written");
        file.cancelWriting();
        return SaveFailure { Stage::Write, why };
    }
    // QSaveFile::commit() ignores a failure of its final flush, and a small file
    // is written by that flush alone; so flush here and check before replacing.
    // A flush that stops part-way (the disk filled up) gives no reason; the
    // second writes the rest again and gives the system's.
    bool flushed = file.flush();
    if (!flushed)
        flushed = file.flush();
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return SaveFailure { Stage::Finish, why };
    }
    if (!file.commit())
        return SaveFailure { Stage::Finish, file.errorString() };
    return std::nullopt;
}

std::optional<QString> saveFileSafely(const QString& path, const SaveWriter& write)
{
    if (const auto failed = saveFileAtomically(path, write))
        return failure(path, failed->reason);
    return std::nullopt;
}

static SaveWriter bytesWriter(const QByteArray& bytes)
{
    return [bytes](QIODevice& device, QString* error) {
        // A write that stops part-way gives no reason: the rest is written
        // again, which fails with the system's reason (or completes).
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = device.write(bytes.constData() + written, bytes.size() - written);
            if (n <= 0) {
                *error = device.errorString();
                return false;
            }
            written += n;
        }
        return true;
    };
}

std::optional<QString> saveFileSafely(const QString& path, const QByteArray& bytes)
{
    return saveFileSafely(path, bytesWriter(bytes));
}

std::optional<SaveFailure> saveFileAtomically(const QString& path, const QByteArray& bytes)
{
    return saveFileAtomically(path, bytesWriter(bytes));
}
