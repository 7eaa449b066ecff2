// How much this test process has read so far, to check that a reader stops
// where it should without timing it.
#pragma once

#include <QByteArray>
#include <QFile>

// Bytes read so far through read() and its kin, whatever the file (Linux), or -1.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
