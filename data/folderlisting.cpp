/*
 * Lists the visible files of a folder that match a pattern, sorted without regard to case, and
 * takes a signature by which a later change of the folder can be noticed. Names travel as QString:
 * bytes that are not UTF-8 become lone code units on decoding, turn back into bytes when a path
 * goes to the system, and appear as \xNN on screen. listFolder runs in a fixed order: stat, read,
 * match, sort, then decide whether the result may be reused. Each failure returns early with a
 * status and the system's reason.
 */
#include "folderlisting.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00; // + byte: a byte of a name that is not UTF-8

// The cast matters where char is signed: bytes from 0x80 up would compare as negative.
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
    // Position in the unsorted list; sorting moves these small records instead of the entries.
    quint32 index;
};

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The change time is included because a program can set the modification time back, while the
// change time still moves.
FolderSignature signatureOf(const struct stat& s)
{
    return { quint64(s.st_dev), quint64(s.st_ino), nanoseconds(s.st_mtim), nanoseconds(s.st_ctim) };
}

// Whether the name matches "*.ext" (the common case, without a regular
// expression) or the wildcard.
class NameMatch {
public:
    explicit NameMatch(const QString& pattern)
    {
        // "*.csv" is kept as the suffix ".csv"; "*.c*" has a second wildcard and takes the regular
        // expression.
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
        // The lead byte announces the length of the sequence; 0 marks a byte that cannot start
        // one.
        int length = s[i] < 0x80    ? 1
            : (s[i] & 0xE0) == 0xC0 ? 2
            : (s[i] & 0xF0) == 0xE0 ? 3
            : (s[i] & 0xF8) == 0xF0 ? 4
                                    : 0;
        // The bound keeps a cut-off sequence from reading past the end. In "caf" followed by 0xE9,
        // that byte announces 3 bytes but only 1 is left, so it becomes U+DCE9.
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
        // Only one byte is passed over after a failure, so a valid sequence starting at the next
        // byte is still found.
        ++i;
    }
    return text;
}

QByteArray encode(const QString& path)
{
    QByteArray out;
    qsizetype from = 0;
    // Runs one step past the last character so that the plain text after the last escape is
    // written too.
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
    // A path without escaped bytes is returned as it is; otherwise U+DCE9, for example, is written
    // as \xE9.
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
    // Read before the stat and the directory, so the one-second margin at the end counts from
    // before anything was looked at.
    clock_gettime(CLOCK_REALTIME, &readStart);
    struct stat s;
    if (native.isEmpty() || ::stat(native.constData(), &s) != 0) {
        // An empty path never reaches stat, so errno would say nothing about it; it counts as
        // missing.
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
    // These times are from before the read, so a folder that changes during it is not recorded
    // with its newer times.
    listing.signature = signatureOf(s);
    // Set when an entry has to be followed as a link: its target can change without touching the
    // folder's times, so the signature could not vouch for the listing.
    bool links = false;
    const NameMatch matches(pattern);
    std::vector<FolderListing::Entry> found;
    QByteArray path = native + '/';
    const qsizetype base = path.size();
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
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
        // Some file systems report no entry type. Such entries are looked up, as links are; a
        // plain DT_REG entry costs no extra system call.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // The buffer is cut back to the folder and its slash, then reused for the next name.
            path.truncate(base);
            path.append(name, qsizetype(length));
            struct stat entry;
            // If lstat fails or finds a link, the entry takes the link branch below.
            if (e->d_type == DT_UNKNOWN && ::lstat(path.constData(), &entry) == 0 && !S_ISLNK(entry.st_mode)) {
                listed = S_ISREG(entry.st_mode);
            } else {
                // A link to anything but a folder is listed (and refused
                // when opened if it leads to no regular file); a dangling one is not.
                links = true;
                listed = ::stat(path.constData(), &entry) == 0 && !S_ISDIR(entry.st_mode);
            }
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
    // A read that broke off returns no entries, so a partial list is not taken for the whole
    // folder.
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
        // Offset and length count bytes, hence two per code unit.
        keyed.push_back({ quint32(keys.size()), quint32(2 * lower.size()), quint32(i) });
        for (const QChar c : lower) {
            // High byte first: U+00E9 gives 00 E9 and U+0142 gives 01 42, so memcmp puts them in
            // code unit order.
            keys.push_back(static_cast<unsigned char>(c.unicode() >> 8));
            keys.push_back(static_cast<unsigned char>(c.unicode() & 0xFF));
        }
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int c = std::memcmp(keys.data() + a.offset, keys.data() + b.offset, std::min(a.length, b.length));
        if (c != 0)
            return c < 0;
        // When one key begins with the other, the shorter comes first.
        if (a.length != b.length)
            return a.length < b.length;
        // Names that differ only in case have equal keys; comparing the originals puts "A.csv"
        // before "a.csv" whatever order the folder returned them in.
        return found[a.index].name < found[b.index].name;
    });
    listing.entries.reserve(found.size());
    for (const Keyed& k : keyed)
        listing.entries.push_back(std::move(found[k.index]));
    listing.status = FolderListing::Status::Listed;
    // A change within the clock's grain of the read could leave the folder's
    // time as it is; a change a full second before cannot.
    listing.reusable = !links && nanoseconds(s.st_mtim) < nanoseconds(readStart) - 1000000000
        && nanoseconds(s.st_ctim) < nanoseconds(readStart) - 1000000000;
    return listing;
}
