#include "safesave.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString failure(const QString& path, const QString& why)
{
    return QStringLiteral("cannot save %1: %2").arg(QDir::toNativeSeparators(path), why);
}

}

std::optional<SaveFailure> saveFileAtomically(const QString& path, const SaveWriter& write)
{
    using Stage = SaveFailure::Stage;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveFailure { Stage::Open, file.errorString() };

    QString writerError;
    if (!write(file, &writerError)) {
        // The writer's own reason, or the device's when the writer had none.
        const QString why = !writerError.isEmpty() ? writerError
            : file.error() != QFileDevice::NoError ? file.errorString()
                                                   : QStringLiteral("the content could not be written");
        file.cancelWriting();
        return SaveFailure { Stage::Write, why };
    }
    // QSaveFile::commit() ignores a failure of its final flush, and a small file
    // is written by that flush alone; so flush here and check before replacing.
    // A flush that stops part-way (the disk filled up) gives no reason; the
    // second writes the rest again and gives the system's.
    bool flushed = file.flush();
    if (!flushed)
        flushed = file.flush();
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return SaveFailure { Stage::Finish, why };
    }
    if (!file.commit())
        return SaveFailure { Stage::Finish, file.errorString() };
    return std::nullopt;
}

std::optional<QString> saveFileSafely(const QString& path, const SaveWriter& write)
{
    if (const auto failed = saveFileAtomically(path, write))
        return failure(path, failed->reason);
    return std::nullopt;
}

std::optional<QString> saveFileSafely(const QString& path, const QByteArray& bytes)
{
    return saveFileSafely(path, [&bytes](QIODevice& device, QString* error) {
        // A write that stops part-way gives no reason: the rest is written
        // again, which fails with the system's reason (or completes).
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = device.write(bytes.constData() + written, bytes.size() - written);
            if (n <= 0) {
                *error = device.errorString();
                return false;
            }
            written += n;
        }
        return true;
    });
}
