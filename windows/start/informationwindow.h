// What the two information windows share: a white window without a taskbar
// entry that opens at the top-left corner of the screen, and a button "閉じる"
// that hides it. The window is created once and afterwards only shown and
// hidden, so it comes back where the user left it.
#pragma once

#include "controls.h"

#include <QPushButton>
#include <QWidget>

class InformationWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the window visible, brings it to the front and puts the keyboard
    // focus on "閉じる".
    void present();

protected:
    InformationWindow(const WindowDesign& design, QWidget* parent);
    // The close button has to exist before the window is presented.
    void setCloseButton(QPushButton* button);
    // The close box hides the window as "閉じる" does; it is never destroyed.
    void closeEvent(QCloseEvent* event) override;
    // Escape hides it too.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_closeButton = nullptr;
};
