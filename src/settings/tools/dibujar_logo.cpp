// Draws the about window's 457 x 182 logo. Run it after changing the drawing:
//   cmake --build build --target settings_dibujar_logo
//   build/src/settings/settings_dibujar_logo src/settings/res/logo.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImage img(457, 182, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient fondo(0, 0, 457, 182);
    fondo.setColorAt(0, QColor(24, 64, 128));
    fondo.setColorAt(1, QColor(70, 140, 210));
    p.fillRect(img.rect(), fondo);
    for (int i = 0; i < 6; ++i) {
        const QPointF c(330 + i * 22, 30 + (i % 3) * 50);
        QRadialGradient luz(c, 60);
        luz.setColorAt(0, QColor(255, 255, 255, 40));
        luz.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(luz);
        p.drawEllipse(c, 60, 60);
    }

    // A calendar page with a star.
    const QRectF hoja(28, 36, 100, 110);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(hoja.translated(4, 5), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(hoja, 10, 10);
    QPainterPath cabecera;
    cabecera.setFillRule(Qt::WindingFill);
    cabecera.addRoundedRect(QRectF(hoja.left(), hoja.top(), hoja.width(), 32), 10, 10);
    cabecera.addRect(QRectF(hoja.left(), hoja.top() + 16, hoja.width(), 16));
    p.setBrush(QColor(200, 30, 45));
    p.drawPath(cabecera.simplified());
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(hoja.left() + 10, hoja.top() - 8, 8, 20), 4, 4);
    p.drawRoundedRect(QRectF(hoja.right() - 18, hoja.top() - 8, 8, 20), 4, 4);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(hoja.left(), hoja.top() + 8, hoja.width(), 24), Qt::AlignCenter,
               QStringLiteral("MAYO"));
    f.setPixelSize(58);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(hoja.left(), hoja.top() + 32, hoja.width(), 78), Qt::AlignCenter,
               QStringLiteral("15"));
    QPainterPath estrella;
    const QPointF c(hoja.right() - 6, hoja.bottom() - 6);
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? 8 : 18, a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i)
            estrella.lineTo(pt);
        else
            estrella.moveTo(pt);
    }
    estrella.closeSubpath();
    p.setBrush(QColor(255, 200, 40));
    p.setPen(QPen(QColor(190, 120, 0), 1.5));
    p.drawPath(estrella);

    // Name and subtitle.
    QFont t(QStringLiteral("Liberation Sans"));
    t.setBold(true);
    t.setPixelSize(54);
    p.setFont(t);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QPointF(162, 103), QStringLiteral("Memorelia"));
    p.setPen(Qt::white);
    p.drawText(QPointF(160, 100), QStringLiteral("Memorelia"));
    QFont s(QStringLiteral("Liberation Sans"));
    s.setPixelSize(17);
    p.setFont(s);
    p.setPen(QColor(225, 235, 250));
    p.drawText(QPointF(163, 128), QStringLiteral("Cumpleaños y onomásticas"));
    p.setPen(QPen(QColor(255, 200, 40), 3));
    p.drawLine(QPointF(163, 140), QPointF(420, 140));
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
