/*
 * Turns pointer moves over a chart into a small window of values beside the pointer. A move inside
 * the data area either restarts the rest timer, while the tip is closed, or goes straight to
 * showAt, while it is open; the timer ends in showAt too. There x becomes an energy, the line
 * callback is asked for as many curves as the screen has room for, and the tip is filled, placed
 * and shown. The energy and room last used are kept, so the lines are asked for again only when
 * one of them changes. hide() is the way back from every state and forgets them.
 */
#include "pointerreadout.h"

#include "chartdescription.h"
#include "chartunits.h"
#include "chartview.h"
#include "controls.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 4; // pixels inside the border
constexpr QPoint Offset(16, 18); // from the pointer, clear of the cursor
// The main chart's data area, 10 decades of energy by 7 of kerma.
constexpr double DataRight = 23.025850929940457;
// Both limits are natural logarithms: 10·ln 10 = 23.0259 and 7·ln 10 = 16.1181.
constexpr double MainDataTop = 16.11809565095832;

}

ReadoutTip::ReadoutTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("readoutTip"));
    // Without this, showing the tip could deactivate the chart's window, and the WindowDeactivate
    // seen by eventFilter would hide the tip again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(uiFont(FontNames::Meiryo, 10.5));
}

// "12.5" and "98.7" both become "00.0" and share one cached width; a text with another number of
// digits has a pattern of its own.
int ReadoutTip::textWidth(const QString& text)
{
    QString pattern = text;
    for (QChar& c : pattern) {
        if (c.isDigit())
            c = QLatin1Char('0');
    }
    auto it = m_widths.constFind(pattern);
    if (it == m_widths.constEnd()) {
        // Emptied once it holds 257 patterns, so the cache cannot grow without end; the text at
        // hand is then measured afresh.
        if (m_widths.size() > 256) // names change with every plot
            m_widths.clear();
        it = m_widths.insert(pattern, fontMetrics().horizontalAdvance(pattern));
    }
    return *it;
}

// Three lines, the widest 100 pixels, in a font 16 high give 100 + 8 + 6 = 114 by 48 + 8 + 2 = 58.
void ReadoutTip::setLines(const QVector<Line>& lines)
{
    m_lines = lines;
    int width = 0;
    for (const Line& line : m_lines)
        width = std::max(width, textWidth(line.text));
    // A digit or two of slack: not every font's digits are exactly as wide as its 0.
    const QSize size(width + 2 * Margin + 6, int(m_lines.size()) * fontMetrics().height() + 2 * Margin + 2);
    if (size != m_size) {
        m_size = size;
        resize(size);
    }
    update();
}

QSize ReadoutTip::sizeHint() const { return m_size; }

void ReadoutTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    // A one-pixel pen draws the right and bottom edges just past the rectangle, so it is made one
    // smaller to keep them in the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    // drawText takes the baseline, so the first line starts one ascent below the margin.
    int y = Margin + 1 + metrics.ascent();
    for (const Line& line : m_lines) {
        p.setPen(line.color.isValid() ? line.color : pal.color(QPalette::ToolTipText));
        p.drawText(Margin + 1, y, line.text); // plain text: names are never markup
        y += metrics.height();
    }
}

PointerReadout::PointerReadout(ChartView* chart, BoundedLinesAt lines, CurveColor color, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_lines(std::move(lines))
    , m_color(std::move(color))
    , m_dataTop(MainDataTop)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, chart));
    connect(&m_rest, &QTimer::timeout, this, [this] { showAt(m_restX, m_restY); });
    m_chart->installEventFilter(this);
    // The window is looked up here, so the chart must already sit in its final window when the
    // readout is made.
    m_chart->window()->installEventFilter(this);
    connect(m_chart, &ChartView::pointerMoved, this,
        [this](Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) { pointerMoved(x, y); });
}

PointerReadout::PointerReadout(ChartView* chart, const LinesAt& lines, CurveColor color, QObject* parent)
    : PointerReadout(
        chart,
        [lines](double energy, int maxCurves) {
            // Each text once: a curve plotted twice reads the same.
            ReadoutLines out;
            QSet<QString> seen;
            for (const CurveReadout::Line& line : lines(energy)) {
                // Lines without a curve, such as the energy, are kept even when their text
                // repeats.
                if (line.curve >= 0 && seen.contains(line.text))
                    continue;
                seen.insert(line.text);
                // The size includes the energy line: with maxCurves 3, the energy and three curves
                // make 4 > 3, and later distinct curves are just counted.
                if (line.curve >= 0 && int(out.lines.size()) > maxCurves)
                    ++out.more;
                else
                    out.lines.append(line);
            }
            return out;
        },
        std::move(color), parent)
{
}

QString PointerReadout::moreText(int more) { return tr("… ほか %1 本").arg(more); }

void PointerReadout::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        hide();
}

bool PointerReadout::isShown() const { return m_tip && m_tip->isVisible(); }

void PointerReadout::hide()
{
    m_rest.stop();
    if (m_tip)
        m_tip->hide();
    // Energies come from exp() and are positive, so -1 matches none and the next showAt builds the
    // lines anew.
    m_shownEnergy = -1;
    if (!m_text.isEmpty()) {
        m_text.clear();
        ChartDescription::set(m_chart, ChartDescription::Part::Readout, QString());
    }
}

void PointerReadout::pointerMoved(float x, float y)
{
    if (!m_enabled)
        return;
    // A NaN coordinate fails these comparisons and counts as outside.
    const bool inside = x >= 0 && double(x) <= DataRight && y >= 0 && double(y) <= m_dataTop;
    if (!inside) {
        hide();
        return;
    }
    if (isShown()) {
        showAt(x, y);
        return;
    }
    // Opens once the pointer rests.
    m_restX = x;
    m_restY = y;
    // start() restarts a running timer, so each move puts the opening off by the full delay.
    m_rest.start();
}

QPoint PointerReadout::globalPointer(float x, float y) const
{
    const QRect client = m_chart->contentsRect();
    const QPointF device = ChartUnits::chartToDevice(double(x), double(y), QSizeF(client.size()));
    return m_chart->mapToGlobal(client.topLeft() + device.toPoint());
}

namespace {

QRect screenArea(const QWidget* chart, const QPoint& pointer)
{
    // Null where the point lies on no screen, as between monitors of unequal size. An empty result
    // tells both callers that no limit is known.
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = chart->screen();
    return screen ? screen->availableGeometry() : QRect();
}

}

int PointerReadout::linesThatFit(const QPoint& pointer) const
{
    const QRect area = screenArea(m_chart, pointer);
    if (area.isEmpty())
        return 64;
    // On the side of the pointer with more room.
    const int room = std::max(area.bottom() - pointer.y() - Offset.y(), pointer.y() - Offset.y() - area.top());
    const int lineHeight = m_tip ? m_tip->fontMetrics().height() : 16;
    return std::max(2, (room - 2 * Margin - 2) / lineHeight);
}

QPoint PointerReadout::placeFor(const QPoint& pointer, const QSize& size) const
{
    QPoint at = pointer + Offset;
    const QRect area = screenArea(m_chart, pointer);
    if (area.isEmpty())
        return at;
    // Turned to the other side of the pointer where the screen ends; held on
    // the screen sideways. It is always above or below the pointer, so a
    // move never lands on it.
    if (at.x() + size.width() - 1 > area.right())
        at.setX(pointer.x() - Offset.x() - size.width());
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a tip wider than the screen starts at its left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    const int above = pointer.y() - Offset.y() - size.height();
    if (at.y() + size.height() - 1 > area.bottom()
        && (above >= area.top() || pointer.y() - area.top() > area.bottom() - pointer.y()))
        at.setY(above);
    return at;
}

void PointerReadout::showAt(float x, float y)
{
    if (!m_tip)
        m_tip = new ReadoutTip(m_chart->window());
    const QPoint pointer = globalPointer(x, y);
    // The energy under the pointer, continuous: the inverse of the chart's mapping.
    const double energy = std::exp(double(x) - ChartUnits::EnergyOffset);
    const int fit = linesThatFit(pointer);
    if (energy != m_shownEnergy || fit != m_shownFit) {
        // One line of the room is the energy's, so the curves get fit - 1, which is at least 1.
        ReadoutLines read = m_lines(energy, fit - 1);
        if (read.lines.size() < 2) { // the energy alone: no curve to read
            hide();
            return;
        }
        // With fit 5 and ten distinct curves, the energy and four curves come back with more = 6.
        // The last curve gives way and more becomes 7, so five lines are shown in total.
        if (read.more > 0 && read.lines.size() >= fit) {
            read.lines.removeLast(); // room for the line that counts the rest
            ++read.more;
        }
        QVector<ReadoutTip::Line> shown;
        shown.reserve(read.lines.size() + 1);
        for (const CurveReadout::Line& line : read.lines)
            shown.append({ line.text, line.curve < 0 ? QColor() : rgbColor(m_color(line.curve)) });
        if (read.more > 0) {
            CurveReadout::Line more;
            more.text = moreText(read.more);
            read.lines.append(more);
            shown.append({ more.text, QColor() });
        }
        if (shown != m_tip->lines())
            m_tip->setLines(shown);
        m_shownEnergy = energy;
        m_shownFit = fit;
        // Taken after the counting line was appended, so the description says the same as the tip.
        const QString text = CurveReadout::plainText(read.lines);
        if (text != m_text) {
            m_text = text;
            ChartDescription::set(m_chart, ChartDescription::Part::Readout, m_text);
        }
    }
    // Comes after setLines, which sets the size used here.
    const QPoint at = placeFor(pointer, m_tip->size());
    if (m_tip->pos() != at)
        m_tip->move(at);
    if (!m_tip->isVisible())
        m_tip->show();
}

bool PointerReadout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart->window() && watched != m_chart && event->type() == QEvent::WindowDeactivate)
        hide();
    if (watched == m_chart) {
        // The tip is a window of its own and would stay on screen when the chart is left or
        // hidden.
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            hide();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
