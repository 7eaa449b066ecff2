// The name logic of saving a file: names measured and cut in the bytes the
// file system stores (UTF-8; at most 255 in a name on Linux), the suffix a
// format's file gets, and whether a save would replace something.
#pragma once

#include <QString>

namespace SaveName {

// Bytes a file name may have on the file systems this runs on.
constexpr qsizetype MaxFileNameBytes = 255;

// Bytes of `name` as stored by the file system (UTF-8).
qsizetype bytes(const QString& name);

// `name` cut to at most maxBytes bytes of UTF-8 at a boundary between
// characters as the reader sees them, so that no character (a surrogate
// pair, a letter with its combining marks) is split.
QString cutToBytes(const QString& name, qsizetype maxBytes);

// The path a save in a format with `suffix` writes for the name typed: as
// typed when it ends in ".suffix" (in any case), else with ".suffix" added;
// "x.png" typed for a PDF is written as "x.png.pdf".
QString withSuffix(const QString& typed, const QString& suffix);

// Whether the file name of `path` is longer than a file system takes.
bool nameTooLong(const QString& path);

// Whether a save at `path` replaces something there: a file, a folder, or a
// symbolic link, also one that points nowhere or into a loop; not a device,
// FIFO or socket, which a save writes into or refuses (see safesave.h).
bool isTaken(const QString& path);

}
