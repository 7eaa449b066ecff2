/*
 * Paints a push button without the style's help and lets Return and Enter work it by press and
 * release. paintEvent asks faceColor and textColor for its colours, and these read the palette
 * each time, so a changed palette needs no further step. The two key handlers share m_enterDown: a
 * press sets it, and only a release that finds it set clicks.
 */
#include "facebutton.h"

#include "readablecolor.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Keypad Enter carries KeypadModifier, so that bit is removed first; Ctrl+Enter or Shift+Return
// does not count.
bool isEnter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

}

FaceButton::FaceButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

// Read from the Active group, so the face stays the same in an inactive window or on a disabled
// button.
QColor FaceButton::faceColor() const { return palette().color(QPalette::Active, QPalette::Button); }

QColor FaceButton::textColor() const
{
    if (!isEnabled()) {
        // Greyed, and still legible on the light face.
        const QColor greyed = palette().color(QPalette::Disabled, QPalette::ButtonText);
        // The palette's grey is used only from 2.5 up to just under 4.5. Black on a white face has
        // 21, would look enabled, and is replaced by the fixed grey.
        return ReadableColor::contrast(greyed, faceColor()) >= 2.5 && ReadableColor::contrast(greyed, faceColor()) < 4.5
            ? greyed
            : QColor(0x70, 0x70, 0x70);
    }
    return ReadableColor::on(faceColor(), palette().color(QPalette::Active, QPalette::ButtonText));
}

void FaceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool sunken = isDown() || isChecked();
    painter.fillRect(r, faceColor());

    // Frame: a dark outline; inside it a white top-left and a grey
    // bottom-right line when raised, a grey top-left line when pressed.
    const QColor outline(0x40, 0x40, 0x40);
    const QColor shadow(0xA0, 0xA0, 0xA0);
    painter.setPen(outline);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: for a button 80
    // wide the rectangle is 79 wide and covers columns 0 to 79.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect inner = r.adjusted(1, 1, -2, -2);
    if (sunken) {
        painter.setPen(shadow);
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        painter.setPen(Qt::white);
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(shadow);
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }

    const QColor ink = textColor();
    const QRect textRect = sunken ? r.translated(1, 1) : r;
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QPen dotted(ink, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void FaceButton::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        // Repeats of a held key are accepted but do nothing, so holding Enter gives one click.
        // Left unaccepted, they would go on to the parent.
        if (!event->isAutoRepeat()) {
            m_enterDown = true;
            setDown(true);
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FaceButton::keyReleaseEvent(QKeyEvent* event)
{
    // Once the press was taken, the release counts with any modifiers; otherwise pressing Shift in
    // between would leave the button down. A release whose press went to another control finds
    // m_enterDown unset and clicks nothing.
    if (isEnter(event) || (m_enterDown && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))) {
        if (!event->isAutoRepeat() && m_enterDown) {
            // Reset before click, because the connected slots run inside that call and may open a
            // modal box.
            m_enterDown = false;
            setDown(false);
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
