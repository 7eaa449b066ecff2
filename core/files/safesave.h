// Saving a file so that a failure loses nothing: the bytes go to a temporary
// file beside the target, which replaces the target only when everything was
// written and flushed. A failed save leaves the old file byte for byte as it
// was and no temporary file behind, and says why in the system's words
// ("No space left on device", "Permission denied").
//
// What is already at the path decides (links followed): a regular file is
// replaced; a character device or a FIFO is written into as it is, never
// replaced (a FIFO only when something reads from it); a socket, a block
// device or any other kind is refused, and left as it was.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Whether a save at `path` replaces something there: a regular file, a
// folder or a link to either, or a link that points nowhere or into a loop.
// A character device, a FIFO or a socket (or a link to one) is not replaced:
// the save writes into it or refuses it, so there is nothing to confirm.
bool saveReplacesEntry(const QString& path);

// Writes the whole content to the device; on failure returns false and, when
// it knows why, sets *error.
using SaveWriter = std::function<bool(QIODevice& device, QString* error)>;

// The reason when the save failed, nothing when the file was replaced.
std::optional<QString> saveFileSafely(const QString& path, const SaveWriter& write);

// The same save for callers that word the failure themselves: where it
// stopped, and the bare reason (the writer's, else the system's).
struct SaveFailure {
    enum class Stage {
        Open, // the temporary file could not be made, or the special file opened or it is refused
        Write, // the writer failed
        Finish, // the last bytes could not be written, or the file could not replace the target
    };
    Stage stage = Stage::Open;
    QString reason;
};
std::optional<SaveFailure> saveFileAtomically(const QString& path, const SaveWriter& write);
std::optional<QString> saveFileSafely(const QString& path, const QByteArray& bytes);
std::optional<SaveFailure> saveFileAtomically(const QString& path, const QByteArray& bytes);
