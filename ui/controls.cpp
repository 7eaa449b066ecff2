/*
 * Turns design rows in twips into configured Qt widgets and places the windows that hold them. A
 * window is set up first, since labels and buttons take its object name as the translation context
 * and, where the row names no font, their parent's font. Labels keep the colours asked of them,
 * not just the result, and work out the drawn colour again when the desktop's palette changes.
 * Sizes and positions go through ScreenUnits before they reach Qt.
 */
#include "controls.h"

#include "appicons.h"
#include "designtext.h"
#include "facebutton.h"
#include "readablecolor.h"
#include "screenunits.h"
#include "textfit.h"
#include "windowcentring.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWidget>

// The top byte of the argument is masked off and replaced by full alpha: 0x12C0FFFF and 0xC0FFFF
// both give 0xFFC0FFFF.
QColor rgbColor(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))); }

CaptionLabel::CaptionLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void CaptionLabel::setCaption(const QString& text)
{
    setText(text);
    if (m_sizesToText) {
        const QFontMetrics metrics(font());
        const int frame = 2 * frameWidth();
        resize(metrics.horizontalAdvance(text) + frame, metrics.height() + frame);
    } else if (wordWrap()) {
        // A wrapped text whose last descenders would fall past the bottom
        // edge is drawn as much higher as its first line's ink leaves room for.
        m_raise = TextFit::raiseToFit(text, font(), contentsRect().width(), contentsRect().height());
    }
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    if (m_raise == 0 || !wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    // Only the text moves up by m_raise; the frame is drawn separately so that it stays at the
    // widget's edge.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect().translated(0, -m_raise), int(alignment()) | Qt::TextWordWrap,
        palette(), isEnabled(), text(), foregroundRole());
}

void CaptionLabel::setReadableOn(quint32 background)
{
    m_readableOn = background;
    applyReadableText();
}

void CaptionLabel::applyReadableText()
{
    if (!m_readableOn)
        return;
    // Taken from the application's palette, because the label's own WindowText may already hold
    // the colour an earlier call put there.
    const QColor desktop = QApplication::palette(this).color(QPalette::WindowText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ReadableColor::on(rgbColor(*m_readableOn), desktop));
    setPalette(pal);
}

void CaptionLabel::changeEvent(QEvent* event)
{
    // The setPalette calls made below raise PaletteChange, not this event, so they do not enter
    // this branch again. Each helper does nothing while its colour is unset.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        applyReadableText();
        applyTextColor();
    }
    QLabel::changeEvent(event);
}

void CaptionLabel::setTextColor(quint32 rgb)
{
    m_readableOn.reset();
    m_textColor = rgb;
    applyTextColor();
}

void CaptionLabel::applyTextColor()
{
    if (!m_textColor)
        return;
    // The colour itself on a light ground; a lighter one of its hue where the
    // desktop's ground is dark.
    const QWidget* under = parentWidget();
    // An own fill decides first, then a palette set on the parent itself; a parent without one is
    // judged by the application's palette.
    const QColor ground = autoFillBackground()             ? palette().color(backgroundRole())
        : under && under->testAttribute(Qt::WA_SetPalette) ? under->palette().color(under->backgroundRole())
        : under                                            ? QApplication::palette(under).color(under->backgroundRole())
                                                           : QApplication::palette(this).color(QPalette::Window);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ReadableColor::ofHueOn(ground, rgbColor(*m_textColor)));
    setPalette(pal);
}

quint32 CaptionLabel::textColor() const
{
    // The colour asked for, even where a lighter one is drawn; the mask drops the alpha so that
    // both cases give 0xRRGGBB.
    return m_textColor ? *m_textColor : palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

static QFont designFont(const char* family, qreal pointSize, bool italic, const QFont& fallback)
{
    // Without a family the fallback is taken whole, so the row's point size and italic have no
    // effect.
    if (!family)
        return fallback;
    return uiFont(family, pointSize, italic);
}

CaptionLabel* makeLabel(QWidget* parent, const LabelDesign& design)
{
    auto* label = new CaptionLabel(parent);
    label->setObjectName(QString::fromLatin1(design.name));
    label->setFont(designFont(design.font, design.pointSize, design.italic, parent->font()));
    label->setAlignment(design.alignment);
    // A label of fixed size breaks a longer text into lines at its width.
    label->setWordWrap(design.wraps || !design.sizesToText);
    if (design.sunken) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    if (design.background) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, rgbColor(*design.background));
        label->setPalette(pal);
        label->setAutoFillBackground(true);
        if (!design.textColor)
            label->setReadableOn(*design.background);
    }
    // After the background: the colour is chosen for the ground it is on.
    if (design.textColor)
        label->setTextColor(*design.textColor);
    label->setGeometry(ScreenUnits::twipsRect(design.left, design.top, design.width, design.height));
    // A label that sizes to its text does so from the start, so that a
    // substitute font a little wider than the design font never cuts it off.
    label->setSizesToText(design.sizesToText);
    // Last, because it measures with the font, frame, wrapping and geometry set above. A label
    // that sizes to its text keeps only the row's position; its width and height give way to those
    // of the text.
    label->setCaption(designText(parent, design.text));
    return label;
}

QPushButton* makeButton(QWidget* parent, const ButtonDesign& design)
{
    auto* button = new FaceButton(designText(parent, design.text), parent);
    button->setObjectName(QString::fromLatin1(design.name));
    button->setFont(designFont(design.font, design.pointSize, false, parent->font()));
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, rgbColor(design.face));
    button->setPalette(pal);
    // Inside a QDialog a push button is otherwise auto-default and can be pressed by Enter typed
    // in another control.
    button->setAutoDefault(false);
    button->setGeometry(ScreenUnits::twipsRect(design.left, design.top, design.width, design.height));
    return button;
}

void applyWindowDesign(QWidget* window, const WindowDesign& design)
{
    window->setObjectName(QString::fromLatin1(design.name));
    window->setWindowTitle(designText(design.name, design.title));
    window->setWindowIcon(fluvaneWindowIcon());
    window->setFont(uiFont(FontNames::Meiryo, design.pointSize));
    setFixedWindowFrame(window, design.clientWidth, design.clientHeight, design.taskbarEntry);
}

void setFixedWindowFrame(QWidget* window, int clientWidthTwips, int clientHeightTwips, bool taskbarEntry)
{
    Qt::WindowFlags flags = taskbarEntry ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // Changing the flags hides a window already on screen, so this belongs before show().
    window->setWindowFlags(flags);
    window->setFixedSize(ScreenUnits::twipsSize(clientWidthTwips, clientHeightTwips));
}

static QRect availableArea(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
}

void centreOnScreen(QWidget* window)
{
    const QRect area = availableArea(window);
    const QSize size = window->frameGeometry().size();
    // Adding the area's origin keeps the result on the window's own screen: an 800 x 600 frame in
    // a 1920 x 1040 area at (1920, 0) goes to (2480, 220).
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    centreWhenFramed(window);
}

void placeOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    // setGeometry places the client area itself, whatever frame the window gets.
    const QPoint at
        = area.topLeft() + QPoint(ScreenUnits::twipsToPixels(leftTwips), ScreenUnits::twipsToPixels(topTwips));
    window->setGeometry(QRect(at, window->size()));
}

void endProcess()
{
    // Hidden rather than closed, so no close event runs that could refuse or ask something.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}
