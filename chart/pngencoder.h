// PNG encoding for the save path, about four times as fast as going through
// libpng row by row. Each row is stored with the "Up" filter (its difference
// from the row above), which for a chart (a grid, thin lines, flat colours)
// turns most of every row into zeros and halves the file against no filter.
// The rows are deflated at zlib's level 1 in horizontal stripes on threads of
// their own; each stripe but the last ends on a byte boundary with a sync
// flush, so that the stripes joined make one valid zlib stream, with the
// stripes' Adler-32 sums combined.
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
