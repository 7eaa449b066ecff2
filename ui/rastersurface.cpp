/*
 * Reaches the image under a painter and writes 32-bit pixels straight into it. A PlainRasterWriter
 * asks plainRasterTarget once, in its constructor, and keeps the pixel address, stride, size and
 * offset; copy and fill then only clip and write rows. A translation set on the painter later is
 * not seen by a writer already made.
 */
#include "rastersurface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>

const QImage* plainRasterTarget(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    // Scaling and rotation rank above TxTranslate and are refused, as is an offset such as 10.5,
    // which falls between pixels.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return nullptr;
    // Any other mode or opacity mixes in what lies beneath, which a plain copy cannot do.
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    return image->devicePixelRatio() == 1.0 ? image : nullptr;
}

namespace {

bool opaque32(QImage::Format format)
{
    // With alpha 255 premultiplying changes nothing, so an opaque pixel has the same 32 bits in
    // all three formats.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_ARGB32;
}

}

PlainRasterWriter::PlainRasterWriter(const QPainter& painter)
{
    const QImage* target = plainRasterTarget(painter);
    // The size stays 0 by 0 here, so copy and fill clip everything away and never touch the null
    // pointer.
    if (!target || !opaque32(target->format()))
        return;
    // The active painter has the surface's pixels to itself (it detached
    // them when it began), so these are the pixels it paints.
    m_bits = const_cast<uchar*>(target->constBits());
    m_bytesPerLine = target->bytesPerLine();
    m_width = target->width();
    m_height = target->height();
    const QTransform t = painter.deviceTransform();
    m_origin = QPoint(int(std::lround(t.dx())), int(std::lround(t.dy())));
}

bool PlainRasterWriter::copies(const QImage& source) const
{
    // An opaque source (its pixels carry alpha 255) painted over any of the
    // surfaces above replaces each pixel: a copy does the same.
    return isValid() && source.format() == QImage::Format_RGB32 && source.devicePixelRatio() == 1.0;
}

void PlainRasterWriter::copy(const QImage& source, const QRect& from, const QPoint& to) const
{
    QRect src = from & source.rect();
    // Where `from` starts outside the source, the target moves by the part cut off: from x = -3
    // and to x = 10 give 13, before the origin is added.
    const QPoint at = to + (src.topLeft() - from.topLeft()) + m_origin;
    const QRect dst = QRect(at, src.size()) & QRect(0, 0, m_width, m_height);
    if (dst.isEmpty())
        return;
    // Clipping at the surface moves the source start too: at x = -4 the copy begins four pixels
    // further in.
    src = QRect(src.topLeft() + (dst.topLeft() - at), dst.size());
    const size_t bytes = size_t(dst.width()) * 4;
    const qsizetype inStride = source.bytesPerLine();
    const uchar* in = source.constBits() + qsizetype(src.top()) * inStride + qsizetype(src.left()) * 4;
    uchar* out = m_bits + qsizetype(dst.top()) * m_bytesPerLine + qsizetype(dst.left()) * 4;
    for (int row = 0; row < dst.height(); ++row) {
        std::memcpy(out, in, bytes);
        in += inStride;
        out += m_bytesPerLine;
    }
}

void PlainRasterWriter::fill(const QRect& rect, QRgb rgb) const
{
    const QRect dst = rect.translated(m_origin) & QRect(0, 0, m_width, m_height);
    if (dst.isEmpty())
        return;
    // The alpha byte is forced to 255: 0x00102030 is written as 0xFF102030.
    const quint32 pixel = 0xFF000000u | rgb;
    uchar* out = m_bits + qsizetype(dst.top()) * m_bytesPerLine + qsizetype(dst.left()) * 4;
    for (int row = 0; row < dst.height(); ++row) {
        auto* p = reinterpret_cast<quint32*>(out);
        std::fill(p, p + dst.width(), pixel);
        out += m_bytesPerLine;
    }
}
