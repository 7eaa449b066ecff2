// Building blocks shared by the viewer's windows: the design colours and font
// names, labels and buttons made from a table row in twips, the fixed window
// frame, and placement on the screen.
#pragma once

#include "screenunits.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstddef>
#include <optional>
#include <type_traits>

class QWidget;

// The colours, font names and alignments the windows' design tables use.
namespace Design {
constexpr quint32 Black = 0x000000;
constexpr quint32 Blue = 0x0000FF;
constexpr quint32 Grey = 0x808080;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 LightCyan = 0xC0FFFF;
constexpr quint32 LightYellow = 0xFFFFC0;
// Short names of the fonts for the design tables.
inline constexpr const char* Meiryo = FontNames::Meiryo;
inline constexpr const char* Times = FontNames::TimesNewRoman;
inline constexpr const char* PGothic = FontNames::MsPGothic;
inline constexpr const char* Gothic = FontNames::MsGothic;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignTop;
}

// The colour of 0xRRGGBB, opaque; the one conversion of the windows and the chart.
QColor rgbColor(quint32 rgb);

// A label as the windows use it: transparent or filled, optionally sized to its text.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr);
    // Sets the text; a label that sizes to its text then becomes exactly one
    // line of it, keeping its left edge.
    void setCaption(const QString& text);
    void setTextColor(quint32 rgb);
    quint32 textColor() const;
    // Text in the default text colour over a light background that the design
    // fixes (its own or one beneath it): the desktop's colour where it is
    // legible there, else black. A colour set by setTextColor replaces it.
    void setReadableOn(quint32 background);
    void setSizesToText(bool on) { m_sizesToText = on; }
    bool sizesToText() const { return m_sizesToText; }

    // Pixels a wrapped text is drawn higher so that its ink stays inside.
    int textRaise() const { return m_raise; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyReadableText();
    void applyTextColor();

    bool m_sizesToText = false;
    int m_raise = 0;
    std::optional<quint32> m_readableOn;
    std::optional<quint32> m_textColor; // asked for; shown lighter on a dark desktop
};

struct LabelDesign {
    const char* name;
    const char* text; // UTF-8
    int left, top, width, height; // twips
    const char* font = nullptr; // nullptr: the window's font
    qreal pointSize = 0;
    bool italic = false;
    std::optional<quint32> textColor = std::nullopt; // none: the default text colour
    std::optional<quint32> background = std::nullopt; // none: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool sizesToText = true;
    bool sunken = false;
    bool wraps = false;
};

struct ButtonDesign {
    const char* name;
    const char* text; // UTF-8
    int left, top, width, height; // twips
    quint32 face;
    const char* font = nullptr; // nullptr: the window's font
    qreal pointSize = 0;
};

CaptionLabel* makeLabel(QWidget* parent, const LabelDesign& design);
QPushButton* makeButton(QWidget* parent, const ButtonDesign& design);

// Makes one control per design row, in row order, into the matching member.
template <typename Control, typename Design, std::size_t N>
void makeControls(QWidget* parent, Control** const (&members)[N], const Design (&designs)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if constexpr (std::is_same_v<Design, LabelDesign>)
            *members[i] = makeLabel(parent, designs[i]);
        else
            *members[i] = makeButton(parent, designs[i]);
    }
}

// What each window sets first: its object name, title, the viewer's icon,
// its font (Meiryo at `pointSize`), and its fixed frame.
struct WindowDesign {
    const char* name;
    const char* title; // UTF-8
    qreal pointSize;
    int clientWidth, clientHeight; // twips
    bool taskbarEntry;
};
void applyWindowDesign(QWidget* window, const WindowDesign& design);

// A window with a fixed frame (close box only), a client area in twips, and a
// taskbar entry or none.
void setFixedWindowFrame(QWidget* window, int clientWidthTwips, int clientHeightTwips, bool taskbarEntry);
// Centres the window's client area on the available area of its screen.
void centreOnScreen(QWidget* window);
// Puts the client area at a place in twips from the primary screen's top-left
// corner; the frame's size need not be known yet.
void placeOnScreen(QWidget* window, int leftTwips, int topTwips);

// Ends the process at once: every window goes, no further handler runs.
void endProcess();
