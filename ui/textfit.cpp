/*
 * Lays the text out line by line, measures the glyphs of the first and last lines, and turns any
 * overhang at the bottom into an upward shift.
 */
#include "textfit.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace TextFit {

WrappedInk wrappedInk(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal y = 0;
    QTextLine first;
    QTextLine last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, since it decides which words the line
        // takes.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (!first.isValid())
            first = line;
        last = line;
    }
    layout.endLayout();
    WrappedInk ink;
    ink.lines = layout.lineCount();
    if (!first.isValid())
        return ink;
    const QFontMetricsF metrics(font);
    const QRectF firstInk = metrics.tightBoundingRect(text.mid(first.textStart(), first.textLength()));
    const QRectF lastInk = metrics.tightBoundingRect(text.mid(last.textStart(), last.textLength()));
    // Ink rectangles are relative to the baseline: with y 0, ascent 12 and ink top -9, the result
    // is 3.
    ink.top = first.y() + first.ascent() + firstInk.top();
    ink.bottom = last.y() + last.ascent() + lastInk.bottom();
    return ink;
}

int raiseToFit(const QString& text, const QFont& font, int width, int height)
{
    const WrappedInk ink = wrappedInk(text, font, width);
    const int overflow = int(std::ceil(ink.bottom - height));
    // With ink top 2.7, a shift of 2 is allowed but 3 gives 0.
    if (overflow <= 0 || overflow > std::floor(ink.top))
        return 0;
    return overflow;
}

}
