/*
 * Measures the contrast of two colours and picks text colours from it. Where the wanted colour
 * falls short, on() gives up its hue for black or white, while ofHueOn() keeps the hue and
 * lightens it, on dark grounds only. keepWindowTextReadable() applies on() to a window's palette
 * through an event filter that the window owns.
 */
#include "readablecolor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ReadableColor {

static qreal luminance(const QColor& c)
{
    // Undoes the sRGB gamma, since the weights below hold for linear light; they add up to 1, so
    // white gives 1 and black 0.
    auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

qreal contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter: white and
    // black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor on(const QColor& background, const QColor& wanted)
{
    constexpr qreal Legible = 4.5;
    if (contrast(background, wanted) >= Legible)
        return wanted;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two contrasts multiply to 21, so the larger is at least about 4.58 and the fallback
    // always reaches Legible.
    return contrast(background, black) >= contrast(background, white) ? black : white;
}

bool isDark(const QColor& background) { return contrast(background, Qt::white) > contrast(background, Qt::black); }

QColor ofHueOn(const QColor& background, const QColor& wanted)
{
    constexpr qreal Legible = 4.5;
    if (!isDark(background) || contrast(background, wanted) >= Legible)
        return wanted;
    const QColor hsl = wanted.toHsl();
    for (int step = 1; step <= 50; ++step) {
        // Each step covers a fiftieth of the way to white: from 0.3, step 25 gives 0.65. The first
        // legible step wins, so the colour stays close to the wanted one.
        const qreal lightness = hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 50.0;
        const QColor lighter = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
        if (contrast(background, lighter) >= Legible)
            return lighter;
    }
    return Qt::white;
}

namespace {

    class WindowTextKeeper : public QObject {
    public:
        WindowTextKeeper(QWidget* window, const QColor& background)
            : QObject(window)
            , m_window(window)
            , m_background(background)
        {
            apply();
            window->installEventFilter(this);
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == m_window && event->type() == QEvent::ApplicationPaletteChange)
                apply();
            return false;
        }

    private:
        void apply()
        {
            // Starts from the window's own palette to keep its other colours, but takes the wanted
            // text colours from the application's: the window's may already be the black or white
            // of an earlier call.
            QPalette pal = m_window->palette();
            pal.setColor(
                QPalette::WindowText, on(m_background, QApplication::palette(m_window).color(QPalette::WindowText)));
            pal.setColor(QPalette::Text, on(m_background, QApplication::palette(m_window).color(QPalette::Text)));
            m_window->setPalette(pal);
        }

        QWidget* m_window;
        QColor m_background;
    };

}

void keepWindowTextReadable(QWidget* window, const QColor& background) { new WindowTextKeeper(window, background); }

}
