// The surface under a painter, when what is painted there can be made
// elsewhere and copied in: a raster image reached without scaling, at a
// whole-pixel offset, one image pixel to a logical one, with plain opaque
// painting. A picture made on an image of its format then lands pixel for
// pixel where the painter would have painted it. Null otherwise.
#pragma once

#include <QPoint>
#include <QRgb>

class QImage;
class QPainter;
class QRect;

const QImage* plainRasterTarget(const QPainter& painter);

// Writing straight into such a surface, for the small parts a pointer move
// repaints: a painter call costs far more than the few pixels of a thin
// strip, and from 96 rows on the raster engine hands it to its thread pool.
// Valid only while the painter is active on the surface (it owns the pixels
// then); the rectangles are in the painter's logical coordinates and are
// clipped to the surface, nothing else: the caller keeps to its paint region.
class PlainRasterWriter {
public:
    // No writer (isValid() false) unless the surface is plain and 32 bits a pixel.
    explicit PlainRasterWriter(const QPainter& painter);
    bool isValid() const { return m_bits != nullptr; }
    // Whether pixels of `source` copy into the surface as they are.
    bool copies(const QImage& source) const;
    // source's pixels in `from` to `to`'s corner; `source` must be one that copies().
    void copy(const QImage& source, const QRect& from, const QPoint& to) const;
    // An opaque colour over `rect`.
    void fill(const QRect& rect, QRgb rgb) const;

private:
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    int m_width = 0, m_height = 0;
    QPoint m_origin;
};
