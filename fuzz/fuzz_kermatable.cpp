// libFuzzer target: the input, as the bytes of a table file, goes through both
// parses of a kerma table file, and the values read through FormatNumber. Any
// disagreement between the parses, a bad error, or a formatted value far from
// its number aborts.
#include "kermatablefile.h"
#include "patternnumber.h"

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Aborting is what libFuzzer records as a finding; unlike assert, this check stays in builds with
// NDEBUG.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_kermatable: %s\n", what);
        std::abort();
    }
}

// from_chars skips no leading white space, hence the trim. The end pointer must reach the end of
// the text, so "1.5x" fails instead of reading as 1.5.
double parsed(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    require(result.ec == std::errc() && result.ptr == s.data() + s.size(), "FormatNumber wrote no number");
    return value;
}

// The three patterns write a number close to `value`: three significant digits, or seven decimals.
void checkFormatting(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e308) // 1.80E+308 would not read back as a double
        return;
    const double energy = parsed(FormatNumber(value, NumberPatterns::Energy));
    // Rounding to three digits is worst just above a power of ten: 1.005 may move by 0.005, about
    // 0.5 %. The tiny constant leaves room for subnormal values, where the relative bound shrinks
    // to almost nothing.
    require(std::fabs(energy - value) <= 0.00501 * std::fabs(value) + 1e-322, "energy pattern too far off");
    const double kerma = parsed(FormatNumber(value, NumberPatterns::Kerma));
    require(energy == kerma, "energy and kerma patterns disagree");
    // Half a unit of the seventh decimal is 5e-8; the relative term covers the rounding of larger
    // doubles.
    if (std::fabs(value) < 1e15) {
        const double density = parsed(FormatNumber(value, NumberPatterns::Density));
        require(std::fabs(density - value) <= 5.0000001e-8 + 1e-15 * std::fabs(value), "density pattern too far off");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first eight bytes also serve as a raw double, which reaches values a table text would
    // seldom hold. They are copied because the input need not be aligned.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkFormatting(value);
    }

    // The array refers to the input without copying it, so it must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("fuzz input.csv");

    const TablePreview preview = parseTablePreview(bytes, path);
    if (preview.error) {
        require(!preview.error->message().isEmpty(), "empty message");
        require(preview.error->path == path, "message without the path");
    }
    if (preview.density)
        checkFormatting(*preview.density);

    const auto table = parseKermaTable(bytes, path);
    const bool read = std::holds_alternative<KermaTable>(table);
    if (read) {
        const KermaTable& t = std::get<KermaTable>(table);
        // The agreement is required one way: a good full read implies a good preview with the same
        // title and density.
        require(!preview.error, "full read succeeded where the preview failed");
        require(preview.title == t.title, "titles differ");
        require(preview.density && *preview.density == t.density, "densities differ");
        require(t.density > 0 && std::isfinite(t.density), "density not positive");
    } else {
        const TableReadError& e = std::get<TableReadError>(table);
        require(!e.what.isEmpty() && e.line >= 0 && e.field >= 0 && e.field <= 235, "bad error");
        // The preview may pass a file whose later fields are bad, but a failure before field 2
        // must show in both.
        if (!preview.error)
            require(e.field >= 2, "full read failed before field 2 where the preview succeeded");
    }

    if (read) {
        // A fresh state starts with empty slots, so a value in slot 0 can only come from
        // StoreTable.
        ViewState state;
        StoreTable(std::get<KermaTable>(table), state);
        require(!state.EnergyTable[0] && !state.KermaTable[0], "slot 0 written");
        for (int slot = 1; slot <= TablePointCount; ++slot) {
            const double e = *state.EnergyTable[size_t(slot)];
            const double k = *state.KermaTable[size_t(slot)];
            require(e > 0 && std::isfinite(e) && k > 0 && std::isfinite(k), "value not positive");
            // Slot 1 holds the table's entry 0, and so on; the values are stored unchanged, so
            // they are compared exactly.
            require(e == std::get<KermaTable>(table).energies[size_t(slot - 1)], "slot differs from the table");
            checkFormatting(e);
            checkFormatting(k);
        }
    }
    return 0;
}
