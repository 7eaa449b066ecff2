// PNG encoding for the save path: libpng with each row stored unfiltered and
// deflated at level 1. Qt's writer leaves libpng to try all five row filters
// on every row, which costs as much as the deflate itself; for a chart
// (white, thin lines, flat colours) no filter gives files about as small.
#pragma once

#include <QString>

class QImage;
class QIODevice;

// Writes an RGB32 or ARGB32 image as an 8-bit RGB PNG with its resolution;
// false with the reason in *error.
bool writeFastPng(const QImage& source, QIODevice& device, QString* error);
