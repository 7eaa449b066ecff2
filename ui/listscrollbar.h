// The vertical scroll bar of the lists. It looks and works as the style's own;
// what differs is what a change of position repaints. A list scrolled by a row
// (every pointer move over the chart that reaches another point, once the
// data list has to follow) moves the slider a few pixels: only the two ends of
// the slider and its grip change, so only the rows between them are repainted, and nothing of
// the window behind the bar, which the style covers whole. Each look of the
// bar (its position among them) is painted by the style once, into a picture
// in the window's pixel format, and copied from it after: the same pixels.
#pragma once

#include <QHash>
#include <QImage>
#include <QScrollBar>

class ListScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ListScrollBar(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // Everything that decides the bar's pixels when nothing presses or hovers it.
    struct Look {
        QSize size;
        int format = 0;
        int position = 0, value = 0, minimum = 0, maximum = 0, pageStep = 0, singleStep = 0;
        int state = 0;
        int direction = 0;
        bool upsideDown = false;
        qint64 palette = 0;
        const void* style = nullptr;
        bool operator==(const Look& o) const;
    };
    // Whether the bar is painted from its pictures (on unless turned off, as
    // a test does to see the style's own paint).
    void setPaintsFromPictures(bool on) { m_fromPictures = on; }
    // How many pictures of the bar are kept, and their bytes at most.
    int keptPictures() const { return int(m_pictures.size()); }
    static constexpr qsizetype MaxBytes = qsizetype(4) * 1024 * 1024;

private:
    QRect sliderRect() const;
    // Paints the bar from a picture of its look, made by the style once for
    // each look; false when the bar must be painted by the style itself (the
    // pointer over it or a button down, a surface that is not a plain raster
    // image).
    bool paintFromPicture(QPaintEvent* event);

    QRect m_paintedSlider; // where the slider was drawn last, empty before
    QHash<Look, QImage> m_pictures;
    qsizetype m_bytes = 0;
    bool m_fromPictures = true;
};

size_t qHash(const ListScrollBar::Look& look, size_t seed = 0);
