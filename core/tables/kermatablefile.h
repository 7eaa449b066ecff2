// Reading of kerma table files (`KermaTableFile`): line 1 is the title, then
// fields separated by commas or line ends alike: field 1 the density in g/cm³,
// fields 2 to 235 the 117 pairs (energy in MeV, kerma factor in Gy m²).
//
// Reading comes in two parts. Opening (ReadTablePreview, readKermaTable,
// ReadTableFile) is the only code that touches the file system: it opens
// regular files only (a directory, FIFO or device is refused without
// blocking; the command line may ask for pipes too), reads only as far as the fields it needs and never more than
// TableFileLimits::MaxFileBytes, and holds nothing open after it returns.
// Parsing (parseTablePreview, parseKermaTable) takes the bytes from memory,
// treats their end as the end of the file, and does all the rest; it caps the
// title line and each field. Numbers use "." whatever the locale and
// read as the nearest double. Line ends may be CR LF, LF or a lone CR. The
// title is UTF-8 when it starts with a byte-order mark (dropped) or when its
// bytes are valid UTF-8 and not also a Japanese Shift-JIS text; otherwise
// Shift-JIS (code page 932). Bytes that read both ways (half-width katakana
// such as C3 BD, "ﾃｽ" or "ý") are taken as Shift-JIS when that reading is all
// Japanese script and the UTF-8 one has no Japanese and no accented letter
// inside a Latin word ("Café" stays UTF-8).
#pragma once

#include "viewstate.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <variant>

// What is wrong with a file, and where.
struct TableReadError {
    QString path; // as given
    int line = 0; // 1-based line of the file where the fault is, 0 when it has none
    int field = 0; // 1-based field after the title (1 = density, 2 = E1, 3 = K1, ...), 0 when none;
                   // for a file that ends too early, the first field that is missing
    QString what; // names the field when there is one, e.g.
                  // "field 9 (kerma factor of pair 4) is not positive: -1.5"

    // One line for a message box: the path, the line where known, then `what`.
    QString message() const;
};

struct TablePreview {
    QString title; // line 1 whole, when it could be read
    std::optional<double> density; // field 1, when it could be read as a number
    std::optional<TableReadError> error; // set when anything failed
};

// Line 1 and field 1 only. The density must be a number greater than 0.
// `path` is what error messages name.
TablePreview parseTablePreview(const QByteArray& bytes, const QString& path = QString());
TablePreview ReadTablePreview(const QString& path);

struct KermaTable {
    QString title;
    double density = 0.0;
    std::array<double, TablePointCount> energies {}; // pair 1 at index 0
    std::array<double, TablePointCount> kermas {};
};

// The title and fields 1 to 235, and nothing after them. Every field must be
// a finite number greater than 0.
std::variant<KermaTable, TableReadError> parseKermaTable(const QByteArray& bytes, const QString& path = QString());
// Which files a read opens: regular files only, as the windows list and read
// them; or named pipes too, for a table the command line is given (a pipe
// from another command), read like a file up to the same size bound.
enum class TableOpening { RegularFilesOnly, PipesToo };
std::variant<KermaTable, TableReadError> readKermaTable(
    const QString& path, TableOpening opening = TableOpening::RegularFilesOnly);
// The same from an open descriptor (standard input), from where it stands;
// refuses a directory. `shownName` is what error messages name.
std::variant<KermaTable, TableReadError> readKermaTable(int fd, const QString& shownName);

// Fills slots 1 to 117 of state.EnergyTable and state.KermaTable from a table
// read whole; slot 0 is never written.
void StoreTable(const KermaTable& table, ViewState& state);

// Fills slots 1 to 117 of state.EnergyTable and state.KermaTable only when all
// 235 fields read and check; on failure the tables keep what they held. Slot 0
// is never written.
std::optional<TableReadError> ReadTableFile(const QString& path, ViewState& state);

// Limits past which a file is refused rather than read on.
namespace TableFileLimits {
constexpr int MaxTitleBytes = 4096; // line 1 without its line end
constexpr int MaxFieldBytes = 1024; // one field with its blanks and quotes, without its separator
// The most a read takes from a file: past this no parse could still need more.
constexpr qsizetype MaxFileBytes = MaxTitleBytes + 2 + (1 + 2 * TablePointCount) * (2 * MaxFieldBytes + 64) + 1;
}
