// The kerma table reader: the layouts and field forms of the format, the title
// encodings and each error with its message, parsed from memory; then what
// only files have: files that cannot be opened or are not regular, huge
// files, descriptors left open, and that a failed read leaves the tables as
// they were.
#include "bytesread.h"
#include "fifowatchdog.h"
#include "kermatablefile.h"
#include "testmain.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One density plus an energy and a kerma factor for each of the 117 pairs: 1 + 2 * 117 = 235, the
// number that the expected messages below spell out.
constexpr int FieldCount = 1 + 2 * TablePointCount;

// Ample for a reader that opens a file and looks at its type: a hang guard only.
constexpr int FifoPatienceMs = 3000;

// Numbers of the synthetic table, written with their shortest round-trip digits,
// so that reading them must give exactly these doubles.
double energyOf(int pair) { return 2.53E-08 * std::pow(10.0, 0.08 * (pair - 1)); }

// The divisor is 7.0 and not 7, so that the division stays in floating point: pair 1 gives about
// 1.71E-15 and pair 7 gives 3.0E-15. The values are positive and rise with the pair, so two
// swapped pairs show up in a comparison.
double kermaOf(int pair) { return 1.5E-15 * (1.0 + pair / 7.0); }

std::string shortest(double value)
{
    // The shortest round-trip form of a double takes at most 24 characters, so to_chars cannot run
    // out of room here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL; the end of the text is known only from result.ptr.
    return std::string(buffer, result.ptr);
}

// Field 1 to 235 as text: the density 1.05, then E1, K1 to E117, K117.
std::vector<std::string> fieldTexts()
{
    // Field numbers count from 1 but the vector from 0, so field n is texts[n - 1] wherever these
    // texts are used.
    std::vector<std::string> texts { "1.05" };
    // Energy goes before kerma factor: pair k fills field 2k and field 2k + 1. The field names and
    // line numbers expected by the error tests rest on this order.
    for (int pair = 1; pair <= TablePointCount; ++pair) {
        texts.push_back(shortest(energyOf(pair)));
        texts.push_back(shortest(kermaOf(pair)));
    }
    return texts;
}

// The title line, the density on line 2, then one pair per line; only the first `fieldCount` fields.
QByteArray onePairPerLine(const std::vector<std::string>& texts, const QByteArray& lineEnd = "\r\n",
    const QByteArray& title = "Test material, synthetic", int fieldCount = FieldCount)
{
    QByteArray out = title + lineEnd;
    for (int field = 1; field <= fieldCount; ++field) {
        out += QByteArray::fromStdString(texts[size_t(field - 1)]);
        // Odd fields close a line because field 1 stands alone and each pair ends on field 2k + 1.
        // The last test matters when the table is cut at an even field: with fieldCount 100, field
        // 100 is an energy and would otherwise be followed by a comma.
        const bool endsLine = field == 1 || field % 2 == 1 || field == fieldCount;
        out += endsLine ? lineEnd : QByteArray(",");
    }
    return out;
}

// The separator goes between fields only, and the output ends in CR LF whatever the separator is.
// Callers that want the data to stop right after field 235 chop those two bytes.
QByteArray allOnLine2(const std::vector<std::string>& texts, const QByteArray& separator = ",")
{
    QByteArray out = "Test material, synthetic\r\n";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i == 0 ? QByteArray() : separator) + QByteArray::fromStdString(texts[i]);
    return out + "\r\n";
}

// The fields separated in turn by CR LF, LF, a lone CR and a comma.
QByteArray mixedSeparators(const std::vector<std::string>& texts)
{
    // Field 1 is followed by CR LF, field 2 by LF, field 3 by a lone CR, field 4 by a comma, and
    // so on. The last index is 234, and 234 % 4 = 2, so the data ends in a lone CR.
    const QByteArray separators[] = { "\r\n", "\n", "\r", "," };
    QByteArray out = "Test material, synthetic\n";
    for (size_t i = 0; i < texts.size(); ++i)
        out += QByteArray::fromStdString(texts[i]) + separators[i % 4];
    return out;
}

// Replaces one field, counted from 1, in an otherwise valid table, so that an error can only come
// from that field. The text is put in as it is, without quoting or escaping, and may contain
// commas, quotes or NUL bytes.
std::vector<std::string> withField(int field, const std::string& text)
{
    auto texts = fieldTexts();
    texts[size_t(field - 1)] = text;
    return texts;
}

// Creates the file or replaces one of the same name, so data rows can reuse a name. A failed write
// aborts the whole run, since a test on a half-written file would tell nothing.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // The QFile is destroyed on return, which flushes and closes it. writeSparseFile depends on
    // this: it changes the size of the file by path straight afterwards.
    QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file of `size` bytes that starts with `head`; the rest is a hole that reads as NUL bytes.
QString writeSparseFile(const QTemporaryDir& dir, const QString& name, const QByteArray& head, qint64 size)
{
    QString path = writeFile(dir, name, head);
    // The size passed must be larger than the head, because truncate would cut a longer file down.
    // The hole takes up next to no disk space, which makes a 200 MiB file cheap to create.
    if (::truncate(QFile::encodeName(path).constData(), off_t(size)) != 0)
        qFatal("cannot extend %s", qPrintable(path));
    return path;
}

// Counts the entries of the process's descriptor directory on Linux. Only the difference between
// two calls means something: a descriptor that the listing itself holds open is there each time
// and cancels out.
int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The error text of a read, or a marker that there was none.
QString whatOf(const std::optional<TableReadError>& error)
{
    return error ? error->what : QStringLiteral("(no error)");
}

// Same marker for the full read. get_if gives a null pointer when the result holds a table, so an
// unexpected success shows as readable text in the failed comparison instead of an exception from
// std::get.
QString whatOf(const std::variant<KermaTable, TableReadError>& result)
{
    const auto* error = std::get_if<TableReadError>(&result);
    return error ? error->what : QStringLiteral("(no error)");
}

// Checks a parsed table against energyOf and kermaOf. A failing QCOMPARE returns from this helper
// only: the failure is recorded, but the calling test function goes on with its next line.
void compareWithSynthetic(const KermaTable& table, double density = 1.05)
{
    QCOMPARE(table.density, density);
    // In a KermaTable pair k sits at index k - 1. The tables of ViewState are laid out
    // differently, with pair k in slot k.
    for (int pair = 1; pair <= TablePointCount; ++pair) {
        QCOMPARE(table.energies[size_t(pair - 1)], energyOf(pair));
        QCOMPARE(table.kermas[size_t(pair - 1)], kermaOf(pair));
    }
}

}

// Qt Test finds the tests through the meta-object, so a function must be declared as a private
// slot to run at all. A slot named like a test plus _data supplies its rows, and the test body
// runs once for each row.
class TestKermaTableFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void layouts_data();
    void layouts();
    void titles_data();
    void titles();
    void densityForms_data();
    void densityForms();
    void previewReadsOnlyLineOneAndFieldOne();
    void fillsSlotsOneTo117AndNeverSlotZero();

    void fieldErrors_data();
    void fieldErrors();
    void errorLineUnderEachLineEnd_data();
    void errorLineUnderEachLineEnd();
    void shortFiles_data();
    void shortFiles();
    void previewOfShortFiles_data();
    void previewOfShortFiles();
    void messageNamesPathLineAndWhat();
    void cannotOpen();
    void cannotOpenWithoutPermission();
    void notRegularFiles_data();
    void notRegularFiles();
    void failedReadKeepsTables_data();
    void failedReadKeepsTables();

    void fileReadsAsMemory_data();
    void fileReadsAsMemory();
    void hugeFilesReadOnlyWhatIsNeeded();
    void nothingStaysOpen();
    void decimalCommaLocale();

private:
    // Shared by the tests that need real files and removed with its contents when the test object
    // goes. Files stay there between tests, so a new test needs a file name of its own unless it
    // means to overwrite one.
    QTemporaryDir m_dir;
};

void TestKermaTableFile::initTestCase()
{
    // When a check in initTestCase fails, Qt Test runs none of the test functions, so a missing
    // directory or decoder is reported once here and not as a string of confusing failures.
    QVERIFY(m_dir.isValid());
    // The title rows in Shift-JIS need this decoder, and Qt has it only through ICU.
    QVERIFY2(QStringDecoder("Shift_JIS").isValid(), "this Qt has no Shift_JIS decoder (built without ICU?)");
}

void TestKermaTableFile::layouts_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const auto texts = fieldTexts();
    QTest::newRow("one pair per line, CR LF") << onePairPerLine(texts);
    QTest::newRow("one pair per line, LF") << onePairPerLine(texts, "\n");
    QTest::newRow("one pair per line, lone CR") << onePairPerLine(texts, "\r");
    // Without the final CR LF, field 235 is ended by the end of the data, which must count as a
    // proper end.
    QTest::newRow("no line end after the last field") << onePairPerLine(texts).chopped(2);
    QTest::newRow("all fields on line 2") << allOnLine2(texts);
    QTest::newRow("one field per line") << allOnLine2(texts, "\r\n");
    QTest::newRow("mixed line ends and commas") << mixedSeparators(texts);
    // This separator puts blanks after one field, and a blank and a tab before the next, so
    // trimming is needed on both sides.
    QTest::newRow("blanks around fields") << allOnLine2(texts, "  , \t");
    const QByteArray title = "Test material, synthetic\r\n";
    // Blanks in the title line are kept, so the title made with this line end would be wrong. The
    // built text opens with 24 title bytes and the 4 bytes of the line end; title.size() + 2 is 26
    // + 2 = 28, which cuts off exactly that line, and the plain title line takes its place.
    QTest::newRow("blanks before line ends") << title + onePairPerLine(texts, " \t\r\n").mid(title.size() + 2);

    std::vector<std::string> quotedTexts;
    quotedTexts.reserve(texts.size());
    for (const auto& text : texts)
        quotedTexts.push_back('"' + text + '"');
    QTest::newRow("every field quoted") << onePairPerLine(quotedTexts);
    // Here the blanks lie outside the quotes, so a reader has to skip them before it can see that
    // the field is quoted.
    QTest::newRow("quoted fields with blanks around the quotes") << allOnLine2(quotedTexts, " , ");

    std::vector<std::string> signedTexts;
    signedTexts.reserve(texts.size());
    for (const auto& text : texts)
        signedTexts.push_back('+' + text);
    QTest::newRow("plus signs") << allOnLine2(signedTexts);

    // The tail would break several rules if it were read: text that is no number, empty fields, a
    // quote without an end, and a run longer than the 1024-byte field limit. Reading must stop at
    // field 235.
    QTest::newRow("fields after 235 are ignored")
        << onePairPerLine(texts) + "1.0,2.0\r\nnot a number,,,\"unclosed\r\n" + QByteArray(3000, 'x');
    // Here field 235 is ended by a comma, and the sixth-from-last byte onwards belongs to a field
    // that no line end closes.
    QTest::newRow("field 236 without a line end is ignored") << allOnLine2(texts).chopped(2) + ",junk";
}

void TestKermaTableFile::layouts()
{
    QFETCH(QByteArray, bytes);
    // The path only labels errors: parseKermaTable works on the bytes in memory, and no file of
    // this name is created.
    const auto result = parseKermaTable(bytes, QStringLiteral("layout.csv"));
    // QFAIL returns from the test with the reader's own message, so the std::get below is reached
    // only when the result holds a table.
    if (auto* failure = std::get_if<TableReadError>(&result))
        QFAIL(qPrintable(failure->message()));
    const auto& table = std::get<KermaTable>(result);
    QCOMPARE(table.title, QStringLiteral("Test material, synthetic"));
    compareWithSynthetic(table);
}

void TestKermaTableFile::titles_data()
{
    QTest::addColumn<QByteArray>("titleBytes");
    QTest::addColumn<QString>("title");

    // The title line is not a list of fields: its commas do not split it, its quotes are not
    // removed and the comma at its end stays.
    QTest::newRow("commas and quotes kept") << QByteArray(R"(Muscle, "skeletal", adult ("ICRU 44"),)")
                                            << QStringLiteral(R"(Muscle, "skeletal", adult ("ICRU 44"),)");
    QTest::newRow("blanks at both ends kept") << QByteArray("  Lung \t") << QStringLiteral("  Lung \t");
    QTest::newRow("empty title line") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QByteArray("筋肉（骨格筋）, ICRU 46") << QStringLiteral("筋肉（骨格筋）, ICRU 46");
    // The mark selects the encoding and must not end up in the title as an invisible first
    // character.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFSkin (ICRU 46)") << QStringLiteral("Skin (ICRU 46)");
    // 筋肉（①） ｶﾅ in code page 932: ① (0x8740) exists only in the Windows flavour of Shift-JIS.
    QTest::newRow("Shift-JIS") << QByteArray("\x8B\xD8\x93\xF7\x81\x69\x87\x40\x81\x6A \xB6\xC5")
                               << QStringLiteral("筋肉（①） ｶﾅ");
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the 2 would become part of the escape after 0x81. The Windows flavour maps 0x8160
    // to the full-width tilde U+FF5E, where plain Shift-JIS tables often give the wave dash
    // U+301C.
    QTest::newRow("Shift-JIS full-width tilde") << QByteArray("1\x81\x60"
                                                              "2")
                                                << QStringLiteral("1～2");
    // 0xE9 opens a multi-byte character in both encodings and nothing follows it, so neither
    // reading works. The title then gets a replacement character, and the table is still read: a
    // bad title is no error.
    QTest::newRow("neither UTF-8 nor Shift-JIS") << QByteArray("Caf\xE9") << QStringLiteral("Caf\uFFFD");
    // Bytes valid both as UTF-8 and as Shift-JIS: the Japanese reading wins
    // unless the UTF-8 reading is Japanese or accented Latin, or a mark says UTF-8.
    QTest::newRow("half-width katakana, also UTF-8 \"ýý\"") << QByteArray("\xC3\xBD\xC3\xBD") << QStringLiteral("ﾃｽﾃｽ");
    // In Shift-JIS the bytes C3 and BD are two half-width katakana, in UTF-8 together one accented
    // letter. ASCII words standing apart from them must not tip the choice towards UTF-8.
    QTest::newRow("half-width katakana after ASCII words")
        << QByteArray("Muscle \xC3\xBD\xC3\xBD (1)") << QStringLiteral("Muscle ﾃｽﾃｽ (1)");
    // The same four bytes as in the katakana row, read the other way because of the mark alone.
    QTest::newRow("half-width katakana with a byte-order mark: UTF-8")
        << QByteArray("\xEF\xBB\xBF\xC3\xBD\xC3\xBD") << QStringLiteral("ýý");
    // C3 A9 could also be two half-width katakana. Here the accented letter directly continues an
    // ASCII word, which makes the UTF-8 reading win.
    QTest::newRow("UTF-8 accent inside a word") << QByteArray("Caf\xC3\xA9 tissue") << QStringLiteral("Café tissue");
    // As Shift-JIS this is valid too: C3 is one katakana, and 89 joins the letter t into a
    // double-byte character. The accent now has letters only after it, so looking at the preceding
    // character would not be enough.
    QTest::newRow("UTF-8 accent at a word's start") << QByteArray("\xC3\x89tude") << QStringLiteral("Étude");
    // The superscript three, C2 B3, is a sign and no letter, so a rule that accepts accented
    // letters only would turn it into two katakana.
    QTest::newRow("UTF-8 unit sign") << QByteArray("1.05 g/cm\xC2\xB3") << QStringLiteral("1.05 g/cm³");
    // The six bytes are two kanji in UTF-8, but also split into three double-byte Shift-JIS
    // characters: E7AD, 8BE8 and 8289.
    QTest::newRow("UTF-8 kanji, also valid Shift-JIS")
        << QByteArray("\xE7\xAD\x8B\xE8\x82\x89") << QStringLiteral("筋肉");
}

void TestKermaTableFile::titles()
{
    QFETCH(QByteArray, titleBytes);
    QFETCH(QString, title);
    const QString path = QStringLiteral("title.csv");
    // Both entry points get the same bytes, so the title shown in a preview and the title of the
    // table read later cannot drift apart unnoticed.
    const QByteArray input = onePairPerLine(fieldTexts(), "\r\n", titleBytes);

    const TablePreview preview = parseTablePreview(input, path);
    // The description may be evaluated when the check passes, and preview.error is empty then;
    // hence the test before it is dereferenced.
    QVERIFY2(!preview.error, qPrintable(preview.error ? preview.error->message() : QString()));
    QCOMPARE(preview.title, title);
    QCOMPARE(preview.density, std::optional<double>(1.05));

    const auto result = parseKermaTable(input, path);
    QVERIFY(std::holds_alternative<KermaTable>(result));
    QCOMPARE(std::get<KermaTable>(result).title, title);
}

void TestKermaTableFile::densityForms_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("density");

    QTest::newRow("1.05") << QByteArray("1.05") << 1.05;
    QTest::newRow("quoted \"1.05\"") << QByteArray("\"1.05\"") << 1.05;
    QTest::newRow("+1.05") << QByteArray("+1.05") << 1.05;
    QTest::newRow("blanks around") << QByteArray(" \t 1.05 \t") << 1.05;
    QTest::newRow("integer 29") << QByteArray("29") << 29.0;
    QTest::newRow("exponent 8.3748E-05") << QByteArray("8.3748E-05") << 8.3748E-05;
    QTest::newRow("lower-case exponent 1.5e-13") << QByteArray("1.5e-13") << 1.5E-13;
    QTest::newRow("exponent with plus 1.05E+00") << QByteArray("1.05E+00") << 1.05;
    QTest::newRow("no digit after the point 5.") << QByteArray("5.") << 5.0;
    QTest::newRow("no digit before the point .5") << QByteArray(".5") << 0.5;
    QTest::newRow("0.00120479") << QByteArray("0.00120479") << 0.00120479;
    // The digits continue past what a double can hold, and the result must still be the double
    // nearest to the written value.
    QTest::newRow("nearest double of 0.1 written with 30 digits")
        << QByteArray("0.100000000000000005551115123126") << 0.1;
    // The decimal is exactly halfway between 1 and the next double, 1 + 2^-52. Ties go to the even
    // neighbour, which is 1.0.
    QTest::newRow("halfway 1 + 2^-53 rounds to even")
        << QByteArray("1.00000000000000011102230246251565404236316680908203125") << 1.0;
    // Below the smallest normal double, about 2.2e-308, but not zero. It counts as positive and
    // must not be refused like 1e-400, which rounds to 0.
    QTest::newRow("subnormal 1e-310") << QByteArray("1e-310") << 1e-310;
    // A 1 with 999 zeros is 10^999, far beyond a double, and e-999 brings it back to 1. The
    // exponent has to be taken into account before the range is judged. At 1005 bytes the field is
    // still within the 1024-byte limit.
    QTest::newRow("1000 digits") << QByteArray("1" + QByteArray(999, '0') + "e-999") << 1.0;
}

void TestKermaTableFile::densityForms()
{
    QFETCH(QByteArray, field);
    QFETCH(double, density);
    const QString path = QStringLiteral("density.csv");
    // The form under test stands in for the density only, so the other 234 fields remain valid and
    // the full read can succeed as well.
    const QByteArray input = onePairPerLine(withField(1, field.toStdString()));

    const TablePreview preview = parseTablePreview(input, path);
    QVERIFY2(!preview.error, qPrintable(preview.error ? preview.error->message() : QString()));
    QCOMPARE(preview.density, std::optional<double>(density));

    const auto result = parseKermaTable(input, path);
    QVERIFY(std::holds_alternative<KermaTable>(result));
    QCOMPARE(std::get<KermaTable>(result).density, density);
}

void TestKermaTableFile::previewReadsOnlyLineOneAndFieldOne()
{
    const QString path = writeFile(m_dir, QStringLiteral("preview.csv"), "Title, only\r\n 1.05 ,not a number\r\n,,\"");

    const TablePreview preview = ReadTablePreview(path);
    QVERIFY(!preview.error);
    QCOMPARE(preview.title, QStringLiteral("Title, only"));
    QCOMPARE(preview.density, std::optional<double>(1.05));
}

void TestKermaTableFile::fillsSlotsOneTo117AndNeverSlotZero()
{
    const QString path = writeFile(m_dir, QStringLiteral("slots.csv"), onePairPerLine(fieldTexts()));
    ViewState state;

    // An empty optional means success, so the result is tested with a negation.
    const auto failure = ReadTableFile(path, state);
    QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));

    // The tables of ViewState count from 1 like the pairs. Slot 0 belongs to no pair and must stay
    // empty, which guards against storing pair k in slot k - 1.
    QCOMPARE(state.EnergyTable[0], std::nullopt);
    QCOMPARE(state.KermaTable[0], std::nullopt);
    for (int slot = 1; slot <= TablePointCount; ++slot) {
        QCOMPARE(state.EnergyTable[size_t(slot)], std::optional<double>(energyOf(slot)));
        QCOMPARE(state.KermaTable[size_t(slot)], std::optional<double>(kermaOf(slot)));
    }
}

void TestKermaTableFile::fieldErrors_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("what");

    // One pair per line: field 1 on line 2, pair k (fields 2k and 2k+1) on line k + 2.
    auto row = [](const char* tag, int field, const QByteArray& text, const char* what) {
        const int line = field == 1 ? 2 : field / 2 + 2;
        QTest::newRow(tag) << field << text << line << QString::fromUtf8(what);
    };
    row("not a number abc", 57, "abc", R"(field 57 (kerma factor of pair 28) is not a number: "abc")");
    row("not a number in the density", 1, "abc", R"(field 1 (density) is not a number: "abc")");
    row("not a number in E1", 2, "2.53E-08x", R"(field 2 (energy of pair 1) is not a number: "2.53E-08x")");
    // A number cut off inside its exponent must not be accepted as 7.28.
    row("not a number in K117", 235, "7.28E-", R"(field 235 (kerma factor of pair 117) is not a number: "7.28E-")");
    // Common number parsers accept nan, inf and hexadecimal forms, so these rows and the ones
    // after them require the reader to rule them out itself.
    row("nan", 9, "nan", R"(field 9 (kerma factor of pair 4) is not a number: "nan")");
    row("inf", 9, "inf", R"(field 9 (kerma factor of pair 4) is not a number: "inf")");
    row("infinity", 9, "-Infinity", R"(field 9 (kerma factor of pair 4) is not a number: "-Infinity")");
    row("hexadecimal 0x10", 9, "0x10", R"(field 9 (kerma factor of pair 4) is not a number: "0x10")");
    row("blank inside 1. 05", 9, "1. 05", R"(field 9 (kerma factor of pair 4) is not a number: "1. 05")");
    row("full-width digits", 9, "１．０５", R"(field 9 (kerma factor of pair 4) is not a number: "１．０５")");
    row("two signs", 9, "--1", R"(field 9 (kerma factor of pair 4) is not a number: "--1")");
    row("two points", 9, "1.0.5", R"(field 9 (kerma factor of pair 4) is not a number: "1.0.5")");
    row("exponent without digits", 9, "1.5E", R"(field 9 (kerma factor of pair 4) is not a number: "1.5E")");
    row("sign only", 9, "+", R"(field 9 (kerma factor of pair 4) is not a number: "+")");
    // The length is given because a QByteArray built from the bare literal would stop at the NUL.
    // In the message the byte appears as an escape, so it cannot cut the text short.
    row("NUL byte", 9, QByteArray("1.5\0", 4), R"(field 9 (kerma factor of pair 4) is not a number: "1.5\x00")");
    // The quoted text is shortened and marked with an ellipsis, so a junk file cannot flood the
    // message.
    row("long garbage is cut short", 9, QByteArray(100, 'x'),
        R"(field 9 (kerma factor of pair 4) is not a number: "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…")");
    row("zero", 9, "0", "field 9 (kerma factor of pair 4) is not positive: 0");
    // Minus zero compares equal to zero, so it fails the test for positive values; the message
    // repeats the sign because it quotes the field as written.
    row("minus zero", 9, "-0", "field 9 (kerma factor of pair 4) is not positive: -0");
    row("negative", 9, "-1.5", "field 9 (kerma factor of pair 4) is not positive: -1.5");
    row("zero density", 1, "0.000", "field 1 (density) is not positive: 0.000");
    // The text is a valid number, but it lies below the smallest subnormal, about 4.9e-324, and
    // becomes 0. The note in brackets explains why a value that looks positive is refused.
    row("underflow 1e-400", 9, "1e-400",
        "field 9 (kerma factor of pair 4) is not positive: 1e-400 (too small for a double, rounds to 0)");
    row("overflow 1e999", 9, "1e999",
        "field 9 (kerma factor of pair 4) is out of range: 1e999 (too large for a double)");
    // Too large in magnitude is reported ahead of the sign: the message speaks of the range and
    // not of a value that is not positive.
    row("overflow -1e999", 9, "-1e999",
        "field 9 (kerma factor of pair 4) is out of range: -1e999 (too large for a double)");
    row("empty field", 9, "", "field 9 (kerma factor of pair 4) is empty");
    row("blanks only", 9, "   ", "field 9 (kerma factor of pair 4) is empty");
    row("empty quotes", 9, "\"\"", "field 9 (kerma factor of pair 4) is empty");
    row("empty density line", 1, "", "field 1 (density) is empty");
    // In the last field the data ends before the limit is reached, so the message names no limit.
    // The same text in field 9 has much more than 1024 bytes after it, and there the search for
    // the quote stops at the limit.
    row("no closing quote", 235, "\"1.5", "field 235 (kerma factor of pair 117) has no closing quote");
    row("no closing quote before the field limit", 9, "\"1.5",
        "field 9 (kerma factor of pair 4) has no closing quote within 1024 bytes");
    row("text after the closing quote", 9, "\"1.5\"x",
        R"(field 9 (kerma factor of pair 4) has text after its closing quote: "x")");
    // Blanks count towards the field length although they would be trimmed; otherwise a run of
    // blanks without end would have to be read through.
    row("too many blanks", 9, QByteArray(2000, ' ') + "1.5",
        "field 9 (kerma factor of pair 4) is longer than 1024 bytes");
    // One digit and 1024 zeros make 1025 bytes, one more than a field may have.
    row("too many digits", 9, "1" + QByteArray(1024, '0'),
        "field 9 (kerma factor of pair 4) is longer than 1024 bytes");
    // The closing quote does exist, but beyond the limit, so the message is the one about the
    // quote and not the one about the length.
    row("quoted and too long", 9, "\"" + QByteArray(1100, '1') + "\"",
        "field 9 (kerma factor of pair 4) has no closing quote within 1024 bytes");
}

void TestKermaTableFile::fieldErrors()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, what);
    const QString path = QStringLiteral("bad field.csv");
    const QByteArray input = onePairPerLine(withField(field, text.toStdString()));

    const auto result = parseKermaTable(input, path);
    QVERIFY(std::holds_alternative<TableReadError>(result));
    const auto& error = std::get<TableReadError>(result);
    QCOMPARE(error.what, what);
    QCOMPARE(error.line, line);
    QCOMPARE(error.field, field);
    QCOMPARE(error.path, path);

    // The title must be there even when the density is bad, and an error in a later field must not
    // reach the preview, which stops after field 1.
    const TablePreview preview = parseTablePreview(input, path);
    QCOMPARE(preview.title, QStringLiteral("Test material, synthetic"));
    if (field == 1) {
        QVERIFY(preview.error);
        QCOMPARE(preview.error->what, what);
    } else {
        QVERIFY(!preview.error);
    }
}

void TestKermaTableFile::errorLineUnderEachLineEnd_data()
{
    QTest::addColumn<QByteArray>("lineEnd");

    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("lone CR") << QByteArray("\r");
}

void TestKermaTableFile::errorLineUnderEachLineEnd()
{
    QFETCH(QByteArray, lineEnd);
    const QString path = QStringLiteral("lines.csv");
    const QByteArray input = onePairPerLine(withField(57, "abc"), lineEnd);

    const auto result = parseKermaTable(input, path);

    QVERIFY(std::holds_alternative<TableReadError>(result));
    QCOMPARE(std::get<TableReadError>(result).line, 30);
    QCOMPARE(std::get<TableReadError>(result).field, 57);
}

void TestKermaTableFile::shortFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("what");

    const auto texts = fieldTexts();
    const QByteArray title = "Test material, synthetic";
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << QStringLiteral("is empty");
    QTest::newRow("title only") << title + "\r\n"
                                << 1 << 1 << QStringLiteral("ends after the title line; 235 fields are needed");
    QTest::newRow("title without a line end")
        << title << 1 << 1 << QStringLiteral("ends after the title line; 235 fields are needed");
    // Blanks before the end of the data are no field: they give neither an empty density nor a
    // line number of 2.
    QTest::newRow("title then blanks") << title + "\r\n   " << 1 << 1
                                       << QStringLiteral("ends after the title line; 235 fields are needed");
    QTest::newRow("ends after field 1") << onePairPerLine(texts, "\r\n", title, 1) << 2 << 2
                                        << QStringLiteral("ends after field 1 (density); 235 fields are needed");
    QTest::newRow("ends after field 100") << onePairPerLine(texts, "\r\n", title,
        100) << 52 << 101 << QStringLiteral("ends after field 100 (energy of pair 50); 235 fields are needed");
    // The line end is swapped for a comma. What follows that comma is the end of the data and not
    // an empty field 102, so the message is the one for a short file.
    QTest::newRow("ends after field 101, comma at the end")
        << onePairPerLine(texts, "\r\n", title, 101).chopped(2) + "," << 52 << 102
        << QStringLiteral("ends after field 101 (kerma factor of pair 50); 235 fields are needed");
    QTest::newRow("ends after field 234")
        << onePairPerLine(texts, "\r\n", title, 234).chopped(2) << 119 << 235
        << QStringLiteral("ends after field 234 (energy of pair 117); 235 fields are needed");
    // Chopping 4 bytes takes the CR LF and two characters of the number. The kerma factor of pair
    // 117 is about 2.657e-14, so what remains ends in "e-" and is no number. Had digits been left
    // in the exponent, a wrong value would have been read without notice.
    QTest::newRow("ends in the middle of a number")
        << onePairPerLine(texts, "\r\n", title, 235).chopped(4) << 119 << 235
        << QStringLiteral("field 235 (kerma factor of pair 117) is not a number: \"")
            + QString::fromStdString(texts.back()).chopped(2) + QLatin1Char('"');
}

void TestKermaTableFile::shortFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, what);
    const QString path = QStringLiteral("short.csv");
    const QByteArray& input = bytes;

    const auto result = parseKermaTable(input, path);
    QVERIFY(std::holds_alternative<TableReadError>(result));
    const auto& error = std::get<TableReadError>(result);
    QCOMPARE(error.what, what);
    QCOMPARE(error.line, line);
    QCOMPARE(error.field, field);
}

void TestKermaTableFile::previewOfShortFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<double>>("density");
    QTest::addColumn<QString>("what");

    QTest::newRow("empty file") << QByteArray() << QString() << std::optional<double>() << QStringLiteral("is empty");
    // A preview asks for the density only, so this message differs from that of a full read, which
    // asks for 235 fields.
    QTest::newRow("title only") << QByteArray("Lung\r\n") << QStringLiteral("Lung") << std::optional<double>()
                                << QStringLiteral("ends after the title line; field 1 (density) is needed");
    // The comma is a field separator whatever the decimal habits of the author: 1,05 is field 1
    // with the value 1 and field 2 with 05. The preview sees only the first and reports no error.
    QTest::newRow("decimal comma ends field 1 at the comma")
        << QByteArray("Lung\r\n1,05\r\n") << QStringLiteral("Lung") << std::optional<double>(1.0) << QString();
    // A number that was read but is not allowed comes with the error, so both members can be set
    // at once. When field 1 holds no number, the density stays empty.
    QTest::newRow("density zero") << QByteArray("Lung\r\n0\r\n") << QStringLiteral("Lung") << std::optional<double>(0.0)
                                  << QStringLiteral("field 1 (density) is not positive: 0");
    QTest::newRow("density empty") << QByteArray("Lung\r\n\r\n1.05") << QStringLiteral("Lung")
                                   << std::optional<double>() << QStringLiteral("field 1 (density) is empty");
    // One byte over the limit gives no title at all, not a shortened one, and the density is not
    // looked for. The next row shows that 4096 bytes are still accepted.
    QTest::newRow("title line too long") << QByteArray(4097, 'T') + "\r\n1.05" << QString() << std::optional<double>()
                                         << QStringLiteral("has a title line longer than 4096 bytes");
    QTest::newRow("title line of 4096 bytes")
        << QByteArray(4096, 'T') + "\r\n1.05" << QString(4096, u'T') << std::optional<double>(1.05) << QString();
}

void TestKermaTableFile::previewOfShortFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(std::optional<double>, density);
    QFETCH(QString, what);
    const QString path = QStringLiteral("preview short.csv");
    const QByteArray& input = bytes;

    const TablePreview preview = parseTablePreview(input, path);
    QCOMPARE(preview.title, title);
    QCOMPARE(preview.density, density);
    QCOMPARE(preview.error ? preview.error->what : QString(), what);
}

void TestKermaTableFile::messageNamesPathLineAndWhat()
{
    const QString path = QStringLiteral("message.csv");
    const QByteArray input = onePairPerLine(withField(9, "-1.5"));
    const auto result = parseKermaTable(input, path);
    QVERIFY(std::holds_alternative<TableReadError>(result));
    QCOMPARE(std::get<TableReadError>(result).message(),
        path + QStringLiteral(", line 6: field 9 (kerma factor of pair 4) is not positive: -1.5"));

    const TableReadError noLine { QStringLiteral("Data-A/x.csv"), 0, 0, QStringLiteral("is empty") };
    QCOMPARE(noLine.message(), QStringLiteral("Data-A/x.csv: is empty"));
    // A file name may contain a line feed. It is written as an escape in the message, which keeps
    // the message on one line, while the path member holds the name unchanged.
    const TableReadError controlCharacters { QStringLiteral("Data-A/a\nb.csv"), 0, 0, QStringLiteral("is empty") };
    QCOMPARE(controlCharacters.message(), QStringLiteral("Data-A/a\\x0Ab.csv: is empty"));
}

void TestKermaTableFile::cannotOpen()
{
    // A name that does not exist and a null path must give the same error from both readers, with
    // the system's own reason in the message.
    for (const QString& path : { m_dir.filePath(QStringLiteral("missing.csv")), QString() }) {
        const TablePreview preview = ReadTablePreview(path);
        QVERIFY(preview.error);
        QCOMPARE(preview.error->what, QStringLiteral("cannot be opened: No such file or directory"));
        QCOMPARE(preview.error->path, path);
        QCOMPARE(preview.error->line, 0);
        QCOMPARE(preview.error->field, 0);
        QCOMPARE(preview.title, QString());
        QVERIFY(!preview.density);

        const auto result = readKermaTable(path);
        QVERIFY(std::holds_alternative<TableReadError>(result));
        QCOMPARE(whatOf(result), QStringLiteral("cannot be opened: No such file or directory"));
    }
}

void TestKermaTableFile::cannotOpenWithoutPermission()
{
    FLUVANE_RUN_UNPRIVILEGED();
    const QString locked = writeFile(m_dir, QStringLiteral("locked.csv"), onePairPerLine(fieldTexts()));
    // The owner keeps only the right to write, so opening for reading is refused to an ordinary
    // user. The superuser is not bound by these bits, which is why the next lines try it first and
    // skip the test if the file opens.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    if (QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("this user reads a file without read permission (it has the capability to)");
    QCOMPARE(whatOf(ReadTablePreview(locked).error), QStringLiteral("cannot be opened: Permission denied"));
}

void TestKermaTableFile::notRegularFiles_data()
{
    // Either one of the words directory and fifo, or the path of a device to which x.csv becomes a
    // link.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");

    QTest::newRow("directory named x.csv")
        << QStringLiteral("directory") << QStringLiteral("is not a regular file (it is a directory)");
    QTest::newRow("FIFO named x.csv without a writer")
        << QStringLiteral("fifo") << QStringLiteral("is not a regular file (it is a named pipe)");
    // This device and /dev/urandom have no end, so reading one until the data stops would not
    // finish. The check must look at what the link points to, since the link itself has a harmless
    // name.
    QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero")
                                       << QStringLiteral("is not a regular file (it is a device)");
    QTest::newRow("link to /dev/urandom")
        << QStringLiteral("/dev/urandom") << QStringLiteral("is not a regular file (it is a device)");
    // This device reads as empty at once. It must still be refused for its type, not reported as
    // an empty file.
    QTest::newRow("link to /dev/null") << QStringLiteral("/dev/null")
                                       << QStringLiteral("is not a regular file (it is a device)");
}

void TestKermaTableFile::notRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    // Each row makes x.csv as a different kind of object, which fails if the name exists, so each
    // row gets its own directory. It is declared before the watchdog and therefore removed after
    // the watchdog is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    std::optional<FifoWatchdog> fifo; // a reader that waits for its writer is released, and fails below
    if (kind == QStringLiteral("directory"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QStringLiteral("fifo"))
        QVERIFY(fifo.emplace(path, FifoPatienceMs).made());
    else
        QVERIFY(QFile::link(kind, path));
    // Evaluated anew at each use, after each read. It stays false in the rows without a FIFO,
    // where the optional is empty.
    const auto blocked = [&fifo] { return fifo && fifo->fired(); };
    const char* const blockedWhy = "the reader blocked on the FIFO, waiting for a writer, until the watchdog "
                                   "opened its writing end: it must refuse a FIFO without waiting";
    ViewState state;

    const TablePreview preview = ReadTablePreview(path);
    // Comes before the checks on the result: once the watchdog has released a blocked reader, the
    // result may look like any other failure, and this message gives the real cause.
    QVERIFY2(!blocked(), blockedWhy);
    QVERIFY(preview.error);
    QCOMPARE(preview.error->what, what);
    QCOMPARE(preview.error->line, 0);
    QCOMPARE(preview.title, QString());

    const auto result = readKermaTable(path);
    QVERIFY2(!blocked(), blockedWhy);
    QVERIFY(std::holds_alternative<TableReadError>(result));
    QCOMPARE(whatOf(result), what);

    // Here the check passes when an error is returned. The state was fresh, so its energy table
    // must still equal a default one.
    QVERIFY(ReadTableFile(path, state));
    QVERIFY2(!blocked(), blockedWhy);
    QCOMPARE(state.EnergyTable, Table {});
}

void TestKermaTableFile::failedReadKeepsTables_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const auto texts = fieldTexts();
    // Errors in fields 234 and 235 come when nearly everything has been parsed, so a reader that
    // stored values as it went would have overwritten almost both tables by then.
    QTest::newRow("bad last field") << onePairPerLine(withField(235, "x"));
    QTest::newRow("negative field 234") << onePairPerLine(withField(234, "-29"));
    QTest::newRow("ends after field 100") << onePairPerLine(texts, "\r\n", "Short", 100);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("bad density") << onePairPerLine(withField(1, "heavy"));
}

void TestKermaTableFile::failedReadKeepsTables()
{
    QFETCH(QByteArray, bytes);
    // The tables loaded first differ from the synthetic numbers, with energies times 3 and kerma
    // factors times 5. The bad files hold the synthetic ones, so even a single value stored from
    // them changes the comparison below.
    std::vector<std::string> otherTexts { "2.0" };
    for (int pair = 1; pair <= TablePointCount; ++pair) {
        otherTexts.push_back(shortest(energyOf(pair) * 3));
        otherTexts.push_back(shortest(kermaOf(pair) * 5));
    }
    const QString good = writeFile(m_dir, QStringLiteral("good.csv"), onePairPerLine(otherTexts));
    const QString bad = writeFile(m_dir, QStringLiteral("bad.csv"), bytes);
    ViewState state;
    QVERIFY(!ReadTableFile(good, state));
    const Table energies = state.EnergyTable;
    const Table kermas = state.KermaTable;

    QVERIFY(ReadTableFile(bad, state));
    // Failing to open the file is the other way to fail, and it must leave the same tables in
    // place.
    QVERIFY(ReadTableFile(m_dir.filePath(QStringLiteral("gone.csv")), state));

    QCOMPARE(state.EnergyTable, energies);
    QCOMPARE(state.KermaTable, kermas);
}

void TestKermaTableFile::fileReadsAsMemory_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const auto texts = fieldTexts();
    // Blanks before each field: the file is read in more than one block.
    const QByteArray padding(900, ' ');
    QTest::newRow("small table") << onePairPerLine(texts);
    // 900 blanks and a number of about 20 digits stay below the 1024-byte field limit, so the
    // table is valid. With 234 such separators it is more than 210,000 bytes long.
    QTest::newRow("table over many blocks") << allOnLine2(texts, "," + padding);
    QTest::newRow("error in a late block") << allOnLine2(withField(200, "x"), "," + padding);
    // 900 blanks of padding, 200 more and the 3 bytes of the number make 1103, past the limit of
    // 1024. The error must be the same wherever the field falls in the file.
    QTest::newRow("field too long in a late block")
        << allOnLine2(withField(150, std::string(200, ' ') + "1.0"), "," + padding);
    // The whole table has more than 210,000 bytes, so this cut leaves the later pairs out.
    QTest::newRow("ends in a late block") << allOnLine2(texts, "," + padding).left(150000);
    QTest::newRow("junk after the table") << allOnLine2(texts, "," + padding) + QByteArray(600000, 'x');
    QTest::newRow("title at its limit") << onePairPerLine(texts, "\r\n", QByteArray(4096, 'T'));
    QTest::newRow("title past its limit") << onePairPerLine(texts, "\r\n", QByteArray(4097, 'T'));
}

void TestKermaTableFile::fileReadsAsMemory()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeFile(m_dir, QStringLiteral("blocks.csv"), bytes);

    const auto fromFile = readKermaTable(path);
    const auto fromMemory = parseKermaTable(bytes, path);
    // Must come first: once both results hold the same alternative, the std::get calls on the
    // file's result cannot throw.
    QCOMPARE(fromFile.index(), fromMemory.index());
    if (const auto* error = std::get_if<TableReadError>(&fromMemory)) {
        // The full message holds path, line and reason. Both reads get the same path, so the texts
        // must match to the letter, line number included, however the data was divided into
        // blocks.
        QCOMPARE(std::get<TableReadError>(fromFile).message(), error->message());
    } else {
        const KermaTable& a = std::get<KermaTable>(fromFile);
        const KermaTable& b = std::get<KermaTable>(fromMemory);
        QCOMPARE(a.title, b.title);
        QCOMPARE(a.density, b.density);
        QVERIFY(a.energies == b.energies && a.kermas == b.kermas);
    }
    const TablePreview previewFromFile = ReadTablePreview(path);
    const TablePreview previewFromMemory = parseTablePreview(bytes, path);
    QCOMPARE(previewFromFile.title, previewFromMemory.title);
    QCOMPARE(previewFromFile.density, previewFromMemory.density);
    QCOMPARE(whatOf(previewFromFile.error), whatOf(previewFromMemory.error));
}

void TestKermaTableFile::hugeFilesReadOnlyWhatIsNeeded()
{
    constexpr qint64 Huge = 200LL * 1024 * 1024;
    // The table is followed by NUL bytes up to the full size. They lie after field 235 and must be
    // neither read through nor reported.
    const QString validThenJunk
        = writeSparseFile(m_dir, QStringLiteral("huge valid.csv"), onePairPerLine(fieldTexts()), Huge);
    // No line end ever comes, so only the limit on the title line stops the search. In the next
    // file it is field 2 that is made of NUL bytes, and the limit on fields has to stop it.
    const QString noLineEnd = writeSparseFile(m_dir, QStringLiteral("huge title.csv"), "Title", Huge);
    const QString junkField = writeSparseFile(m_dir, QStringLiteral("huge field.csv"), "Title\r\n1.05\r\n", Huge);
    // This file does have a line end, but a megabyte in. A reader that looked for it before
    // checking the limit would use up the whole allowance checked below.
    const QString megabyteTitle = writeFile(m_dir, QStringLiteral("megabyte title.csv"),
        QByteArray(qsizetype(1024) * 1024, 'T') + "\r\n" + onePairPerLine(fieldTexts()));
    // Taken after the files are written, so that the difference covers the reads under test.
    const qint64 before = bytesReadSoFar();

    const TablePreview preview = ReadTablePreview(validThenJunk);
    QVERIFY(!preview.error);
    QCOMPARE(preview.density, std::optional<double>(1.05));
    const auto table = readKermaTable(validThenJunk);
    QVERIFY(std::holds_alternative<KermaTable>(table));
    compareWithSynthetic(std::get<KermaTable>(table));

    for (const QString& path : { noLineEnd, megabyteTitle }) {
        QCOMPARE(whatOf(ReadTablePreview(path).error), QStringLiteral("has a title line longer than 4096 bytes"));
        QCOMPARE(whatOf(readKermaTable(path)), QStringLiteral("has a title line longer than 4096 bytes"));
    }
    const TablePreview junkPreview = ReadTablePreview(junkField);
    QCOMPARE(whatOf(junkPreview.error), QStringLiteral("(no error)"));
    QCOMPARE(junkPreview.density, std::optional<double>(1.05));
    const auto junk = readKermaTable(junkField);
    QCOMPARE(whatOf(junk), QStringLiteral("field 2 (energy of pair 1) is longer than 1024 bytes"));
    QCOMPARE(std::get<TableReadError>(junk).line, 3);

    const qint64 after = bytesReadSoFar();
    // A negative count means that the counter could not be read. The skip stands after the reads,
    // so their results have been checked by then.
    if (before < 0 || after < 0)
        QSKIP("/proc/self/io is not readable here; the reads above still had to succeed or fail as they did");
    // The allowance of 1 MiB covers the eight reads above taken together, although three of the
    // files are 200 MiB each.
    QVERIFY2(after - before < 1024LL * 1024, qPrintable(QStringLiteral("read %1 bytes").arg(after - before)));
}

void TestKermaTableFile::nothingStaysOpen()
{
    const QString good = writeFile(m_dir, QStringLiteral("open good.csv"), onePairPerLine(fieldTexts()));
    const QString bad = writeFile(m_dir, QStringLiteral("open bad.csv"), onePairPerLine(withField(100, "x")));
    const QString directory = m_dir.filePath(QStringLiteral("open dir.csv"));
    QVERIFY(QDir().mkdir(directory));
    // Counted when the files are already written and closed, so only the readers can change the
    // number.
    const int before = openDescriptorCount();
    ViewState state;

    // The three paths leave the readers in different ways: after success, after an error in field
    // 100 and after refusing the file type. A descriptor could be left open on any of them. The
    // results do not matter here and are dropped.
    for (const QString& path : { good, bad, directory }) {
        ReadTablePreview(path);
        readKermaTable(path);
        ReadTableFile(path, state);
    }

    QCOMPARE(openDescriptorCount(), before);
}

void TestKermaTableFile::decimalCommaLocale()
{
    // Called with a null name, setlocale only reports the current locale. Its result may be
    // overwritten by the next call, so it is copied before the locale is changed.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // Not installed: build it from the glibc sources of the locale, where they are at hand.
        QProcess::execute(QStringLiteral("localedef"),
            { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                m_dir.filePath(QStringLiteral("de_DE.UTF-8")) });
        // LOCPATH tells glibc where to look for compiled locales. It is set only for the next call
        // and removed right after, so later code looks in the usual places. If that call fails
        // too, the locale is unchanged and the skip needs no clean-up.
        qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
        const bool built = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        qunsetenv("LOCPATH");
        if (!built)
            QSKIP("the locale de_DE.UTF-8 is not installed and localedef could not build it");
    }
    // Has to be asked while the new locale is active. Without a decimal comma the parses below
    // would prove nothing, so this is checked further down.
    const bool commaLocale = std::string(std::localeconv()->decimal_point) == ",";
    const QString path = QStringLiteral("locale.csv");
    const QByteArray input = onePairPerLine(fieldTexts());

    // A parser that follows the locale would stop at the point in 1.05 and take 1 or refuse the
    // field. File contents must be read with a decimal point whatever the locale.
    const TablePreview preview = parseTablePreview(input, path);
    const auto result = parseKermaTable(input, path);

    // Restored before the first check, because a failing check returns from the function at once
    // and would leave the comma locale to whatever runs next.
    std::setlocale(LC_ALL, saved.constData());
    QVERIFY2(commaLocale, "de_DE.UTF-8 did not switch the decimal point to a comma");
    QVERIFY(!preview.error);
    QCOMPARE(preview.density, std::optional<double>(1.05));
    QVERIFY(std::holds_alternative<KermaTable>(result));
    compareWithSynthetic(std::get<KermaTable>(result));
}

// The test class is declared in this source file, so the moc output included below has to be
// compiled together with it; without that the meta-object of the class would be undefined.
FLUVANE_TEST_GUILESS_MAIN(TestKermaTableFile)
#include "tst_kermatablefile.moc"
