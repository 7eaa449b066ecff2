#include "pointerreadout.h"

#include "chartdescription.h"
#include "chartunits.h"
#include "chartview.h"
#include "controls.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

constexpr int Margin = 4; // pixels inside the border
constexpr QPoint Offset(16, 18); // from the pointer, clear of the cursor
// The main chart's data area, 10 decades of energy by 7 of kerma.
constexpr double DataRight = 23.025850929940457;
constexpr double MainDataTop = 16.11809565095832;

}

ReadoutTip::ReadoutTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("readoutTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(uiFont(FontNames::Meiryo, 10.5));
}

int ReadoutTip::textWidth(const QString& text)
{
    QString pattern = text;
    for (QChar& c : pattern) {
        if (c.isDigit())
            c = QLatin1Char('0');
    }
    auto it = m_widths.constFind(pattern);
    if (it == m_widths.constEnd()) {
        if (m_widths.size() > 256) // names change with every plot
            m_widths.clear();
        it = m_widths.insert(pattern, fontMetrics().horizontalAdvance(pattern));
    }
    return *it;
}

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
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    int y = Margin + 1 + metrics.ascent();
    for (const Line& line : m_lines) {
        p.setPen(line.color.isValid() ? line.color : pal.color(QPalette::ToolTipText));
        p.drawText(Margin + 1, y, line.text); // plain text: names are never markup
        y += metrics.height();
    }
}

PointerReadout::PointerReadout(ChartView* chart, LinesAt lines, CurveColor color, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_lines(std::move(lines))
    , m_color(std::move(color))
    , m_dataTop(MainDataTop)
{
    m_chart->installEventFilter(this);
    m_chart->window()->installEventFilter(this);
    connect(m_chart, &ChartView::pointerMoved, this,
        [this](Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) { pointerMoved(x, y); });
}

bool PointerReadout::isShown() const { return m_tip && m_tip->isVisible(); }

void PointerReadout::hide()
{
    if (m_tip)
        m_tip->hide();
    if (!m_text.isEmpty()) {
        m_text.clear();
        ChartDescription::set(m_chart, ChartDescription::Part::Readout, QString());
    }
}

void PointerReadout::pointerMoved(float x, float y)
{
    const bool inside = x >= 0 && double(x) <= DataRight && y >= 0 && double(y) <= m_dataTop;
    if (!inside) {
        hide();
        return;
    }
    // The energy under the pointer, continuous: the inverse of the chart's mapping.
    const double energy = std::exp(double(x) - ChartUnits::EnergyOffset);
    const QVector<CurveReadout::Line> lines = m_lines(energy);
    if (lines.size() < 2) { // the energy alone: no curve to read
        hide();
        return;
    }
    QVector<ReadoutTip::Line> shown;
    shown.reserve(lines.size());
    for (const CurveReadout::Line& line : lines)
        shown.append({ line.text, line.curve < 0 ? QColor() : rgbColor(m_color(line.curve)) });
    if (!m_tip)
        m_tip = new ReadoutTip(m_chart->window());
    m_tip->setLines(shown);
    place(x, y);
    if (!m_tip->isVisible())
        m_tip->show();
    m_text = CurveReadout::plainText(lines);
    ChartDescription::set(m_chart, ChartDescription::Part::Readout, m_text);
}

void PointerReadout::place(float x, float y)
{
    const QRect client = m_chart->contentsRect();
    const QPointF device = ChartUnits::chartToDevice(double(x), double(y), QSizeF(client.size()));
    const QPoint pointer = m_chart->mapToGlobal(client.topLeft() + device.toPoint());
    QPoint at = pointer + Offset;
    const QSize size = m_tip->size();
    if (const QScreen* screen = m_chart->screen()) {
        // Turned to the other side of the pointer where the screen ends.
        const QRect area = screen->availableGeometry();
        if (at.x() + size.width() > area.right())
            at.setX(pointer.x() - Offset.x() - size.width());
        if (at.y() + size.height() > area.bottom())
            at.setY(pointer.y() - Offset.y() - size.height());
    }
    if (m_tip->pos() != at)
        m_tip->move(at);
}

bool PointerReadout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart->window() && watched != m_chart && event->type() == QEvent::WindowDeactivate)
        hide();
    if (watched == m_chart) {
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
