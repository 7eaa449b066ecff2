// The vertical scroll bar of the lists. It looks and works as the style's own;
// what differs is what a change of position repaints. A list scrolled by a row
// (every pointer move over the chart that reaches another point, once the
// data list has to follow) moves the slider a few pixels: only the two ends of
// the slider and its grip change, so only they are repainted, and nothing of
// the window behind the bar, which the style covers whole.
#pragma once

#include <QScrollBar>

class ListScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ListScrollBar(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect sliderRect() const;

    QRect m_paintedSlider; // where the slider was drawn last, empty before
};
