// Where the ink of a wrapped text ends: the line box of a face reaches below
// and above its glyphs, so a text whose lines fill a label exactly may still
// have its last line's descenders past the bottom edge.
#pragma once

#include <QFont>
#include <QString>

namespace TextFit {

struct WrappedInk {
    int lines = 0;
    qreal top = 0; // the first line's ink top, from the top of the text
    qreal bottom = 0; // the last line's ink bottom
};

// The text wrapped at `width` as a word-wrapping label lays it out.
WrappedInk wrappedInk(const QString& text, const QFont& font, int width);

// How many pixels a wrapped text is to be drawn higher so that its ink fits
// `height`: 0 when it fits, or when raising it would cut its top instead.
int raiseToFit(const QString& text, const QFont& font, int width, int height);

}
