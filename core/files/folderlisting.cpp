#include "folderlisting.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00; // + byte: a byte of a name that is not UTF-8

bool isAscii(const char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    }
    return true;
}

QString decodeName(const char* s, size_t n)
{
    if (isAscii(s, n))
        return QString::fromLatin1(s, qsizetype(n));
    return FileNames::decode(QByteArray(s, qsizetype(n)));
}

// Sort keys: the lower-case names as UTF-16 in big-endian byte order, one
// after another in one buffer, so that comparing bytes orders them as their
// code units, without a string per name.
struct Keyed {
    quint32 offset;
    quint32 length;
    quint32 index;
};

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

FolderSignature signatureOf(const struct stat& s)
{
    return { quint64(s.st_dev), quint64(s.st_ino), nanoseconds(s.st_mtim), nanoseconds(s.st_ctim) };
}

// Whether the entry at `path` is listed: a regular file, or a link to anything
// but a folder (refused when opened if it leads to no regular file; a dangling
// one is not listed). `isLink` says it is a link without asking; `link` is set
// when it is one.
bool listable(const char* path, bool isLink, bool& link)
{
    struct stat entry;
    if (!isLink) {
        if (::lstat(path, &entry) != 0)
            return false;
        if (!S_ISLNK(entry.st_mode))
            return S_ISREG(entry.st_mode);
    }
    link = true;
    return ::stat(path, &entry) == 0 && !S_ISDIR(entry.st_mode);
}

// Whether the name matches "*.ext" (the common case, without a regular
// expression) or the wildcard.
class NameMatch {
public:
    explicit NameMatch(const QString& pattern)
    {
        if (pattern.startsWith(u"*.") && !pattern.mid(1).contains(QRegularExpression(QStringLiteral("[*?\\[]"))))
            m_suffix = pattern.mid(1);
        else
            m_wildcard = QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
    }
    bool operator()(const QString& name) const
    {
        if (!m_suffix.isEmpty())
            return name.endsWith(m_suffix, Qt::CaseInsensitive);
        return m_wildcard.match(name).hasMatch();
    }

private:
    QString m_suffix;
    QRegularExpression m_wildcard;
};

}

namespace FileNames {

QString decode(const QByteArray& native)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(native);
    if (!utf8.hasError())
        return text;
    // Byte by byte: each valid UTF-8 sequence as its character, each other
    // byte as EscapeBase + byte.
    text.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(native.constData());
    const qsizetype n = native.size();
    for (qsizetype i = 0; i < n;) {
        int length = s[i] < 0x80    ? 1
            : (s[i] & 0xE0) == 0xC0 ? 2
            : (s[i] & 0xF0) == 0xE0 ? 3
            : (s[i] & 0xF8) == 0xF0 ? 4
                                    : 0;
        if (length > 1 && i + length <= n) {
            QStringDecoder one(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString c = one.decode(QByteArrayView(native.constData() + i, length));
            if (!one.hasError()) {
                text += c;
                i += length;
                continue;
            }
        }
        if (length == 1)
            text += QChar(char16_t(s[i]));
        else
            text += QChar(char16_t(EscapeBase + s[i]));
        ++i;
    }
    return text;
}

QByteArray encode(const QString& path)
{
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        const bool escaped
            = i < path.size() && path[i].unicode() >= EscapeBase + 0x80 && path[i].unicode() <= EscapeBase + 0xFF;
        if (i < path.size() && !escaped)
            continue;
        out += path.mid(from, i - from).toUtf8();
        if (escaped)
            out += char(path[i].unicode() - EscapeBase);
        from = i + 1;
    }
    return out;
}

QString shown(const QString& path)
{
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return !(u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF);
    };
    if (std::all_of(path.begin(), path.end(), plain))
        return path;
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF)
            out += QStringLiteral("\\x") + QString::number(u & 0xFF, 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

}

std::optional<FolderSignature> folderSignature(const QString& folder)
{
    struct stat s;
    if (::stat(FileNames::encode(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return std::nullopt;
    return signatureOf(s);
}

FolderListing listFolder(const QString& folder, const QString& pattern)
{
    FolderListing listing;
    const QByteArray native = FileNames::encode(folder);
    timespec readStart {};
    clock_gettime(CLOCK_REALTIME, &readStart);
    struct stat s;
    if (native.isEmpty() || ::stat(native.constData(), &s) != 0) {
        const int code = native.isEmpty() ? ENOENT : errno;
        listing.status = code == ENOENT ? FolderListing::Status::Missing
            : code == ENOTDIR           ? FolderListing::Status::NotAFolder
                                        : FolderListing::Status::Unreadable;
        listing.reason = qt_error_string(code);
        return listing;
    }
    if (!S_ISDIR(s.st_mode)) {
        listing.status = FolderListing::Status::NotAFolder;
        listing.reason = qt_error_string(ENOTDIR);
        return listing;
    }
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        listing.status = FolderListing::Status::Unreadable;
        listing.reason = qt_error_string(errno);
        return listing;
    }
    listing.signature = signatureOf(s);
    bool links = false;
    const NameMatch matches(pattern);
    std::vector<FolderListing::Entry> found;
    QByteArray path = native + '/';
    const qsizetype base = path.size();
    int readError = 0;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            readError = errno;
            break;
        }
        const char* name = e->d_name;
        if (name[0] == '.')
            continue; // ".", ".." and hidden files
        const size_t length = strlen(name);
        bool listed = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            path.truncate(base);
            path.append(name, qsizetype(length));
            listed = listable(path.constData(), e->d_type == DT_LNK, links);
        }
        if (!listed)
            continue;
        QString decoded = decodeName(name, length);
        if (!matches(decoded))
            continue;
        QString shown = FileNames::shown(decoded);
        found.push_back({ std::move(shown), std::move(decoded) });
    }
    ::closedir(dir);
    if (readError != 0) {
        listing.status = FolderListing::Status::Unreadable;
        listing.reason = qt_error_string(readError);
        return listing;
    }
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    std::vector<unsigned char> keys;
    for (size_t i = 0; i < found.size(); ++i) {
        const QString lower = found[i].name.toLower();
        keyed.push_back({ quint32(keys.size()), quint32(2 * lower.size()), quint32(i) });
        for (const QChar c : lower) {
            keys.push_back(static_cast<unsigned char>(c.unicode() >> 8));
            keys.push_back(static_cast<unsigned char>(c.unicode() & 0xFF));
        }
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int c = std::memcmp(keys.data() + a.offset, keys.data() + b.offset, std::min(a.length, b.length));
        if (c != 0)
            return c < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return found[a.index].name < found[b.index].name;
    });
    listing.entries.reserve(found.size());
    for (const Keyed& k : keyed)
        listing.entries.push_back(std::move(found[k.index]));
    listing.status = FolderListing::Status::Listed;
    listing.links = links;
    // A change within the clock's grain of the read could leave the folder's
    // time as it is; a change a full second before cannot.
    listing.reusable = !links && nanoseconds(s.st_mtim) < nanoseconds(readStart) - 1000000000
        && nanoseconds(s.st_ctim) < nanoseconds(readStart) - 1000000000;
    return listing;
}

bool listsBefore(const QString& a, const QString& b)
{
    // As listFolder sorts: the lower-case names by code unit, then the names.
    const int c = a.toLower().compare(b.toLower(), Qt::CaseSensitive);
    return c != 0 ? c < 0 : a < b;
}

std::optional<FolderListing::Entry> listedEntry(
    const QString& folder, const QByteArray& name, const QString& pattern, bool& link)
{
    link = false;
    if (name.isEmpty() || name.startsWith('.') || name.contains('/'))
        return std::nullopt;
    const QByteArray path = FileNames::encode(folder) + '/' + name;
    if (!listable(path.constData(), false, link))
        return std::nullopt;
    QString decoded = decodeName(name.constData(), size_t(name.size()));
    if (!NameMatch(pattern)(decoded))
        return std::nullopt;
    QString shown = FileNames::shown(decoded);
    return FolderListing::Entry { std::move(shown), std::move(decoded) };
}

namespace {

// File systems whose every change passes through this machine's kernel, and
// so is reported.
bool reportsEveryChange(unsigned long type)
{
    switch (type) {
    case EXT4_SUPER_MAGIC: // and ext2, ext3
    case TMPFS_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

constexpr uint32_t Reported
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}

bool FolderWatch::start(const QString& folder)
{
    stop();
    const QByteArray native = FileNames::encode(folder);
    if (native.isEmpty())
        return false;
    // The watch is set through an open descriptor of the folder, so that the
    // folder watched is the one whose device and inode are kept, whatever
    // the path leads to meanwhile.
    const int dir = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    struct statfs fs;
    struct stat s;
    bool watching = ::fstatfs(dir, &fs) == 0 && reportsEveryChange(static_cast<unsigned long>(fs.f_type))
        && ::fstat(dir, &s) == 0;
    if (watching) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(dir);
        watching = m_fd >= 0 && ::inotify_add_watch(m_fd, self.constData(), Reported) >= 0;
    }
    ::close(dir);
    if (!watching) {
        stop();
        return false;
    }
    m_device = quint64(s.st_dev);
    m_inode = quint64(s.st_ino);
    return true;
}

void FolderWatch::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FolderWatch::watches(const FolderSignature& folder) const
{
    return m_fd >= 0 && folder.device == m_device && folder.inode == m_inode;
}

std::optional<std::vector<QByteArray>> FolderWatch::takeChangedNames()
{
    if (m_fd < 0)
        return std::nullopt;
    std::vector<QByteArray> names;
    bool accounted = true;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            accounted = false;
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // An event without a name is one of the folder's own (or the
            // queue's overflow): what it did to the list cannot be told.
            if (event->len == 0 || (event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
                accounted = false;
                continue;
            }
            names.emplace_back(event->name, qsizetype(strnlen(event->name, event->len)));
        }
    }
    if (!accounted)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
