#include "controls/ezEditorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(0x20, 0x20, 0x20);

void page(QPainter& p, QRectF r, bool folded)
{
    QPainterPath path;
    const qreal fold = folded ? 4 : 0;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    if (folded) {
        QPainterPath corner;
        corner.moveTo(r.right() - fold, r.top());
        corner.lineTo(r.right() - fold, r.top() + fold);
        corner.lineTo(r.right(), r.top() + fold);
        p.setBrush(QColor(0xd8, 0xd8, 0xd8));
        p.drawPath(corner);
    }
}

void textLines(QPainter& p, qreal left, qreal top, qreal width, int count, qreal step)
{
    p.setPen(QPen(QColor(0x70, 0x70, 0x90), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(left + width, top + i * step));
}

void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline)
{
    QFont f(QStringLiteral("Liberation Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, -1, 16, 15), Qt::AlignCenter, text);
    if (underline) {
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
    }
}

// Paragraph lines: 0 left, 1 centre, 2 right.
void alignment(QPainter& p, int where)
{
    p.setPen(QPen(kInk, 1.5));
    const qreal widths[] = {12, 8, 12, 8, 12};
    for (int i = 0; i < 5; ++i) {
        const qreal w = widths[i];
        qreal x = 2;
        if (where == 1)
            x = 8 - w / 2;
        else if (where == 2)
            x = 14 - w;
        const qreal y = 2.75 + i * 2.75;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void draw(QPainter& p, int index)
{
    switch (index) {
    case 0: // new
        page(p, QRectF(3.5, 1.5, 9, 13), true);
        break;
    case 1: { // open
        p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
        p.setBrush(QColor(0xe8, 0xc0, 0x50));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 1));
        QPolygonF flap{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5),
                       QPointF(1.5, 13.5)};
        p.setBrush(QColor(0xf8, 0xdc, 0x78));
        p.drawPolygon(flap);
        break;
    }
    case 2: // save
        p.setPen(QPen(QColor(0x10, 0x20, 0x60), 1));
        p.setBrush(QColor(0x30, 0x50, 0xb0));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        p.fillRect(QRectF(9, 2.5, 1.5, 3), QColor(0x30, 0x50, 0xb0));
        break;
    case 3: // print
        page(p, QRectF(4.5, 1.5, 7, 6), false);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xa0, 0xa0, 0xa8));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        page(p, QRectF(4.5, 10.5, 7, 4), false);
        p.fillRect(QRectF(11.5, 8, 2, 1.5), QColor(0x30, 0xc0, 0x30));
        break;
    case 4: { // undo
        QPainterPath arc;
        arc.moveTo(4, 7);
        arc.cubicTo(QPointF(7, 3.5), QPointF(14, 4), QPointF(13.5, 10));
        arc.cubicTo(QPointF(13, 13), QPointF(9, 13.5), QPointF(7, 13));
        p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x50, 0xa0));
        p.drawPolygon(QPolygonF{QPointF(1, 3), QPointF(7.5, 8.5), QPointF(1, 9.5)});
        break;
    }
    case 5: // cut
        p.setPen(QPen(kInk, 1.3));
        p.drawLine(QPointF(5, 1), QPointF(10.5, 10));
        p.drawLine(QPointF(11, 1), QPointF(5.5, 10));
        p.setPen(QPen(QColor(0xb0, 0x10, 0x10), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4.5, 4.5));
        p.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
        break;
    case 6: // copy
        page(p, QRectF(1.5, 1.5, 8, 10), false);
        textLines(p, 3, 4.5, 5, 3, 2);
        page(p, QRectF(6.5, 4.5, 8, 10), false);
        textLines(p, 8, 7.5, 5, 3, 2);
        break;
    case 7: // paste
        p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
        p.setBrush(QColor(0xc8, 0x98, 0x50));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(0xb0, 0xb0, 0xb0));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        page(p, QRectF(6.5, 6.5, 8, 8), false);
        textLines(p, 8, 9, 5, 3, 2);
        break;
    case 8:
        letter(p, QStringLiteral("B"), true, false, false);
        break;
    case 9:
        letter(p, QStringLiteral("I"), true, true, false);
        break;
    case 10:
        letter(p, QStringLiteral("U"), false, false, true);
        break;
    case 11:
        alignment(p, 0);
        break;
    case 12:
        alignment(p, 1);
        break;
    case 13:
        alignment(p, 2);
        break;
    case 14: // bullets
        for (int i = 0; i < 3; ++i) {
            const qreal y = 3.5 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(3, y), 1.6, 1.6);
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
        }
        break;
    case 15: // font
        letter(p, QStringLiteral("A"), true, false, false);
        p.fillRect(QRectF(2, 13.5, 12, 2), QColor(0xc0, 0x10, 0x10));
        break;
    }
}

QPixmap picture(int index, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p, index);
    return pm;
}

} // namespace

QList<QIcon> ezEditorImages()
{
    QList<QIcon> images;
    for (int i = 0; i < 16; ++i) {
        QIcon icon;
        icon.addPixmap(picture(i, 16));
        icon.addPixmap(picture(i, 32));
        images.append(icon);
    }
    return images;
}
