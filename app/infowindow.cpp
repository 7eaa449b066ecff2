#include "infowindow.h"

#include "screenunits.h"
#include "appicons.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

using namespace Design;

// Where the client area opens, from the screen's top-left corner.
constexpr int ScreenLeft = 150;
constexpr int ScreenTop = 495;

}

InformationWindow::InformationWindow(int clientWidthTwips, int clientHeightTwips, QWidget* parent)
    : QWidget(parent)
{
    setWindowIcon(fluvaneWindowIcon());
    setFixedWindowFrame(this, clientWidthTwips, clientHeightTwips, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, rgbColor(White));
    setPalette(pal);
    setAutoFillBackground(true);

    // setGeometry places the client area itself, where move() would place the
    // frame, whose size is not known before the window is first shown.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const QPoint place(ScreenUnits::twipsToPixels(ScreenLeft), ScreenUnits::twipsToPixels(ScreenTop));
    setGeometry(QRect(origin + place, size()));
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

void InformationWindow::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}
