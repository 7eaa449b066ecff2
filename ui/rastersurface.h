// The surface under a painter, when what is painted there can be made
// elsewhere and copied in: a raster image reached without scaling, at a
// whole-pixel offset, one image pixel to a logical one, with plain opaque
// painting. A picture made on an image of its format then lands pixel for
// pixel where the painter would have painted it. Null otherwise.
#pragma once

class QImage;
class QPainter;

const QImage* plainRasterTarget(const QPainter& painter);
