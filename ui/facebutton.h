// A command button drawn flat in its design colour, as the windows' buttons
// are: the face exactly the colour given, a one-pixel frame that is raised,
// or sunken while pressed, a dotted focus frame whenever it has the focus,
// and a text colour legible on the face whatever the desktop's scheme.
// Enter and keypad Enter press it as Space does.
#pragma once

#include <QPushButton>

class FaceButton : public QPushButton {
    Q_OBJECT
public:
    explicit FaceButton(const QString& text, QWidget* parent = nullptr);

    // The face colour and the text colour drawn on it.
    QColor faceColor() const;
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool m_enterDown = false;
};
