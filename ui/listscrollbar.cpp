#include "listscrollbar.h"

#include "rastersurface.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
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
    // As one rectangle: painted from a picture it costs a copy, and every
    // rectangle more is a request more to the window system when flushed.
    update(changed.boundingRect());
}

void ListScrollBar::paintEvent(QPaintEvent* event)
{
    if (!paintFromPicture(event))
        QScrollBar::paintEvent(event);
    m_paintedSlider = sliderRect();
}

bool ListScrollBar::Look::operator==(const Look& o) const
{
    return size == o.size && format == o.format && position == o.position && value == o.value && minimum == o.minimum
        && maximum == o.maximum && pageStep == o.pageStep && singleStep == o.singleStep && state == o.state
        && direction == o.direction && upsideDown == o.upsideDown && palette == o.palette && style == o.style;
}

size_t qHash(const ListScrollBar::Look& look, size_t seed)
{
    return qHashMulti(seed, look.size.width(), look.size.height(), look.format, look.position, look.value, look.minimum,
        look.maximum, look.pageStep, look.state, look.palette);
}

bool ListScrollBar::paintFromPicture(QPaintEvent* event)
{
    // Pressed or hovered parts are drawn from state the style option does not carry.
    if (!m_fromPictures || underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    QPainter painter(this);
    const QImage* target = plainRasterTarget(painter);
    if (!target)
        return false;

    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    Look look;
    look.size = size();
    look.format = int(target->format());
    look.position = option.sliderPosition;
    look.value = option.sliderValue;
    look.minimum = option.minimum;
    look.maximum = option.maximum;
    look.pageStep = option.pageStep;
    look.singleStep = option.singleStep;
    look.state = int(option.state);
    look.direction = int(option.direction);
    look.upsideDown = option.upsideDown;
    look.palette = option.palette.cacheKey();
    look.style = style();
    auto kept = m_pictures.constFind(look);
    if (kept == m_pictures.constEnd()) {
        QImage picture(size(), target->format());
        if (picture.isNull())
            return false;
        picture.setDotsPerMeterX(target->dotsPerMeterX());
        picture.setDotsPerMeterY(target->dotsPerMeterY());
        // The style covers every pixel; what lies below is never seen.
        picture.fill(palette().color(QPalette::Window));
        {
            QPainter picturePainter(&picture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &picturePainter, this);
        }
        if (m_bytes + picture.sizeInBytes() > MaxBytes) {
            m_pictures.clear();
            m_bytes = 0;
        }
        m_bytes += picture.sizeInBytes();
        kept = m_pictures.insert(look, picture);
    }
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), *kept, r);
    return true;
}
