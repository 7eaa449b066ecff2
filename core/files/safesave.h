// Saving a file so that a failure loses nothing: the bytes go to a temporary
// file beside the target, which replaces the target only when everything was
// written and flushed. A failed save leaves the old file byte for byte as it
// was and no temporary file behind, and says why in the system's words
// ("No space left on device", "Permission denied").
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Writes the whole content to the device; on failure returns false and, when
// it knows why, sets *error.
using SaveWriter = std::function<bool(QIODevice& device, QString* error)>;

// The reason when the save failed, nothing when the file was replaced.
std::optional<QString> saveFileSafely(const QString& path, const SaveWriter& write);

// The same save for callers that word the failure themselves: where it
// stopped, and the bare reason (the writer's, else the system's).
struct SaveFailure {
    enum class Stage {
        Open, // the temporary file could not be made
        Write, // the writer failed
        Finish, // the last bytes could not be written, or the file could not replace the target
    };
    Stage stage = Stage::Open;
    QString reason;
};
std::optional<SaveFailure> saveFileAtomically(const QString& path, const SaveWriter& write);
std::optional<QString> saveFileSafely(const QString& path, const QByteArray& bytes);
