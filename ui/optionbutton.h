// An option button whose whole control rectangle takes the click, not only
// its dot and its text. Its caption colour and its indicator stay legible
// where the desktop's ground is dark.
#pragma once

#include <QRadioButton>

#include <optional>

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    // The caption's colour: exactly this on a light ground, a lighter one of
    // its hue on a dark one.
    void setTextColor(quint32 rgb);

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    bool event(QEvent* event) override;

private:
    void applyColors();

    std::optional<quint32> m_textColor;
    bool m_onDark = false;
};
