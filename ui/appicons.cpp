#include "appicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

QIcon fluvaneWindowIcon()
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
    return QIcon(pixmap);
}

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
