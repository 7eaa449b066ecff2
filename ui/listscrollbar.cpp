#include "listscrollbar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Rows around a slider's end and around its grip that a move can change: the
// rounded end with its inner contrast line, and the grip's lines.
constexpr int EndRows = 6;
constexpr int GripRows = 10;

QRect rows(const QRect& bar, int top, int bottom)
{
    return QRect(bar.left(), top, bar.width(), bottom - top + 1) & bar;
}

}

ListScrollBar::ListScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

bool ListScrollBar::event(QEvent* event)
{
    const bool handled = QScrollBar::event(event);
    // The style fills every pixel of the bar, so nothing behind it (the list's
    // frame, the window) is painted first. Polishing by a style clears the
    // attribute, so it is set once the style has polished the bar.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

QRect ListScrollBar::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ListScrollBar::sliderChange(SliderChange change)
{
    const QRect before = m_paintedSlider;
    const QRect after = sliderRect();
    // A move between positions inside the range, with the slider the same
    // height: the arrows and the groove stay as they were.
    const bool slid = change == SliderValueChange && orientation() == Qt::Vertical && !before.isEmpty()
        && before.size() == after.size() && value() > minimum() && value() < maximum() && before.top() > 0
        && after.top() > 0;
    if (!slid) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QRect bar = rect();
    QRegion changed;
    for (const auto& [a, b] : { std::pair(before.top(), after.top()), std::pair(before.bottom(), after.bottom()) })
        changed += rows(bar, std::min(a, b) - EndRows, std::max(a, b) + EndRows);
    for (const QRect& slider : { before, after })
        changed += rows(bar, slider.center().y() - GripRows, slider.center().y() + GripRows);
    update(changed);
}

void ListScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_paintedSlider = sliderRect();
}
