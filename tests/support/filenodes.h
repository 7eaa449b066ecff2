// Special files for the save tests, made in a temporary folder (never under
// /dev): character devices like /dev/null and /dev/full (mknod needs root),
// a FIFO with or without a reader, a listening socket, and links to them.
#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

enum class SpecialKind { NullDevice, FullDevice, Fifo, Socket };

// Makes the node at `path`; false when the system refuses (mknod as a user).
inline bool makeSpecialFile(const QString& path, SpecialKind kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case SpecialKind::NullDevice:
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case SpecialKind::FullDevice:
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    case SpecialKind::Fifo:
        return ::mkfifo(name.constData(), 0666) == 0;
    case SpecialKind::Socket: {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd); // the node stays, with nobody listening
        return bound;
    }
    }
    return false;
}

// What kind of entry is at `path` now, not following a link: "char", "fifo",
// "socket", "file", "link" or "none".
inline QString entryKind(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("char");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    return S_ISREG(status.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

// A reader of a FIFO for as long as it lives, opened without waiting.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~FifoReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    FifoReader(FifoReader&&) = delete;
    FifoReader& operator=(FifoReader&&) = delete;
    bool isOpen() const { return m_fd >= 0; }
    // What is in the pipe now (up to its usual 64 KiB).
    QByteArray readAvailable()
    {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return bytes;
            bytes.append(buffer, qsizetype(n));
        }
    }

private:
    int m_fd = -1;
};
