#include "informationwindow.h"

#include "accessibleparts.h"
#include "appicons.h"
#include "readablecolor.h"
#include "screenunits.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

using namespace Design;

// Where the client area opens, from the screen's top-left corner.
constexpr int ScreenLeft = 150;
constexpr int ScreenTop = 495;

}

InformationWindow::InformationWindow(const WindowDesign& design, QWidget* parent)
    : QWidget(parent)
{
    applyWindowDesign(this, design);
    AccessibleParts::setRole(this, QAccessible::Window); // a frame to a screen reader, not a filler
    QPalette pal = palette();
    pal.setColor(QPalette::Window, rgbColor(White));
    setPalette(pal);
    setAutoFillBackground(true);
    // Dark text on the white ground whatever the desktop's colour scheme.
    ReadableColor::keepWindowTextReadable(this, rgbColor(White));

    placeOnScreen(this, ScreenLeft, ScreenTop);
}

void InformationWindow::setCloseButton(QPushButton* button)
{
    m_closeButton = button;
    m_closeButton->setFocus();
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void InformationWindow::present()
{
    show();
    raise();
    activateWindow();
    if (m_closeButton)
        m_closeButton->setFocus();
}

void InformationWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window as "閉じる" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_closeButton) {
        m_closeButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InformationWindow::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}
