// PNG encoding for the save path, in about a fifth of the time that libpng
// row by row takes. Each row is stored with the "Up" filter (its difference
// from the row above): most of a chart's row (the grid, flat colours) repeats
// the one above, so the rows turn mostly into zeros and the file is about 40 %
// smaller than with no filter, at no cost in speed. The rows are deflated at
// zlib's level 1 in horizontal stripes at once, on the threads of Qt's shared
// pool; every stripe but the last ends on a byte boundary with a sync flush,
// so that the stripes joined make one valid zlib stream, whose Adler-32 sum is
// combined from the stripes' sums.
#pragma once

#include <QString>

class QImage;
class QIODevice;

// Writes the image as an 8-bit PNG with its resolution (pHYs): RGB when the
// image has no alpha channel, RGBA with straight alpha when it has one. The
// pixels read back are the image's own (premultiplied ones unpremultiplied as
// QImage converts them). `stripes` is how many parts are deflated at once, 0
// to choose by the image's size and the machine's threads. False with the
// reason in *error when the device fails or memory runs out; the device may
// then hold a partial file (a caller saving a file writes through a temporary
// one).
bool writeFastPng(const QImage& source, QIODevice& device, QString* error, int stripes = 0);
