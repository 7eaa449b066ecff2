#include "appicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QPixmap drawnWindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF diamond({ { 16, 1.5 }, { 30.5, 16 }, { 16, 30.5 }, { 1.5, 16 } });
    painter.setPen(QPen(QColor(0x40, 0x30, 0x00), 2));
    painter.setBrush(QColor(0xFF, 0xE0, 0x20));
    painter.drawPolygon(diamond);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(16, 16), 3.5, 3.5);
    painter.end();
    return pixmap;
}

// The window icon, drawn when something first asks for its pixels (a window
// system that shows icons asks when the window is created, the offscreen
// platform never), so that drawing it is not part of building a window. What
// it answers is what a QIcon of the drawn pixmap answers.
class WindowIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().availableSizes(mode, state);
    }
    bool isNull() override { return false; } // without drawing it
    QIconEngine* clone() const override { return new WindowIconEngine(*this); }
    QString key() const override { return QStringLiteral("fluvaneWindowIcon"); }

private:
    const QIcon& drawn()
    {
        if (m_drawn.isNull())
            m_drawn = QIcon(drawnWindowIcon());
        return m_drawn;
    }

    QIcon m_drawn;
};

}

QIcon fluvaneWindowIcon() { return QIcon(new WindowIconEngine); }

QPixmap fluvaneBadge()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0xD8, 0xD8, 0xD8));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange(0xF0, 0x80, 0x10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orange);
    // A small standing figure: head, body and arms raised as if waving.
    painter.drawEllipse(QPointF(16, 7), 4, 4);
    QPainterPath body;
    body.moveTo(12, 12);
    body.lineTo(20, 12);
    body.lineTo(22, 23);
    body.lineTo(10, 23);
    body.closeSubpath();
    painter.drawPath(body);
    painter.setPen(QPen(orange, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 14), QPointF(6, 6));
    painter.drawLine(QPointF(20, 14), QPointF(26, 6));
    painter.drawLine(QPointF(13, 23), QPointF(12, 30));
    painter.drawLine(QPointF(19, 23), QPointF(20, 30));
    painter.end();
    return pixmap;
}
