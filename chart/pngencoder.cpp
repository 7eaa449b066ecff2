#include "pngencoder.h"

#include <QIODevice>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Levels 2 and 3 take some 8 % longer for files 10–20 % smaller; level 6 takes
// two and a half times as long.
constexpr int DeflateLevel = 1;
constexpr qsizetype StripeBytes = qsizetype(128) * 1024; // filtered bytes below which another thread does not pay
// Eight stripes encode the saved figure in half the time of four; more would
// gain little beside the safe save's own file work (some 4 ms).
constexpr int MaxStripes = 8;
constexpr qsizetype BatchBytes = qsizetype(64) * 1024; // rows filtered, then deflated, at a time
constexpr qsizetype MaxChunkData = qsizetype(1024) * 1024; // IDAT chunks well inside PNG's 2^31 − 1 limit
constexpr uchar FilterUp = 2;

// Deflated bytes of a stripe in memory that grows without throwing: a failed
// allocation is reported as the save's error.
struct Buffer {
    std::unique_ptr<uchar, decltype(&std::free)> data { nullptr, &std::free };
    qsizetype size = 0;
    qsizetype used = 0;

    bool grow(qsizetype atLeast)
    {
        const qsizetype wanted = std::max(atLeast, size + size / 2);
        void* more = std::realloc(data.get(), size_t(wanted));
        if (!more)
            return false;
        (void)data.release(); // realloc has taken over the old block
        data.reset(static_cast<uchar*>(more));
        size = wanted;
        return true;
    }
};

// Rows [first, end) of the image, filtered and deflated as one piece of the
// zlib stream; with their Adler-32 sum and length for joining.
struct Stripe {
    int first = 0;
    int end = 0;
    bool last = false;
    Buffer deflated;
    uLong adler = 0;
    qsizetype length = 0;
    QString error;
    bool ran = false;
};

// The row as PNG stores it with the Up filter: its filter byte, then each
// channel's difference from the row above, modulo 256; `above` is all zeros
// for the first row. QImage's 32-bit pixels are 0xAARRGGBB words; the low byte
// of the difference of two shifted words is the difference of their channel.
template <bool Alpha> void filterRow(const quint32* row, const quint32* above, int width, uchar* out)
{
    *out++ = FilterUp;
    for (int x = 0; x < width; ++x) {
        const quint32 p = row[x];
        const quint32 q = above[x];
        out[0] = uchar((p >> 16) - (q >> 16));
        out[1] = uchar((p >> 8) - (q >> 8));
        out[2] = uchar(p - q);
        if (Alpha) {
            out[3] = uchar((p >> 24) - (q >> 24));
            out += 4;
        } else {
            out += 3;
        }
    }
}

// Deflates `length` bytes into the buffer with the given flush; true once
// zlib has taken all of them (and, for Z_FINISH, ended the stream).
bool deflateInto(z_stream& stream, Buffer& out, const uchar* data, qsizetype length, int flush)
{
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(length);
    for (;;) {
        if (out.used == out.size && !out.grow(out.size + BatchBytes))
            return false;
        const qsizetype room = std::min<qsizetype>(out.size - out.used, std::numeric_limits<uInt>::max());
        stream.next_out = out.data.get() + out.used;
        stream.avail_out = uInt(room);
        const int result = deflate(&stream, flush);
        out.used += room - stream.avail_out;
        if (result == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0)
            return true;
    }
}

// A raw deflate stream of the stripe's filtered rows; every stripe but the last
// ends with a sync flush (an empty stored block), which leaves it at a byte
// boundary without ending the whole stream.
void deflateStripe(const QImage& image, bool alpha, Stripe& stripe)
{
    stripe.ran = true;
    const int width = image.width();
    const qsizetype rowBytes = 1 + qsizetype(width) * (alpha ? 4 : 3);
    const qsizetype rows = std::max<qsizetype>(1, BatchBytes / rowBytes);
    const std::vector<quint32> zeros(stripe.first == 0 ? size_t(width) : 0);
    std::vector<uchar> batch(size_t(rowBytes * std::min<qsizetype>(rows, stripe.end - stripe.first)));
    stripe.adler = adler32(0, nullptr, 0);

    z_stream stream {};
    if (deflateInit2(&stream, DeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        stripe.error = QStringLiteral("out of memory");
        return;
    }
    // A chart deflates to a few per cent of its filtered size.
    const qsizetype filtered = rowBytes * (stripe.end - stripe.first);
    bool ok = stripe.deflated.grow(filtered / 16 + BatchBytes);
    for (int y = stripe.first; ok && y < stripe.end;) {
        const int batchEnd = int(std::min<qsizetype>(stripe.end, y + rows));
        uchar* out = batch.data();
        for (; y < batchEnd; ++y, out += rowBytes) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            const quint32* above = y == 0 ? zeros.data() : reinterpret_cast<const quint32*>(image.constScanLine(y - 1));
            if (alpha)
                filterRow<true>(row, above, width, out);
            else
                filterRow<false>(row, above, width, out);
        }
        const qsizetype length = out - batch.data();
        stripe.adler = adler32(stripe.adler, batch.data(), uInt(length));
        stripe.length += length;
        ok = deflateInto(stream, stripe.deflated, batch.data(), length, Z_NO_FLUSH);
    }
    if (ok)
        ok = deflateInto(stream, stripe.deflated, nullptr, 0, stripe.last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&stream);
    if (!ok)
        stripe.error = QStringLiteral("out of memory");
}

void putWord(uchar* at, quint32 value)
{
    at[0] = uchar(value >> 24);
    at[1] = uchar(value >> 16);
    at[2] = uchar(value >> 8);
    at[3] = uchar(value);
}

// The whole file in memory, chunk by chunk, to go to the device in one write:
// a file device takes a write larger than its buffer straight to the system,
// where a full disk is reported as such; flushing a buffer that the disk took
// only part of is reported as an unknown error.
class PngFile {
public:
    struct Piece {
        const uchar* data;
        qsizetype length;
    };

    // Room for the signature, IHDR, pHYs, imageData bytes of IDAT and IEND.
    bool reserve(qsizetype imageData)
    {
        const qsizetype idatChunks = (imageData + MaxChunkData - 1) / MaxChunkData;
        if (!m_file.grow(8 + 25 + 21 + imageData + 12 * idatChunks + 12))
            return false;
        append(Signature, 8);
        return true;
    }

    // A chunk whose data is the pieces in turn.
    void chunk(const char (&type)[5], const std::vector<Piece>& pieces)
    {
        qsizetype length = 0;
        for (const Piece& p : pieces)
            length += p.length;
        uchar head[8];
        putWord(head, quint32(length));
        std::copy(type, type + 4, head + 4);
        uLong crc = crc32(0, head + 4, 4);
        append(head, 8);
        for (const Piece& p : pieces) {
            crc = crc32(crc, p.data, uInt(p.length));
            append(p.data, p.length);
        }
        uchar tail[4];
        putWord(tail, quint32(crc));
        append(tail, 4);
    }

    // IDAT chunks of at most MaxChunkData bytes, cut through the pieces.
    void imageData(const std::vector<Piece>& pieces)
    {
        std::vector<Piece> chunkPieces;
        qsizetype inChunk = 0;
        for (Piece p : pieces) {
            while (p.length > 0) {
                const qsizetype take = std::min(p.length, MaxChunkData - inChunk);
                chunkPieces.push_back({ p.data, take });
                inChunk += take;
                p.data += take;
                p.length -= take;
                if (inChunk == MaxChunkData) {
                    chunk("IDAT", chunkPieces);
                    chunkPieces.clear();
                    inChunk = 0;
                }
            }
        }
        if (inChunk > 0)
            chunk("IDAT", chunkPieces);
    }

    // A file on a disk that fills up takes part of a write without an error;
    // the rest is written again, which fails with the system's reason.
    bool writeTo(QIODevice& device) const
    {
        const char* at = reinterpret_cast<const char*>(m_file.data.get());
        qsizetype left = m_file.used;
        while (left > 0) {
            const qint64 written = device.write(at, left);
            if (written <= 0)
                return false;
            at += written;
            left -= written;
        }
        return true;
    }

private:
    static constexpr uchar Signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

    void append(const uchar* data, qsizetype length)
    {
        std::copy(data, data + length, m_file.data.get() + m_file.used);
        m_file.used += length;
    }

    Buffer m_file;
};

int stripeCount(qsizetype filteredBytes, int height, int asked)
{
    int count = asked;
    if (count <= 0)
        count = int(std::min<qsizetype>(
            filteredBytes / StripeBytes, std::min(MaxStripes, std::max(1, QThread::idealThreadCount()))));
    return std::clamp(count, 1, height);
}

}

bool writeFastPng(const QImage& source, QIODevice& device, QString* error, int stripes)
{
    if (source.isNull()) {
        *error = QStringLiteral("no image to write");
        return false;
    }
    const bool alpha = source.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage image = source.format() == format ? source : source.convertToFormat(format);
    if (image.isNull()) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = 1 + qsizetype(width) * (alpha ? 4 : 3);

    // Stripe 0 on this thread, the others on the shared pool's threads, which
    // stay from one save to the next; a stripe the pool has no thread for now
    // is done here afterwards.
    std::vector<Stripe> parts(size_t(stripeCount(rowBytes * height, height, stripes)));
    const int count = int(parts.size());
    for (int i = 0; i < count; ++i) {
        parts[size_t(i)].first = int(qsizetype(height) * i / count);
        parts[size_t(i)].end = int(qsizetype(height) * (i + 1) / count);
    }
    parts.back().last = true;
    // Each task holds the semaphore too, so that it is not gone while a task
    // that has just released it is still inside release().
    const auto finished = std::make_shared<QSemaphore>();
    int started = 0;
    for (int i = 1; i < count; ++i) {
        Stripe& part = parts[size_t(i)];
        const bool queued = QThreadPool::globalInstance()->tryStart([&image, alpha, &part, finished] {
            deflateStripe(image, alpha, part);
            finished->release();
        });
        started += queued ? 1 : 0;
    }
    deflateStripe(image, alpha, parts.front());
    finished->acquire(started);
    uLong adler = 0;
    for (Stripe& part : parts) {
        if (!part.ran)
            deflateStripe(image, alpha, part);
        if (!part.error.isEmpty()) {
            *error = part.error;
            return false;
        }
        adler = &part == &parts.front() ? part.adler : adler32_combine(adler, part.adler, z_off_t(part.length));
    }

    // The zlib stream: its header (deflate, 32 KiB window, fastest level), the
    // stripes, the Adler-32 sum of all filtered bytes.
    static const uchar zlibHeader[2] = { 0x78, 0x01 };
    uchar trailer[4];
    putWord(trailer, quint32(adler));
    std::vector<PngFile::Piece> data { { zlibHeader, 2 } };
    for (const Stripe& part : parts)
        data.push_back({ part.deflated.data.get(), part.deflated.used });
    data.push_back({ trailer, 4 });
    qsizetype dataLength = 0;
    for (const PngFile::Piece& p : data)
        dataLength += p.length;

    PngFile file;
    if (!file.reserve(dataLength)) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    uchar header[13];
    putWord(header, quint32(width));
    putWord(header + 4, quint32(height));
    header[8] = 8; // bits per channel
    header[9] = alpha ? 6 : 2; // RGBA, RGB
    header[10] = 0; // deflate
    header[11] = 0; // the five filters, chosen per row
    header[12] = 0; // not interlaced
    file.chunk("IHDR", { { header, 13 } });
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        uchar resolution[9];
        putWord(resolution, quint32(image.dotsPerMeterX()));
        putWord(resolution + 4, quint32(image.dotsPerMeterY()));
        resolution[8] = 1; // per metre
        file.chunk("pHYs", { { resolution, 9 } });
    }
    file.imageData(data);
    file.chunk("IEND", {});
    if (!file.writeTo(device)) {
        *error = device.errorString().isEmpty() ? QStringLiteral("write failed") : device.errorString();
        return false;
    }
    return true;
}
