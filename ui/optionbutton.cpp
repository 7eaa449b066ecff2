#include "optionbutton.h"

#include "controls.h"
#include "readablecolor.h"

#include <QApplication>
#include <QEvent>

void OptionButton::setTextColor(quint32 rgb)
{
    m_textColor = rgb;
    applyColors();
}

bool OptionButton::event(QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
    return QRadioButton::event(event);
}

void OptionButton::applyColors()
{
    // The ground's own colours when it has them, else the desktop's (which
    // the parent may not have taken yet while the desktop's change arrives).
    const QWidget* under = parentWidget();
    const QPalette desktop = under && under->testAttribute(Qt::WA_SetPalette) ? under->palette()
        : under                                                               ? QApplication::palette(under)
                                                                              : QApplication::palette(this);
    const QColor ground = desktop.color(QPalette::Window);
    const bool dark = ReadableColor::isDark(ground);
    if (!m_textColor && !dark && !m_onDark)
        return; // the style's own colours
    QPalette pal = palette();
    if (m_textColor) {
        const QColor text = ReadableColor::ofHueOn(ground, rgbColor(*m_textColor));
        pal.setColor(QPalette::WindowText, text);
        pal.setColor(QPalette::ButtonText, text);
    }
    // A dark desktop draws the indicator's ring and fill in nearly the ground's
    // colour: a light fill with a dark dot stands out from it.
    pal.setColor(QPalette::Base, dark ? QColor(0xE8, 0xE8, 0xE8) : desktop.color(QPalette::Base));
    pal.setColor(QPalette::Text, dark ? QColor(Qt::black) : desktop.color(QPalette::Text));
    m_onDark = dark;
    setPalette(pal);
}
