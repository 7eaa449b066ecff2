#include "kermatablefile.h"

#include "folderlisting.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TableFileLimits::MaxFieldBytes;
using TableFileLimits::MaxTitleBytes;

constexpr int FieldCount = 1 + 2 * TablePointCount; // density and 117 pairs
constexpr int ShownTextLength = 32; // characters of a bad field quoted in a message

// Sequential reading of bytes in memory, counting lines; CR LF, LF and a lone
// CR each end a line. Notes whether the parse looked at the end of the bytes,
// which for a file read in part means that more of it may be needed.
class ByteReader {
public:
    static constexpr int End = -1;

    explicit ByteReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    // The next byte (0 to 255) without taking it, End at the end of the bytes.
    int peek()
    {
        if (m_pos >= m_bytes.size()) {
            m_reachedEnd = true;
            return End;
        }
        return static_cast<unsigned char>(m_bytes[m_pos]);
    }
    void skip() { ++m_pos; }
    // Takes one line end (CR LF counts as one).
    void takeLineEnd()
    {
        if (peek() == '\r') {
            skip();
            if (peek() == '\n')
                skip();
        } else {
            skip();
        }
        ++m_line;
    }
    int line() const { return m_line; }
    bool reachedEnd() const { return m_reachedEnd; }

    static bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
    static bool isBlank(int c) { return c == ' ' || c == '\t'; }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_reachedEnd = false;
};

// Kana, kanji, CJK punctuation and the full- and half-width forms: what a
// Japanese title is written in besides ASCII.
bool isJapaneseScript(char16_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) // CJK punctuation, hiragana, katakana
        || (c >= 0x31F0 && c <= 0x31FF) // katakana extensions
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) // kanji
        || (c >= 0xF900 && c <= 0xFAFF) // compatibility kanji
        || (c >= 0xFF00 && c <= 0xFFEF); // full-width forms, half-width katakana
}

bool hasJapaneseScript(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isJapaneseScript(c.unicode()); });
}

// Every character past ASCII is Japanese script (kanji, kana, full-width
// forms); a Shift-JIS reading that yields Greek, Cyrillic or box drawing is
// not taken over a valid UTF-8 one.
bool allNonAsciiJapanese(const QString& text)
{
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 || isJapaneseScript(c.unicode()); });
}

// A character past ASCII that is a letter inside a word of ASCII letters, as
// the accents of "Café" or "naïve" are: the mark of a UTF-8 Latin title.
bool hasAccentInLatinWord(const QString& text)
{
    auto asciiLetter
        = [&text](qsizetype i) { return i >= 0 && i < text.size() && text[i].unicode() < 0x80 && text[i].isLetter(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80 && text[i].isLetterOrNumber() && (asciiLetter(i - 1) || asciiLetter(i + 1)))
            return true;
    }
    return false;
}

QString decodeBytes(QByteArray bytes)
{
    // A byte-order mark settles it: UTF-8.
    const bool markedUtf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (markedUtf8)
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString asUtf8 = utf8.decode(bytes);
    const bool validUtf8 = !utf8.hasError();
    if (markedUtf8 && validUtf8)
        return asUtf8;
    QStringDecoder shiftJis("Shift_JIS", QStringConverter::Flag::Stateless);
    if (shiftJis.isValid()) {
        QString asShiftJis = shiftJis.decode(bytes);
        if (!shiftJis.hasError()) {
            if (!validUtf8)
                return asShiftJis;
            // Both readings are valid, as for the half-width katakana
            // "ﾃｽﾃｽ" (C3 BD C3 BD, "ýý" in UTF-8): the Japanese one wins,
            // unless the UTF-8 one is Japanese itself or reads as accented
            // Latin words.
            if (asShiftJis != asUtf8 && !hasJapaneseScript(asUtf8) && hasJapaneseScript(asShiftJis)
                && allNonAsciiJapanese(asShiftJis) && !hasAccentInLatinWord(asUtf8))
                return asShiftJis;
        }
    }
    return asUtf8; // valid UTF-8, or neither: UTF-8 with replacement characters
}

// Control characters written as \xNN, so that a message stays on one line;
// the bytes of a file name that is not UTF-8 too.
QString printable(const QString& raw)
{
    const QString text = FileNames::shown(raw);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString shownText(const std::string& bytes)
{
    QString text = printable(decodeBytes(QByteArray(bytes.data(), qsizetype(bytes.size()))));
    if (text.size() > ShownTextLength)
        text = text.left(ShownTextLength) + QChar(0x2026);
    return text;
}

QString quoted(const std::string& bytes) { return QLatin1Char('"') + shownText(bytes) + QLatin1Char('"'); }

QString fieldName(int field)
{
    if (field == 1)
        return QStringLiteral("field 1 (density)");
    if (field % 2 == 0)
        return QStringLiteral("field %1 (energy of pair %2)").arg(field).arg(field / 2);
    return QStringLiteral("field %1 (kerma factor of pair %2)").arg(field).arg(field / 2);
}

QString fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral(" (it is a directory)");
    if (S_ISFIFO(mode))
        return QStringLiteral(" (it is a named pipe)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral(" (it is a device)");
    if (S_ISSOCK(mode))
        return QStringLiteral(" (it is a socket)");
    return {};
}

enum class NumberStatus { Read, NotANumber, TooLarge, TooSmall };

struct ParsedNumber {
    NumberStatus status = NumberStatus::NotANumber;
    double value = 0.0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with an optional fraction after ".", an optional exponent of "E" or "e",
// an optional sign and digits; the nearest double, whatever the locale.
ParsedNumber parseDecimal(std::string_view text)
{
    const size_t n = text.size();
    size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t mantissaStart = i;
    size_t integerDigits = 0;
    size_t fractionDigits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++integerDigits;
    const size_t pointAt = i;
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i)
            ++fractionDigits;
    }
    if (integerDigits + fractionDigits == 0)
        return {};
    const size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        size_t exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i, ++exponentDigits)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000LL);
        if (exponentDigits == 0)
            return {};
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return {};

    ParsedNumber parsed;
    const size_t start = text[0] == '+' ? 1 : 0; // std::from_chars takes "-" but not "+"
    const auto result = std::from_chars(text.data() + start, text.data() + n, parsed.value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: the decimal exponent of the first non-zero digit tells which.
        const std::string_view mantissa = text.substr(mantissaStart, mantissaEnd - mantissaStart);
        const size_t firstNonZero = mantissa.find_first_of("123456789");
        const size_t point = pointAt - mantissaStart;
        if (firstNonZero == std::string_view::npos)
            return {};
        const long long leading
            = firstNonZero < point ? (long long)(point - firstNonZero) - 1 : -(long long)(firstNonZero - point);
        parsed.status = exponent + leading < 0 ? NumberStatus::TooSmall : NumberStatus::TooLarge;
        parsed.value = 0.0;
        return parsed;
    }
    if (result.ec != std::errc() || result.ptr != text.data() + n || !std::isfinite(parsed.value))
        return {};
    parsed.status = NumberStatus::Read;
    return parsed;
}

enum class FieldStatus { Read, FileEnds, Empty, NoClosingQuote, QuoteTooLong, TextAfterQuote, TooLong };

struct RawField {
    FieldStatus status = FieldStatus::Read;
    std::string text;
    int line = 0;
};

// A table file's bytes: the title line, then one field after another.
class TableParser {
public:
    TableParser(const QByteArray& bytes, const QString& path)
        : m_path(path)
        , m_in(bytes)
    {
    }
    bool reachedEnd() const { return m_in.reachedEnd(); }

    std::optional<TableReadError> readTitle(QString& title);

    struct Number {
        std::optional<double> value; // set when the field is a number, positive or not
        std::optional<TableReadError> error;
    };
    // Reads field `field` as a finite number greater than 0; `fieldsNeeded` is for the message of a short file.
    Number readNumber(int field, int fieldsNeeded);

private:
    TableReadError error(int line, int field, const QString& what) const { return { m_path, line, field, what }; }
    RawField readRawField();

    QString m_path;
    ByteReader m_in;
    int m_lastItemLine = 1;
};

std::optional<TableReadError> TableParser::readTitle(QString& title)
{
    QByteArray bytes;
    if (m_in.peek() == ByteReader::End)
        return error(0, 0, QStringLiteral("is empty"));
    for (;;) {
        const int c = m_in.peek();
        if (c == ByteReader::End)
            break;
        if (ByteReader::isLineEnd(c)) {
            m_in.takeLineEnd();
            break;
        }
        if (bytes.size() >= MaxTitleBytes)
            return error(1, 0, QStringLiteral("has a title line longer than %1 bytes").arg(MaxTitleBytes));
        bytes += char(c);
        m_in.skip();
    }
    title = decodeBytes(bytes);
    m_lastItemLine = 1;
    return std::nullopt;
}

RawField TableParser::readRawField()
{
    RawField f;
    f.line = m_in.line();
    int consumed = 0;
    auto fail = [&f](FieldStatus status) {
        f.status = status;
        return f;
    };
    int c;
    while (ByteReader::isBlank(c = m_in.peek())) {
        if (++consumed > MaxFieldBytes)
            return fail(FieldStatus::TooLong);
        m_in.skip();
    }
    f.line = m_in.line();
    if (c == ByteReader::End)
        return fail(FieldStatus::FileEnds);
    if (c == ',' || ByteReader::isLineEnd(c))
        return fail(FieldStatus::Empty);

    if (c == '"') {
        m_in.skip();
        for (;;) {
            c = m_in.peek();
            if (c == ByteReader::End)
                return fail(FieldStatus::NoClosingQuote);
            if (++consumed > MaxFieldBytes)
                return fail(FieldStatus::QuoteTooLong);
            if (c == '"') {
                m_in.skip();
                break;
            }
            if (ByteReader::isLineEnd(c)) {
                m_in.takeLineEnd();
                f.text += '\n';
            } else {
                f.text += char(c);
                m_in.skip();
            }
        }
        while (ByteReader::isBlank(c = m_in.peek())) {
            if (++consumed > MaxFieldBytes)
                return fail(FieldStatus::TooLong);
            m_in.skip();
        }
        if (c == ',') {
            m_in.skip();
        } else if (ByteReader::isLineEnd(c)) {
            m_in.takeLineEnd();
        } else if (c != ByteReader::End) {
            f.text.clear();
            while (
                (c = m_in.peek()) >= 0 && c != ',' && !ByteReader::isLineEnd(c) && f.text.size() <= ShownTextLength) {
                f.text += char(c);
                m_in.skip();
            }
            return fail(FieldStatus::TextAfterQuote);
        }
        // Blanks inside the quotes are not part of the number either.
        const size_t first = f.text.find_first_not_of(" \t");
        f.text = first == std::string::npos ? std::string()
                                            : f.text.substr(first, f.text.find_last_not_of(" \t") - first + 1);
        return f.text.empty() ? fail(FieldStatus::Empty) : f;
    }

    for (;;) {
        c = m_in.peek();
        if (c == ByteReader::End)
            break;
        if (c == ',') {
            m_in.skip();
            break;
        }
        if (ByteReader::isLineEnd(c)) {
            m_in.takeLineEnd();
            break;
        }
        if (++consumed > MaxFieldBytes)
            return fail(FieldStatus::TooLong);
        f.text += char(c);
        m_in.skip();
    }
    f.text.erase(f.text.find_last_not_of(" \t") + 1);
    return f;
}

TableParser::Number TableParser::readNumber(int field, int fieldsNeeded)
{
    const RawField raw = readRawField();
    // Named only for a message: a table has thousands of fields that are read well.
    const auto name = [field] { return fieldName(field); };
    Number number;
    switch (raw.status) {
    case FieldStatus::Read:
        break;
    case FieldStatus::FileEnds: {
        const QString after = field == 1 ? QStringLiteral("the title line") : fieldName(field - 1);
        const QString needed = fieldsNeeded == 1 ? QStringLiteral("field 1 (density) is needed")
                                                 : QStringLiteral("%1 fields are needed").arg(fieldsNeeded);
        number.error
            = error(m_lastItemLine, field, QStringLiteral("ends after ") + after + QStringLiteral("; ") + needed);
        return number;
    }
    case FieldStatus::Empty:
        number.error = error(raw.line, field, name() + QStringLiteral(" is empty"));
        return number;
    case FieldStatus::NoClosingQuote:
        number.error = error(raw.line, field, name() + QStringLiteral(" has no closing quote"));
        return number;
    case FieldStatus::TextAfterQuote:
        number.error
            = error(raw.line, field, name() + QStringLiteral(" has text after its closing quote: ") + quoted(raw.text));
        return number;
    case FieldStatus::QuoteTooLong:
        number.error = error(
            raw.line, field, name() + QStringLiteral(" has no closing quote within %1 bytes").arg(MaxFieldBytes));
        return number;
    case FieldStatus::TooLong:
        number.error = error(raw.line, field, name() + QStringLiteral(" is longer than %1 bytes").arg(MaxFieldBytes));
        return number;
    }
    m_lastItemLine = raw.line;

    const ParsedNumber parsed = parseDecimal(raw.text);
    switch (parsed.status) {
    case NumberStatus::Read:
        number.value = parsed.value;
        if (!(parsed.value > 0.0))
            number.error = error(raw.line, field, name() + QStringLiteral(" is not positive: ") + shownText(raw.text));
        break;
    case NumberStatus::TooSmall:
        number.value = 0.0;
        number.error = error(raw.line, field,
            name() + QStringLiteral(" is not positive: ") + shownText(raw.text)
                + QStringLiteral(" (too small for a double, rounds to 0)"));
        break;
    case NumberStatus::TooLarge:
        number.error = error(raw.line, field,
            name() + QStringLiteral(" is out of range: ") + shownText(raw.text)
                + QStringLiteral(" (too large for a double)"));
        break;
    case NumberStatus::NotANumber:
        number.error = error(raw.line, field, name() + QStringLiteral(" is not a number: ") + quoted(raw.text));
        break;
    }
    return number;
}

// The preview and the table from bytes in memory; `reachedEnd`, when given,
// is set when the parse looked at the end of the bytes before it decided.
TablePreview parsePreview(const QByteArray& bytes, const QString& path, bool* reachedEnd)
{
    TableParser parser(bytes, path);
    TablePreview preview;
    const auto finish = [&]() -> TablePreview {
        if (reachedEnd)
            *reachedEnd = parser.reachedEnd();
        return preview;
    };
    QString title;
    if (auto failure = parser.readTitle(title)) {
        preview.error = failure;
        return finish();
    }
    preview.title = title;
    const auto density = parser.readNumber(1, 1);
    preview.density = density.value;
    preview.error = density.error;
    return finish();
}

std::variant<KermaTable, TableReadError> parseTable(const QByteArray& bytes, const QString& path, bool* reachedEnd)
{
    TableParser parser(bytes, path);
    const auto finish = [&](std::variant<KermaTable, TableReadError> result) {
        if (reachedEnd)
            *reachedEnd = parser.reachedEnd();
        return result;
    };
    KermaTable table;
    if (auto failure = parser.readTitle(table.title))
        return finish(*failure);
    int field = 1;
    auto next = [&parser, &field](double& value) -> std::optional<TableReadError> {
        const auto number = parser.readNumber(field++, FieldCount);
        if (number.error)
            return number.error;
        value = *number.value;
        return std::nullopt;
    };
    if (auto failure = next(table.density))
        return finish(*failure);
    for (int i = 0; i < TablePointCount; ++i) {
        if (auto failure = next(table.energies[size_t(i)]))
            return finish(*failure);
        if (auto failure = next(table.kermas[size_t(i)]))
            return finish(*failure);
    }
    return finish(table);
}

// Opens `path` for reading if it is a regular file, or with PipesToo a pipe;
// never blocks on a device, nor on a FIFO unless pipes are asked for (then
// it waits for the FIFO's writer, as any reader of a named pipe does).
std::variant<int, TableReadError> openTableFile(const QString& path, TableOpening opening)
{
    const QByteArray native = FileNames::encode(path); // a listed name that is not UTF-8 keeps its bytes
    if (native.isEmpty() || native.contains('\0'))
        return TableReadError { path, 0, 0, QStringLiteral("cannot be opened: ") + qt_error_string(ENOENT) };
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    struct stat ahead;
    if (opening == TableOpening::PipesToo && ::stat(native.constData(), &ahead) == 0 && S_ISFIFO(ahead.st_mode))
        flags &= ~O_NONBLOCK;
    int fd;
    do {
        fd = ::open(native.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return TableReadError { path, 0, 0, QStringLiteral("cannot be opened: ") + qt_error_string(errno) };
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return TableReadError { path, 0, 0, QStringLiteral("cannot be opened: ") + qt_error_string(code) };
    }
    const bool pipe = S_ISFIFO(status.st_mode) && opening == TableOpening::PipesToo;
    if (!S_ISREG(status.st_mode) && !pipe) {
        ::close(fd);
        return TableReadError { path, 0, 0, QStringLiteral("is not a regular file") + fileKind(status.st_mode) };
    }
    if (pipe && (flags & O_NONBLOCK) != 0) {
        // A pipe found only after opening (the name changed in between): read it blocking.
        const int now = ::fcntl(fd, F_GETFL);
        if (now == -1 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) == -1) {
            const int code = errno;
            ::close(fd);
            return TableReadError { path, 0, 0, QStringLiteral("cannot be opened: ") + qt_error_string(code) };
        }
    }
    return fd;
}

// The most bytes a parse can look at before it decides: the title line with
// its line end, then each field at its limit (a quoted field may hold line
// ends, and a bad one is quoted a little further), and one byte past them.
constexpr qsizetype MaxFieldSpan = 2 * MaxFieldBytes + 64;
constexpr qsizetype PreviewBytes = MaxTitleBytes + 2 + MaxFieldSpan + 1;
static_assert(TableFileLimits::MaxFileBytes == MaxTitleBytes + 2 + FieldCount * MaxFieldSpan + 1);

// Reads `fd` from where it stands, a block at a time, until `decided` says
// the bytes so far are enough, the input ends, or `maxBytes` are read.
// `decided` is given the bytes read so far; `path` is what a failure names.
template <typename Decided>
std::variant<QByteArray, TableReadError> readAsNeeded(int fd, const QString& path, qsizetype maxBytes, Decided decided)
{
    QByteArray bytes;
    qsizetype target = std::min<qsizetype>(16384, maxBytes);
    for (;;) {
        // Fill up to `target`, or to the end of the input.
        qsizetype have = bytes.size();
        bytes.resize(target);
        bool atEnd = false;
        while (have < target) {
            const ssize_t n = ::read(fd, bytes.data() + have, size_t(target - have));
            if (n > 0) {
                have += n;
            } else if (n == 0) {
                atEnd = true;
                break;
            } else if (errno != EINTR) {
                const int code = errno != 0 ? errno : EIO;
                return TableReadError { path, 0, 0, QStringLiteral("cannot be read: ") + qt_error_string(code) };
            }
        }
        bytes.resize(have);
        if (atEnd || have >= maxBytes || decided(bytes))
            return bytes;
        target = std::min(maxBytes, 2 * target);
    }
}

// The only code of the reader that opens files. Reads the file at `path`
// from its start (see readAsNeeded); nothing stays open afterwards.
template <typename Decided>
std::variant<QByteArray, TableReadError> readFileAsNeeded(
    const QString& path, qsizetype maxBytes, Decided decided, TableOpening opening = TableOpening::RegularFilesOnly)
{
    auto opened = openTableFile(path, opening);
    if (auto* failure = std::get_if<TableReadError>(&opened))
        return *failure;
    const int fd = std::get<int>(opened);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    return readAsNeeded(fd, path, maxBytes, decided);
}

// The table from bytes read by `read`, which is given when to stop.
template <typename Read> std::variant<KermaTable, TableReadError> readTableWith(const QString& path, Read read)
{
    auto bytes = read([&path](const QByteArray& sofar) {
        bool reachedEnd = false;
        parseTable(sofar, path, &reachedEnd);
        return !reachedEnd;
    });
    if (auto* failure = std::get_if<TableReadError>(&bytes))
        return *failure;
    return parseTable(std::get<QByteArray>(bytes), path, nullptr);
}
}

QString TableReadError::message() const
{
    QString out = printable(path);
    if (line > 0)
        out += QStringLiteral(", line %1").arg(line);
    return out + QStringLiteral(": ") + what;
}

TablePreview parseTablePreview(const QByteArray& bytes, const QString& path)
{
    return parsePreview(bytes, path, nullptr);
}

std::variant<KermaTable, TableReadError> parseKermaTable(const QByteArray& bytes, const QString& path)
{
    return parseTable(bytes, path, nullptr);
}

TablePreview ReadTablePreview(const QString& path)
{
    auto read = readFileAsNeeded(path, PreviewBytes, [&path](const QByteArray& bytes) {
        bool reachedEnd = false;
        parsePreview(bytes, path, &reachedEnd);
        return !reachedEnd;
    });
    if (auto* failure = std::get_if<TableReadError>(&read)) {
        TablePreview preview;
        preview.error = *failure;
        return preview;
    }
    return parsePreview(std::get<QByteArray>(read), path, nullptr);
}

std::variant<KermaTable, TableReadError> readKermaTable(const QString& path, TableOpening opening)
{
    return readTableWith(
        path, [&](auto decided) { return readFileAsNeeded(path, TableFileLimits::MaxFileBytes, decided, opening); });
}

std::variant<KermaTable, TableReadError> readKermaTable(int fd, const QString& shownName)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return TableReadError { shownName, 0, 0, QStringLiteral("cannot be read: ") + qt_error_string(errno) };
    if (S_ISDIR(status.st_mode))
        return TableReadError { shownName, 0, 0, QStringLiteral("is not a regular file") + fileKind(status.st_mode) };
    return readTableWith(
        shownName, [&](auto decided) { return readAsNeeded(fd, shownName, TableFileLimits::MaxFileBytes, decided); });
}

void StoreTable(const KermaTable& table, ViewState& state)
{
    for (int i = 1; i <= TablePointCount; ++i) {
        state.EnergyTable[size_t(i)] = table.energies[size_t(i - 1)];
        state.KermaTable[size_t(i)] = table.kermas[size_t(i - 1)];
    }
}

std::optional<TableReadError> ReadTableFile(const QString& path, ViewState& state)
{
    auto result = readKermaTable(path);
    if (auto* failure = std::get_if<TableReadError>(&result))
        return *failure;
    StoreTable(std::get<KermaTable>(result), state);
    return std::nullopt;
}
