// The save path's PNG encoder: every pixel reads back as written, opaque and
// transparent, at odd sizes and with any number of stripes (the parts deflated
// at once and joined into one stream); the file's chunks are in order and
// within their limits; a device that fails at any point fails the write with
// its reason; and a figure saved onto a disk that fills up leaves the old file
// as it was.
#include "chartcanvas.h"
#include "chartexport.h"
#include "chartframe.h"
#include "chartpixels.h"
#include "pngencoder.h"
#include "smalltmpfs.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

enum class Pattern {
    Chart, // white, a grid and a few lines: long repeats, as a figure has
    Noise, // every byte random: deflate cannot shrink it
};

// A test image of the given format, the same for the same arguments.
QImage makeImage(const QSize& size, QImage::Format format, Pattern pattern)
{
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(quint32(size.width() * 7919 + size.height()));
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (pattern == Pattern::Noise) {
                row[x] = random.generate();
            } else {
                quint32 p = 0xFFFFFFFF;
                if (x % 9 == 0 || y % 13 == 0)
                    p = 0xFFC0C0C0;
                if (std::abs(x - 2 * y) < 2)
                    p = 0xFFFF0000;
                if (x % 50 < 10 && y % 40 < 10)
                    p = quint32(x * 25) << 24 | 0x0000FF; // translucent blue squares
                row[x] = p;
            }
        }
    }
    if (format == QImage::Format_RGB32) {
        // Opaque, without converting away the colours of translucent pixels.
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] |= 0xFF000000;
        }
        return image.reinterpretAsFormat(QImage::Format_RGB32) ? image : QImage();
    }
    return image.convertToFormat(format);
}

struct Chunk {
    QByteArray type;
    qsizetype length;
};

quint32 wordAt(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// The file's chunks in order; empty when the bytes do not split into whole
// chunks after the signature.
QVector<Chunk> chunksOf(const QByteArray& png)
{
    QVector<Chunk> chunks;
    if (!png.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return chunks;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qsizetype length = wordAt(png, at);
        if (at + 12 + length > png.size())
            return {};
        chunks.append({ png.mid(at + 4, 4), length });
        at += 12 + length;
    }
    return at == png.size() ? chunks : QVector<Chunk>();
}

QByteArray encode(const QImage& image, int stripes = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!writeFastPng(image, buffer, &error, stripes))
        return QByteArray();
    return bytes;
}

// A device that fails as a file on a full disk does: a write takes what still
// fits without an error, the next one fails with the system's reason.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 taken() const { return m_taken; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        if (m_taken == m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = std::min(length, m_room - m_taken);
        m_taken += taken;
        return taken;
    }

private:
    qint64 m_room;
    qint64 m_taken = 0;
};

std::unique_ptr<ChartCanvas> chartWithCurve()
{
    auto canvas = std::make_unique<ChartCanvas>(Client);
    DrawChartFrame(*canvas);
    ViewState state;
    Fixture::fillState(state, Fixture::standardPairs());
    PlotCurve(*canvas, state);
    return canvas;
}

}

class TestPngEncoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBackAsWritten_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("stripes");
        QTest::addColumn<int>("colourType"); // IHDR: 2 RGB, 6 RGBA
        const int rgb = QImage::Format_RGB32;
        const int argb = QImage::Format_ARGB32;
        const int chart = int(Pattern::Chart);
        const int noise = int(Pattern::Noise);
        QTest::newRow("one pixel") << QSize(1, 1) << rgb << chart << 0 << 2;
        QTest::newRow("one row, more stripes than rows") << QSize(3, 1) << rgb << chart << 4 << 2;
        QTest::newRow("a stripe to a row") << QSize(1, 5) << rgb << noise << 5 << 2;
        QTest::newRow("odd size, uneven stripes") << QSize(37, 23) << rgb << chart << 3 << 2;
        QTest::newRow("figure size, one stripe") << QSize(759, 626) << rgb << chart << 1 << 2;
        QTest::newRow("figure size, by the machine") << QSize(759, 626) << rgb << chart << 0 << 2;
        QTest::newRow("2x figure, seven stripes") << QSize(1519, 1253) << rgb << chart << 7 << 2;
        QTest::newRow("noise, several IDAT chunks") << QSize(701, 599) << rgb << noise << 0 << 2;
        QTest::newRow("transparent, odd size") << QSize(41, 17) << argb << chart << 2 << 6;
        QTest::newRow("transparent noise") << QSize(1000, 701) << argb << noise << 0 << 6;
        QTest::newRow("premultiplied") << QSize(203, 101) << int(QImage::Format_ARGB32_Premultiplied) << chart << 0
                                       << 6;
        QTest::newRow("grey, written as RGB") << QSize(99, 77) << int(QImage::Format_Grayscale8) << noise << 0 << 2;
        QTest::newRow("RGB888, written as RGB") << QSize(64, 3) << int(QImage::Format_RGB888) << noise << 2 << 2;
    }
    void readsBackAsWritten()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(int, pattern);
        QFETCH(int, stripes);
        QFETCH(int, colourType);
        QImage image = makeImage(size, QImage::Format(format), Pattern(pattern));
        QVERIFY(!image.isNull());
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(7559);
        const QByteArray png = encode(image, stripes);
        QVERIFY(!png.isEmpty());

        const QVector<Chunk> chunks = chunksOf(png);
        QVERIFY2(chunks.size() >= 4, "the file does not split into chunks");
        QCOMPARE(chunks.front().type, QByteArrayLiteral("IHDR"));
        QCOMPARE(chunks[1].type, QByteArrayLiteral("pHYs"));
        QCOMPARE(chunks.back().type, QByteArrayLiteral("IEND"));
        for (qsizetype i = 2; i + 1 < chunks.size(); ++i) {
            QCOMPARE(chunks[i].type, QByteArrayLiteral("IDAT"));
            QVERIFY(chunks[i].length <= 1 << 20);
        }
        QCOMPARE(int(uchar(png[8 + 8 + 9])), colourType);

        // Qt's reader checks every chunk's CRC and the stream's Adler-32 sum.
        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(back.size(), size);
        QCOMPARE(back.dotsPerMeterX(), 3780);
        QCOMPARE(back.dotsPerMeterY(), 7559);
        const QImage::Format compared = colourType == 6 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(compared), image.convertToFormat(compared));
    }

    // The saved figure is the exporter's image, pixel for pixel, at both ratios.
    void figureReadsBackAsDrawn_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void figureReadsBackAsDrawn()
    {
        QFETCH(qreal, ratio);
        const auto canvas = chartWithCurve();
        ChartExporter exporter(*canvas);
        exporter.setLegend({ { QStringLiteral("Muscle"), 0xFF0000, 0 } });
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(exporter.writePng(buffer, ratio));
        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(int(uchar(png[8 + 8 + 9])), 2); // opaque: RGB, as before
        const QImage drawn = exporter.image(ratio);
        back.setDevicePixelRatio(drawn.devicePixelRatio()); // PNG does not keep it
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), drawn);
        QCOMPARE(back.dotsPerMeterX(), drawn.dotsPerMeterX());
    }

    // Wherever the device stops taking bytes, the write fails with its reason.
    void failingDeviceFailsTheWrite_data()
    {
        QTest::addColumn<int>("room"); // bytes taken; negative: that many short of the whole file
        QTest::newRow("nothing") << 0;
        QTest::newRow("the signature only") << 8;
        QTest::newRow("inside IHDR") << 20;
        QTest::newRow("before IDAT") << 8 + 25 + 21;
        QTest::newRow("inside IDAT") << 4000;
        QTest::newRow("all but the last byte") << -1;
    }
    void failingDeviceFailsTheWrite()
    {
        QFETCH(int, room);
        QImage image = makeImage(QSize(300, 200), QImage::Format_RGB32, Pattern::Noise);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const qint64 whole = encode(image).size();
        QVERIFY(whole > 4000);
        FillingDevice device(room >= 0 ? room : whole + room);
        QString error;
        QVERIFY(!writeFastPng(image, device, &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
    }

    void nullImageIsRefused()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY(!writeFastPng(QImage(), buffer, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(bytes.isEmpty());
    }

    // The disk fills up in the middle of the figure: the save fails with the
    // system's reason, the old file is as it was, no temporary file is left.
    void fullDiskKeepsTheOldFigure_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void fullDiskKeepsTheOldFigure()
    {
        QFETCH(qreal, ratio);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        SmallTmpfs disk(out.path(), QStringLiteral("32k")); // the figure is larger at either ratio
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root (the test command runs as root in CI)");
        const QString path = out.filePath(QStringLiteral("figure.png"));
        const QByteArray old = QByteArray("an older figure\n").repeated(100);
        QVERIFY(Fixture::writeFile(path, old));

        const auto canvas = chartWithCurve();
        ChartExporter exporter(*canvas);
        QVERIFY(!exporter.save(path, ChartExporter::Format::Png, ratio));
        const ChartExporter::Failure failure = exporter.error().failure;
        QVERIFY(failure == ChartExporter::Failure::ImageNotWritten || failure == ChartExporter::Failure::NotCommitted);
        QVERIFY2(exporter.error().detail.contains(QStringLiteral("No space left on device")),
            qPrintable(exporter.error().detail));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("figure.png") });
    }
};

FLUVANE_TEST_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
