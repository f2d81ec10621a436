// Draws the program's pictures (image lists, tray frames, built-in splash)
// into a folder, and optionally the desktop icon at the theme's sizes into a
// second one. Run once by hand; its outputs are kept in the tree:
//   imagenes_generar <folder> [<icon folder>]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using Dibujo = std::function<void(QPainter&)>;

QPen Pluma(const QColor& c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

QLinearGradient Vertical(const QRectF& r, const QColor& a, const QColor& b)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QLinearGradient Diagonal(const QRectF& r, const QColor& a, const QColor& b)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QRadialGradient Brillo(const QPointF& c, qreal r, const QColor& a, const QColor& b)
{
    QRadialGradient g(c, r, QPointF(c.x() - r * 0.35, c.y() - r * 0.4));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void Caja(QPainter& p, const QRectF& r, qreal radio, const QBrush& relleno, const QColor& borde,
          qreal w = 1.0)
{
    p.setPen(Pluma(borde, w));
    p.setBrush(relleno);
    p.drawRoundedRect(r, radio, radio);
}

void Linea(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor& c, qreal w = 1.0)
{
    p.setPen(Pluma(c, w));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Circulo(QPainter& p, const QPointF& c, qreal r, const QBrush& relleno, const QColor& borde,
             qreal w = 1.0)
{
    p.setPen(borde.isValid() ? Pluma(borde, w) : QPen(Qt::NoPen));
    p.setBrush(relleno);
    p.drawEllipse(c, r, r);
}

QImage Pintar(int lado, const Dibujo& dibujo)
{
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    dibujo(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// ---- shared shapes, drawn in a box of side 'k' units scaled to the icon ----

void Persona(QPainter& p, qreal cx, qreal top, qreal alto, const QColor& ropa, const QColor& borde,
             qreal w)
{
    // head and shoulders, alto tall, centred on cx
    const qreal rc = alto * 0.22;
    const QRectF hombros(cx - alto * 0.42, top + alto * 0.5, alto * 0.84, alto * 0.7);
    QPainterPath cuerpo;
    cuerpo.moveTo(hombros.left(), top + alto);
    cuerpo.lineTo(hombros.left(), hombros.top() + hombros.height() * 0.45);
    cuerpo.arcTo(hombros, 180, -180);
    cuerpo.lineTo(hombros.right(), top + alto);
    cuerpo.closeSubpath();
    p.setPen(Pluma(borde, w));
    p.setBrush(Vertical(hombros, ropa.lighter(140), ropa));
    p.drawPath(cuerpo);
    Circulo(p, QPointF(cx, top + rc + alto * 0.02), rc,
            Brillo(QPointF(cx, top + rc), rc, QColor("#ffe3c8"), QColor("#e0a878")), borde, w);
}

void Lapiz(QPainter& p, const QPointF& punta, qreal largo, qreal ancho, qreal w)
{
    // along -45 degrees: tip at bottom left, eraser at top right
    p.save();
    p.translate(punta);
    p.rotate(-45);
    const qreal h = ancho / 2;
    const QColor borde("#4a3410");
    QPainterPath madera;
    madera.moveTo(0, 0);
    madera.lineTo(largo * 0.2, -h);
    madera.lineTo(largo * 0.2, h);
    madera.closeSubpath();
    p.setPen(Pluma(borde, w));
    p.setBrush(QColor("#f3d9a4"));
    p.drawPath(madera);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#303030"));
    QPainterPath mina;
    mina.moveTo(0, 0);
    mina.lineTo(largo * 0.07, -h * 0.35);
    mina.lineTo(largo * 0.07, h * 0.35);
    mina.closeSubpath();
    p.drawPath(mina);
    QRectF cuerpo(largo * 0.2, -h, largo * 0.6, ancho);
    QLinearGradient g(0, -h, 0, h);
    g.setColorAt(0, QColor("#ffd54a"));
    g.setColorAt(0.5, QColor("#f5a623"));
    g.setColorAt(1, QColor("#c77c0e"));
    p.setPen(Pluma(borde, w));
    p.setBrush(g);
    p.drawRect(cuerpo);
    p.setBrush(QColor("#b8bcc2"));
    p.drawRect(QRectF(largo * 0.8, -h, largo * 0.08, ancho));
    p.setBrush(QColor("#f28b9b"));
    p.drawRoundedRect(QRectF(largo * 0.88, -h, largo * 0.12, ancho), w, w);
    p.restore();
}

void Insignia(QPainter& p, const QPointF& c, qreal r, const QColor& color, qreal w)
{
    Circulo(p, c, r, Brillo(c, r, color.lighter(150), color), color.darker(170), w);
}

void Cilindro(QPainter& p, const QRectF& r, qreal w)
{
    const qreal e = r.height() * 0.22; // ellipse height
    const QColor borde("#2d4a6b");
    QPainterPath cuerpo;
    cuerpo.moveTo(r.left(), r.top() + e / 2);
    cuerpo.lineTo(r.left(), r.bottom() - e / 2);
    cuerpo.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    cuerpo.lineTo(r.right(), r.top() + e / 2);
    cuerpo.closeSubpath();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor("#7fa6cf"));
    g.setColorAt(0.4, QColor("#cfe0f2"));
    g.setColorAt(1, QColor("#4f79a8"));
    p.setPen(Pluma(borde, w));
    p.setBrush(g);
    p.drawPath(cuerpo);
    p.setBrush(QColor("#a9c6e6"));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
}

// A thick arrow from 'desde' to 'hasta'.
void Flecha(QPainter& p, const QPointF& desde, const QPointF& hasta, qreal grueso,
            const QColor& color, qreal w)
{
    const QLineF eje(desde, hasta);
    p.save();
    p.translate(desde);
    p.rotate(-eje.angle());
    const qreal l = eje.length();
    const qreal cabeza = grueso * 1.5;
    QPainterPath f;
    f.moveTo(0, -grueso / 2);
    f.lineTo(l - cabeza, -grueso / 2);
    f.lineTo(l - cabeza, -grueso * 1.15);
    f.lineTo(l, 0);
    f.lineTo(l - cabeza, grueso * 1.15);
    f.lineTo(l - cabeza, grueso / 2);
    f.lineTo(0, grueso / 2);
    f.closeSubpath();
    QLinearGradient g(0, -grueso, 0, grueso);
    g.setColorAt(0, color.lighter(150));
    g.setColorAt(1, color);
    p.setPen(Pluma(color.darker(170), w));
    p.setBrush(g);
    p.drawPath(f);
    p.restore();
}

void Tarta(QPainter& p, qreal k)
{
    // cake in a box of side 16*k
    p.save();
    p.scale(k, k);
    const qreal w = (k > 2 ? 2.0 : 1.0) / k; // outlines of one or two pixels
    const QColor borde("#6b3a1f");
    // plate
    Caja(p, QRectF(0.5, 13.6, 15, 1.9), 0.9,
         Vertical(QRectF(0, 13.6, 16, 2), QColor("#ffffff"), QColor("#b9c3cf")), QColor("#7d8896"),
         w);
    // lower layer
    Caja(p, QRectF(1.5, 9.5, 13, 4.5), 1,
         Vertical(QRectF(1.5, 9.5, 13, 4.5), QColor("#f7a8c4"), QColor("#d9608e")), borde, w);
    // upper layer
    Caja(p, QRectF(3.5, 6.5, 9, 3.2), 1,
         Vertical(QRectF(3.5, 6.5, 9, 3.2), QColor("#fbd3e1"), QColor("#ea8fb2")), borde, w);
    // cream band
    p.setPen(Pluma(QColor("#ffffff"), 1.1));
    QPainterPath crema;
    crema.moveTo(2.2, 10.6);
    for (int i = 0; i < 6; ++i)
        crema.quadTo(2.2 + i * 2.1 + 1.05, 12.0, 2.2 + (i + 1) * 2.1, 10.6);
    p.drawPath(crema);
    // candles: three when there is room for them, two on the small picture
    const bool grande = k > 2;
    const QList<qreal> xs = grande ? QList<qreal>{5.5, 8, 10.5} : QList<qreal>{5.6, 10.4};
    const QColor velas[] = {QColor("#3f8ee8"), QColor("#ffe14d"), QColor("#47c26b")};
    const qreal ancho = grande ? 1.2 : 1.5;
    const qreal llamaAncho = grande ? 1.2 : 1.7;
    for (int i = 0; i < xs.size(); ++i) {
        const QColor vela = velas[grande ? i : i * 2];
        p.setPen(Pluma(vela.darker(150), w));
        p.setBrush(vela);
        p.drawRect(QRectF(xs[i] - ancho / 2, 3.6, ancho, 2.9));
        QPainterPath llama;
        llama.moveTo(xs[i], 0.2);
        llama.quadTo(xs[i] + llamaAncho, 2.2, xs[i], 3.2);
        llama.quadTo(xs[i] - llamaAncho, 2.2, xs[i], 0.2);
        p.setPen(Pluma(QColor("#d84315"), w * 0.8));
        p.setBrush(QColor("#ffb020"));
        p.drawPath(llama);
    }
    p.restore();
}

void Flor(QPainter& p, qreal k)
{
    p.save();
    p.scale(k, k);
    const qreal w = (k > 2 ? 2.0 : 1.0) / k;
    // stem and leaf
    Linea(p, 8, 9, 8, 15.3, QColor("#2e7d32"), 1.4);
    QPainterPath hoja;
    hoja.moveTo(8, 13.5);
    hoja.quadTo(11.5, 10.2, 13.8, 11.2);
    hoja.quadTo(11.5, 14.2, 8, 13.5);
    p.setPen(Pluma(QColor("#1b5e20"), w));
    p.setBrush(QColor("#5cb85c"));
    p.drawPath(hoja);
    // petals
    const QPointF c(8, 6.2);
    for (int i = 0; i < 5; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + i * 72.0);
        const QPointF pc(c.x() + 3.1 * qCos(a), c.y() + 3.1 * qSin(a));
        Circulo(p, pc, 2.6, Brillo(pc, 2.6, QColor("#ffd1e3"), QColor("#e0457b")),
                QColor("#a3204f"), w);
    }
    Circulo(p, c, 1.9, Brillo(c, 1.9, QColor("#fff59d"), QColor("#f9a825")), QColor("#b26a00"), w);
    p.restore();
}

void Calendario(QPainter& p, const QRectF& r, const QColor& cabecera, qreal w, bool puntos)
{
    const qreal hc = r.height() * 0.3;
    Caja(p, r, 1.2, Vertical(r, QColor("#ffffff"), QColor("#e4e9f0")), QColor("#505a66"), w);
    QPainterPath cab;
    cab.addRoundedRect(QRectF(r.left(), r.top(), r.width(), hc), 1.2, 1.2);
    p.setPen(Pluma(cabecera.darker(160), w));
    p.setBrush(Vertical(QRectF(r.left(), r.top(), r.width(), hc), cabecera.lighter(130), cabecera));
    p.drawPath(cab);
    if (puntos) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#6d7885"));
        const qreal cw = r.width() / 4.0;
        const qreal ch = (r.height() - hc) / 3.2;
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(r.left() + cw * (c + 0.7), r.top() + hc + ch * (f + 0.45),
                                  cw * 0.55, ch * 0.5));
    }
}

// ---- 32 x 32 ----

void Tarjeta32(QPainter& p)
{
    const QRectF r(2.5, 5.5, 23, 19);
    Caja(p, r, 2, Vertical(r, QColor("#ffffff"), QColor("#dfe7f3")), QColor("#4f6586"), 1);
    Persona(p, 9.5, 9, 12.5, QColor("#3a78c9"), QColor("#1f3f6e"), 1);
    for (int i = 0; i < 3; ++i)
        Linea(p, 15.5, 11.5 + i * 4, i == 2 ? 20.5 : 22.5, 11.5 + i * 4, QColor("#8796ab"), 1.6);
}

void Disco32(QPainter& p)
{
    const QRectF r(3.5, 3.5, 25, 25);
    Caja(p, r, 2.5, Vertical(r, QColor("#5b8fe0"), QColor("#1d4a96")), QColor("#142f5e"), 1);
    Caja(p, QRectF(7.5, 3.5, 17, 12), 1, QColor("#ffffff"), QColor("#142f5e"), 1);
    for (int i = 0; i < 2; ++i)
        Linea(p, 10, 8 + i * 3.5, 22, 8 + i * 3.5, QColor("#9fb3d1"), 1.2);
    Caja(p, QRectF(9.5, 19.5, 13, 9), 1,
         Vertical(QRectF(9.5, 19.5, 13, 9), QColor("#e9edf2"), QColor("#9aa4b1")),
         QColor("#142f5e"), 1);
    Caja(p, QRectF(16, 21.5, 3.5, 5.5), 0.5, QColor("#2a3442"), QColor("#2a3442"), 0.5);
}

void Lupa32(QPainter& p)
{
    Linea(p, 19.5, 19.5, 27.5, 27.5, QColor("#3b2a1a"), 6);
    Linea(p, 19.5, 19.5, 27.5, 27.5, QColor("#8a5a2b"), 4);
    Circulo(p, QPointF(13, 13), 9.5, QColor("#5f6b78"), QColor("#2d343c"), 1);
    QRadialGradient vidrio(QPointF(10.5, 10), 9);
    vidrio.setColorAt(0, QColor(255, 255, 255, 250));
    vidrio.setColorAt(1, QColor(150, 200, 245, 230));
    Circulo(p, QPointF(13, 13), 7, vidrio, QColor("#2d343c"), 1);
}

void Engranaje(QPainter& p, const QPointF& c, qreal rExt, qreal rInt, int dientes,
               const QColor& claro, const QColor& oscuro, qreal w, qreal agujero)
{
    QPainterPath g;
    const int n = dientes * 4;
    for (int i = 0; i < n; ++i) {
        const qreal a = 2 * M_PI * (i + 0.5) / n;
        const qreal r = (i % 4 < 2) ? rExt : rInt;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            g.moveTo(pt);
        else
            g.lineTo(pt);
    }
    g.closeSubpath();
    QPainterPath hueco;
    hueco.addEllipse(c, agujero, agujero);
    p.setPen(Pluma(oscuro.darker(140), w));
    p.setBrush(Diagonal(QRectF(c.x() - rExt, c.y() - rExt, 2 * rExt, 2 * rExt), claro, oscuro));
    p.drawPath(g.subtracted(hueco));
}

void Configuracion32(QPainter& p)
{
    Engranaje(p, QPointF(13, 13), 11.5, 8.5, 8, QColor("#d9e1ea"), QColor("#5e6f85"), 1, 3.8);
    Engranaje(p, QPointF(24, 24), 7, 5, 6, QColor("#ffe08a"), QColor("#c98a12"), 1, 2.2);
}

void Info(QPainter& p, qreal k)
{
    p.save();
    p.scale(k, k);
    const qreal w = 1.0 / k;
    const QPointF c(8, 8);
    Circulo(p, c, 7.3, Brillo(c, 7.3, QColor("#8cc4ff"), QColor("#1a5cc0")), QColor("#0f3f8a"), w);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.6), 1.25, 1.25);
    QPainterPath i;
    i.moveTo(6.4, 6.9);
    i.lineTo(9.1, 6.9);
    i.lineTo(9.1, 11.3);
    i.lineTo(10.0, 11.3);
    i.lineTo(10.0, 12.6);
    i.lineTo(6.0, 12.6);
    i.lineTo(6.0, 11.3);
    i.lineTo(6.9, 11.3);
    i.lineTo(6.9, 8.2);
    i.lineTo(6.4, 8.2);
    i.closeSubpath();
    p.drawPath(i);
    p.restore();
}

void Editar32(QPainter& p)
{
    Tarjeta32(p);
    Lapiz(p, QPointF(15, 28.5), 21, 5.5, 1);
}

void Nuevo32(QPainter& p)
{
    Tarjeta32(p);
    Insignia(p, QPointF(24, 24), 7, QColor("#2e9d3a"), 1);
    Linea(p, 24, 20, 24, 28, Qt::white, 2.6);
    Linea(p, 20, 24, 28, 24, Qt::white, 2.6);
}

void Borrar32(QPainter& p)
{
    Tarjeta32(p);
    Insignia(p, QPointF(24, 24), 7, QColor("#d32f2f"), 1);
    Linea(p, 21, 21, 27, 27, Qt::white, 2.6);
    Linea(p, 27, 21, 21, 27, Qt::white, 2.6);
}

void Hoja(QPainter& p, const QRectF& r, qreal doblez, const QColor& papel, const QColor& borde,
          qreal w)
{
    QPainterPath h;
    h.moveTo(r.topLeft());
    h.lineTo(r.topRight());
    h.lineTo(r.right(), r.bottom() - doblez);
    h.lineTo(r.right() - doblez, r.bottom());
    h.lineTo(r.bottomLeft());
    h.closeSubpath();
    p.setPen(Pluma(borde, w));
    p.setBrush(Vertical(r, papel.lighter(110), papel));
    p.drawPath(h);
    QPainterPath pico;
    pico.moveTo(r.right(), r.bottom() - doblez);
    pico.lineTo(r.right() - doblez, r.bottom() - doblez);
    pico.lineTo(r.right() - doblez, r.bottom());
    pico.closeSubpath();
    p.setBrush(papel.darker(125));
    p.drawPath(pico);
}

void Observaciones32(QPainter& p)
{
    Hoja(p, QRectF(5.5, 3.5, 21, 25), 6, QColor("#ffe97a"), QColor("#9a7d14"), 1);
    for (int i = 0; i < 5; ++i)
        Linea(p, 9, 9.5 + i * 3.6, i == 4 ? 17 : 23, 9.5 + i * 3.6, QColor("#5b7fb8"), 1.3);
    Circulo(p, QPointF(16, 4.5), 2.4,
            Brillo(QPointF(16, 4.5), 2.4, QColor("#ff8a80"), QColor("#c62828")), QColor("#7f1414"),
            1);
}

void Impresora32(QPainter& p)
{
    Caja(p, QRectF(8.5, 2.5, 15, 12), 0.5, QColor("#ffffff"), QColor("#6b7280"), 1);
    for (int i = 0; i < 2; ++i)
        Linea(p, 11, 6 + i * 3, 21, 6 + i * 3, QColor("#9aa3b0"), 1.2);
    const QRectF cuerpo(2.5, 11.5, 27, 12);
    Caja(p, cuerpo, 2.5, Vertical(cuerpo, QColor("#f2f4f7"), QColor("#8e98a6")), QColor("#3f4753"),
         1);
    Caja(p, QRectF(6.5, 18.5, 19, 2.5), 1, QColor("#3a414b"), QColor("#3a414b"), 0.5);
    Circulo(p, QPointF(25.5, 14.8), 1.3, QColor("#3ddc5a"), QColor("#1e7a31"), 0.8);
    Hoja(p, QRectF(8.5, 19.5, 15, 10), 0, QColor("#ffffff"), QColor("#6b7280"), 1);
    for (int i = 0; i < 2; ++i)
        Linea(p, 11, 23 + i * 3, 21, 23 + i * 3, QColor("#3a78c9"), 1.2);
}

void Puerta(QPainter& p, qreal k, bool flecha)
{
    p.save();
    p.scale(k, k);
    const qreal w = 1.0 / k;
    // frame and dark opening
    Caja(p, QRectF(2.5, 1.5, 9, 13), 0.3, QColor("#2b2f36"), QColor("#5a3a1a"), w);
    // open door leaf, hinged on the left
    QPainterPath hoja;
    hoja.moveTo(2.5, 1.5);
    hoja.lineTo(7.5, 3.0);
    hoja.lineTo(7.5, 15.2);
    hoja.lineTo(2.5, 14.5);
    hoja.closeSubpath();
    p.setPen(Pluma(QColor("#5a3a1a"), w));
    p.setBrush(Diagonal(QRectF(2.5, 1.5, 5, 13), QColor("#d9a066"), QColor("#9c6430")));
    p.drawPath(hoja);
    Circulo(p, QPointF(6.4, 8.8), 0.6, QColor("#ffd54a"), QColor(), w);
    if (flecha)
        Flecha(p, QPointF(7.0, 8.5), QPointF(15.6, 8.5), 3.2, QColor("#2e9d3a"), w);
    p.restore();
}

void Agenda32(QPainter& p)
{
    // alphabet tabs behind the right edge
    const QColor pestanas[] = {QColor("#ffd54a"), QColor("#5cb85c"), QColor("#4a90e2"),
                               QColor("#f39c12")};
    for (int i = 0; i < 4; ++i)
        Caja(p, QRectF(24.5, 4.5 + i * 5.6, 5, 4.2), 1, pestanas[i], pestanas[i].darker(170), 1);
    // cover
    const QRectF tapa(5.5, 2.5, 21, 27);
    Caja(p, tapa, 2, Diagonal(tapa, QColor("#d6453a"), QColor("#7d1a12")), QColor("#4a0d08"), 1);
    Caja(p, QRectF(5.5, 2.5, 4, 27), 1.5, QColor("#5e130c"), QColor("#4a0d08"), 1);
    // rings
    for (int i = 0; i < 5; ++i) {
        const qreal y = 5.5 + i * 5.2;
        Caja(p, QRectF(3, y, 5, 2.2), 1.1,
             Vertical(QRectF(3, y, 5, 2.2), QColor("#ffffff"), QColor("#9aa4b1")),
             QColor("#3f4753"), 0.8);
    }
    // label with a person
    const QRectF etiqueta(12.5, 7.5, 11, 12);
    Caja(p, etiqueta, 1.5, Vertical(etiqueta, QColor("#fffdf4"), QColor("#efe6c8")),
         QColor("#8a6d3b"), 1);
    Persona(p, 18, 9.2, 9.5, QColor("#3a78c9"), QColor("#1f3f6e"), 0.9);
    Linea(p, 13, 23.5, 23, 23.5, QColor("#f4c542"), 1.2);
    Linea(p, 13, 26, 21, 26, QColor("#f4c542"), 1.2);
}

// A contact card with an arrow coming into it (import) or going out of it (export).
void Intercambio32(QPainter& p, bool entrada)
{
    const QRectF tarjeta(entrada ? 10.5 : 2.5, 5.5, 19, 21);
    Caja(p, tarjeta, 2, Vertical(tarjeta, QColor("#fffdf4"), QColor("#efe6c8")), QColor("#8a6d3b"),
         1);
    Persona(p, tarjeta.center().x(), 8, 10, QColor("#3a78c9"), QColor("#1f3f6e"), 0.9);
    Linea(p, tarjeta.left() + 3, 21.5, tarjeta.right() - 3, 21.5, QColor("#f4c542"), 1.2);
    if (entrada)
        Flecha(p, QPointF(1, 16), QPointF(15, 16), 4.5, QColor("#2e9d3a"), 1);
    else
        Flecha(p, QPointF(17, 16), QPointF(31, 16), 4.5, QColor("#d9822b"), 1);
}

// ---- 16 x 16 ----

void Disco16(QPainter& p)
{
    Caja(p, QRectF(1.5, 1.5, 13, 13), 1.5,
         Vertical(QRectF(1, 1, 14, 14), QColor("#5b8fe0"), QColor("#1d4a96")), QColor("#142f5e"));
    Caja(p, QRectF(4, 1.5, 8, 6), 0.5, QColor("#ffffff"), QColor("#142f5e"));
    Caja(p, QRectF(5, 10, 6, 4.5), 0.5, QColor("#d5dbe3"), QColor("#142f5e"));
    p.fillRect(QRectF(8.5, 11, 1.5, 3), QColor("#2a3442"));
}

void Encendido16(QPainter& p)
{
    const QPointF c(8, 8);
    Circulo(p, c, 7.2, Brillo(c, 7.2, QColor("#8fe08f"), QColor("#1f8a2e")), QColor("#145a1e"));
    p.setPen(Pluma(Qt::white, 1.7));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.3, 4.6, 7.4, 7.4), 125 * 16, 290 * 16);
    Linea(p, 8, 3.2, 8, 8, Qt::white, 1.7);
}

void Impresora16(QPainter& p)
{
    Caja(p, QRectF(4.5, 1.5, 7, 5), 0.3, QColor("#ffffff"), QColor("#6b7280"));
    const QRectF cuerpo(1.5, 5.5, 13, 6);
    Caja(p, cuerpo, 1.5, Vertical(cuerpo, QColor("#f2f4f7"), QColor("#8e98a6")), QColor("#3f4753"));
    p.fillRect(QRectF(3.5, 9, 9, 1.2), QColor("#3a414b"));
    p.fillRect(QRectF(12, 6.8, 1.3, 1.3), QColor("#2fbf4f"));
    Caja(p, QRectF(4.5, 9.5, 7, 5), 0.3, QColor("#ffffff"), QColor("#6b7280"));
    Linea(p, 6, 12, 10, 12, QColor("#3a78c9"), 1);
}

void Lupa16(QPainter& p)
{
    Linea(p, 10, 10, 14, 14, QColor("#6b4420"), 3);
    Circulo(p, QPointF(6.5, 6.5), 5, QColor("#5f6b78"), QColor("#2d343c"));
    QRadialGradient vidrio(QPointF(5.2, 5), 4.5);
    vidrio.setColorAt(0, QColor(255, 255, 255));
    vidrio.setColorAt(1, QColor(150, 200, 245));
    Circulo(p, QPointF(6.5, 6.5), 3.4, vidrio, QColor("#2d343c"), 0.8);
}

void Sobre(QPainter& p, const QRectF& r, qreal w)
{
    Caja(p, r, 0.6, Vertical(r, QColor("#fffdf5"), QColor("#efe3c0")), QColor("#7d6230"), w);
    QPainterPath solapa;
    solapa.moveTo(r.topLeft());
    solapa.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    solapa.lineTo(r.topRight());
    p.setPen(Pluma(QColor("#7d6230"), w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(solapa);
}

void Copiar16(QPainter& p)
{
    Hoja(p, QRectF(1.5, 1.5, 8, 10), 0, QColor("#e9eef5"), QColor("#5a6b82"), 1);
    Hoja(p, QRectF(6.5, 4.5, 8, 10), 2.5, QColor("#ffffff"), QColor("#5a6b82"), 1);
    for (int i = 0; i < 3; ++i)
        Linea(p, 8.5, 7.5 + i * 2, i == 2 ? 11 : 12.5, 7.5 + i * 2, QColor("#3a78c9"), 0.9);
}

void Carpeta16(QPainter& p)
{
    QPainterPath atras;
    atras.moveTo(1.5, 13.5);
    atras.lineTo(1.5, 3.5);
    atras.lineTo(5.5, 3.5);
    atras.lineTo(7, 5);
    atras.lineTo(13.5, 5);
    atras.lineTo(13.5, 13.5);
    atras.closeSubpath();
    p.setPen(Pluma(QColor("#9a6b00")));
    p.setBrush(QColor("#e6b33a"));
    p.drawPath(atras);
    QPainterPath frente;
    frente.moveTo(1.5, 13.5);
    frente.lineTo(3.5, 7.5);
    frente.lineTo(15.2, 7.5);
    frente.lineTo(13.5, 13.5);
    frente.closeSubpath();
    p.setBrush(Vertical(QRectF(1, 7, 14, 7), QColor("#ffe58a"), QColor("#f2b630")));
    p.drawPath(frente);
}

void Copia16(QPainter& p, bool restaurar)
{
    Cilindro(p, QRectF(1.5, 1.5, 9, 12.5), 1);
    if (restaurar)
        Flecha(p, QPointF(11.8, 15.3), QPointF(11.8, 5.8), 3.0, QColor("#e67e22"), 1);
    else
        Flecha(p, QPointF(11.8, 5.8), QPointF(11.8, 15.3), 3.0, QColor("#2e9d3a"), 1);
}

void Contacto16(QPainter& p)
{
    Persona(p, 8, 1.2, 14.3, QColor("#3a78c9"), QColor("#1f3f6e"), 1);
}

void Movil16(QPainter& p)
{
    Caja(p, QRectF(4.5, 0.5, 7, 15), 1.5,
         Vertical(QRectF(4, 0, 8, 16), QColor("#5d6670"), QColor("#262b31")), QColor("#16191d"));
    p.fillRect(QRectF(5.5, 2.5, 5, 5), QColor("#9fe3c1"));
    p.fillRect(QRectF(5.5, 2.5, 5, 1.2), QColor("#c9f4dd"));
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c)
            p.fillRect(QRectF(5.6 + c * 1.75, 9 + f * 1.9, 1.2, 1.1), QColor("#d5dbe3"));
}

void Telefono16(QPainter& p)
{
    // desk telephone: base and handset
    QPainterPath base;
    base.moveTo(1.5, 14.5);
    base.lineTo(3.5, 7.5);
    base.lineTo(12.5, 7.5);
    base.lineTo(14.5, 14.5);
    base.closeSubpath();
    p.setPen(Pluma(QColor("#6d0f0f")));
    p.setBrush(Vertical(QRectF(1, 7, 14, 8), QColor("#ef5350"), QColor("#a31515")));
    p.drawPath(base);
    Circulo(p, QPointF(8, 11), 2, QColor("#fbe3e3"), QColor("#6d0f0f"), 0.9);
    QPainterPath auricular;
    auricular.moveTo(1, 5.5);
    auricular.quadTo(8, 0.5, 15, 5.5);
    auricular.lineTo(15, 7);
    auricular.lineTo(11.5, 7);
    auricular.lineTo(11, 5);
    auricular.quadTo(8, 3.8, 5, 5);
    auricular.lineTo(4.5, 7);
    auricular.lineTo(1, 7);
    auricular.closeSubpath();
    p.setBrush(Vertical(QRectF(1, 1, 14, 6), QColor("#ef5350"), QColor("#a31515")));
    p.drawPath(auricular);
}

void Globo16(QPainter& p)
{
    const QPointF c(8, 8);
    Circulo(p, c, 7, Brillo(c, 7, QColor("#9fd3ff"), QColor("#1f6fc5")), QColor("#0f3f7a"));
    p.setPen(Pluma(QColor(255, 255, 255, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3, 7);
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawLine(QPointF(2.2, 4.6), QPointF(13.8, 4.6));
    p.drawLine(QPointF(2.2, 11.4), QPointF(13.8, 11.4));
}

void Llave16(QPainter& p)
{
    const QColor oro("#e0a800"), borde("#7a5a00");
    Linea(p, 6.5, 6.5, 14, 14, borde, 3);
    Linea(p, 6.5, 6.5, 14, 14, oro, 1.6);
    Linea(p, 11.5, 11.5, 13.2, 9.8, borde, 2.2);
    Linea(p, 13.3, 13.3, 14.8, 11.8, borde, 2.2);
    Circulo(p, QPointF(5, 5), 4, Brillo(QPointF(5, 5), 4, QColor("#fff0a0"), oro), borde);
    Circulo(p, QPointF(4.3, 4.3), 1.3, QColor("#ffffff"), borde, 0.8);
}

void Verificar16(QPainter& p)
{
    QPainterPath v;
    v.moveTo(1.8, 8.5);
    v.lineTo(6, 12.8);
    v.lineTo(14.3, 3.3);
    p.setPen(Pluma(QColor("#145a1e"), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    p.setPen(Pluma(QColor("#3cc34f"), 2.3));
    p.drawPath(v);
}

void Aspa16(QPainter& p)
{
    for (const QColor& c : {QColor("#7f1010"), QColor("#ef4040")}) {
        const qreal w = c == QColor("#7f1010") ? 4 : 2.3;
        Linea(p, 3, 3, 13, 13, c, w);
        Linea(p, 13, 3, 3, 13, c, w);
    }
}

void Mas16(QPainter& p)
{
    for (const QColor& c : {QColor("#145a1e"), QColor("#3cc34f")}) {
        const qreal w = c == QColor("#145a1e") ? 4.5 : 2.5;
        Linea(p, 8, 2.5, 8, 13.5, c, w);
        Linea(p, 2.5, 8, 13.5, 8, c, w);
    }
}

void Reloj16(QPainter& p)
{
    const QPointF c(8, 8);
    Circulo(p, c, 7, Vertical(QRectF(1, 1, 14, 14), QColor("#ffffff"), QColor("#dde3ea")),
            QColor("#34495e"), 1.4);
    for (int i = 0; i < 12; i += 3) {
        const qreal a = qDegreesToRadians(i * 30.0);
        Linea(p, 8 + 5.3 * qSin(a), 8 - 5.3 * qCos(a), 8 + 4.6 * qSin(a), 8 - 4.6 * qCos(a),
              QColor("#34495e"), 1);
    }
    Linea(p, 8, 8, 8, 3.8, QColor("#1c2833"), 1.3);
    Linea(p, 8, 8, 11, 9.8, QColor("#c0392b"), 1.1);
}

void Estrella16(QPainter& p)
{
    QPainterPath e;
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const qreal r = i % 2 ? 3.1 : 7.3;
        const QPointF pt(8 + r * qCos(a), 8.6 + r * qSin(a));
        i ? e.lineTo(pt) : e.moveTo(pt);
    }
    e.closeSubpath();
    p.setPen(Pluma(QColor("#a06000")));
    p.setBrush(Brillo(QPointF(8, 8), 7, QColor("#fff6a0"), QColor("#f5b400")));
    p.drawPath(e);
}

void Nota16(QPainter& p)
{
    Hoja(p, QRectF(2.5, 1.5, 11, 13), 3.5, QColor("#ffe97a"), QColor("#9a7d14"), 1);
    for (int i = 0; i < 4; ++i)
        Linea(p, 4.5, 4.5 + i * 2.4, i == 3 ? 8.5 : 11.5, 4.5 + i * 2.4, QColor("#5b7fb8"), 0.9);
}

void Anillos16(QPainter& p)
{
    // two interlocked wedding rings with a small stone
    p.setBrush(Qt::NoBrush);
    p.setPen(Pluma(QColor("#8a6d0b"), 2.6));
    p.drawEllipse(QPointF(5.8, 9.4), 3.9, 3.9);
    p.drawEllipse(QPointF(10.2, 9.4), 3.9, 3.9);
    p.setPen(Pluma(QColor("#f2c94c"), 1.4));
    p.drawEllipse(QPointF(5.8, 9.4), 3.9, 3.9);
    p.drawEllipse(QPointF(10.2, 9.4), 3.9, 3.9);
    QPainterPath piedra;
    piedra.moveTo(5.8, 2.2);
    piedra.lineTo(7.6, 4.0);
    piedra.lineTo(5.8, 5.8);
    piedra.lineTo(4.0, 4.0);
    piedra.closeSubpath();
    p.setPen(Pluma(QColor("#2b6cb0"), 0.8));
    p.setBrush(Brillo(QPointF(5.8, 4), 2, QColor("#e3f2ff"), QColor("#5aa9f0")));
    p.drawPath(piedra);
}

// ---- tray ----

void Bandeja(QPainter& p, bool destello)
{
    if (destello) {
        QPainterPath rayos;
        for (int i = 0; i < 16; ++i) {
            const qreal a = qDegreesToRadians(i * 22.5);
            const qreal r = i % 2 ? 4.8 : 8.2;
            const QPointF pt(8 + r * qCos(a), 8 + r * qSin(a));
            i ? rayos.lineTo(pt) : rayos.moveTo(pt);
        }
        rayos.closeSubpath();
        p.setPen(Pluma(QColor("#d35400"), 0.8));
        p.setBrush(Brillo(QPointF(8, 8), 8, QColor("#fff59d"), QColor("#ff9800")));
        p.drawPath(rayos);
        Calendario(p, QRectF(4, 4.5, 8, 7.5), QColor("#ad120d"), 0.9, false);
        Circulo(p, QPointF(8, 9.4), 1.4, QColor("#ad120d"), QColor());
    } else {
        Calendario(p, QRectF(1.5, 2.5, 13, 12), QColor("#ad120d"), 1, true);
        Linea(p, 5, 1, 5, 4.5, QColor("#3f4753"), 1.4);
        Linea(p, 11, 1, 11, 4.5, QColor("#3f4753"), 1.4);
    }
}

// The tray's calendar drawn on the pixel grid, for the sizes where a scaled drawing blurs
// (16, 22 and 24 pixels): whole-pixel rectangles only, no antialiasing, so every edge is
// sharp.
QImage IconoPequeno(int lado)
{
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor borde("#505a66"), cabecera("#ad120d"), oscura("#7a0c08"), anillas("#3f4753"),
        puntos("#6d7885");
    // The sheet: one pixel from each side, its top a sixth of the way down.
    const int arriba = qMax(2, lado / 6);
    const QRect hoja(1, arriba, lado - 2, lado - arriba - 1);
    p.fillRect(hoja, borde);
    const QRect dentro = hoja.adjusted(1, 1, -1, -1);
    for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
        // White fading to a cool grey, a whole row at a time.
        const int t = (y - dentro.top()) * 27 / qMax(1, dentro.height() - 1);
        p.fillRect(QRect(dentro.left(), y, dentro.width(), 1), QColor(255 - t, 255 - t / 2, 255));
    }
    // Rounded corners: the corner pixels go.
    for (const QPoint& c : {hoja.topLeft(), hoja.topRight(), hoja.bottomLeft(), hoja.bottomRight()})
        img.setPixelColor(c, Qt::transparent);
    // The red band, a darker row under it.
    const int banda = qMax(3, dentro.height() * 3 / 10);
    p.fillRect(QRect(dentro.left(), dentro.top(), dentro.width(), banda - 1), cabecera);
    p.fillRect(QRect(dentro.left(), dentro.top() + banda - 1, dentro.width(), 1), oscura);
    // Two rings through the top edge.
    const int ancho = lado >= 22 ? 2 : 1;
    for (int x : {lado * 5 / 16, lado - 1 - lado * 5 / 16 - (ancho - 1)})
        p.fillRect(QRect(x, arriba - 2, ancho, 4 + (lado >= 22 ? 1 : 0)), anillas);
    // The days: three by three squares on the rest of the sheet, one pixel apart at least.
    const int lado2 = lado >= 22 ? 2 : 1;
    const int zonaX = dentro.left() + 1, zonaAncho = dentro.width() - 2;
    const int zonaY = dentro.top() + banda + 1, zonaAlto = dentro.bottom() - zonaY;
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c) {
            const int x = zonaX + (zonaAncho - 3 * lado2) * (2 * c + 1) / 6 + c * lado2;
            const int y = zonaY + (zonaAlto - 3 * lado2) * (2 * f + 1) / 6 + f * lado2;
            p.fillRect(QRect(x, y, lado2, lado2), puntos);
        }
    p.end();
    return img;
}

// ---- splash, 380 x 282, lowest 24 pixels plain ----

void Globo(QPainter& p, const QPointF& c, qreal r, const QColor& color, const QPointF& ata)
{
    QPainterPath hilo;
    hilo.moveTo(c.x(), c.y() + r * 1.2);
    hilo.cubicTo(c.x() - 10, c.y() + r * 1.2 + 30, ata.x() + 12, ata.y() - 30, ata.x(), ata.y());
    p.setPen(Pluma(QColor(90, 90, 90, 180), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hilo);
    QPainterPath globo;
    globo.moveTo(c.x(), c.y() + r * 1.2);
    globo.cubicTo(c.x() + r * 1.35, c.y() + r * 0.6, c.x() + r * 1.1, c.y() - r * 1.2, c.x(),
                  c.y() - r * 1.15);
    globo.cubicTo(c.x() - r * 1.1, c.y() - r * 1.2, c.x() - r * 1.35, c.y() + r * 0.6, c.x(),
                  c.y() + r * 1.2);
    QRadialGradient g(QPointF(c.x() - r * 0.35, c.y() - r * 0.45), r * 1.6);
    g.setColorAt(0, color.lighter(165));
    g.setColorAt(0.45, color);
    g.setColorAt(1, color.darker(150));
    p.setPen(Pluma(color.darker(170), 1.2));
    p.setBrush(g);
    p.drawPath(globo);
    QPainterPath nudo;
    nudo.moveTo(c.x(), c.y() + r * 1.18);
    nudo.lineTo(c.x() - 4, c.y() + r * 1.18 + 6);
    nudo.lineTo(c.x() + 4, c.y() + r * 1.18 + 6);
    nudo.closeSubpath();
    p.setBrush(color.darker(120));
    p.drawPath(nudo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(c.x() - r * 0.45, c.y() - r * 0.5), r * 0.18, r * 0.32);
}

void Splash(QPainter& p)
{
    const int W = 380, H = 282, banda = 24, suelo = H - banda;
    // wall
    QLinearGradient pared(0, 0, 0, suelo);
    pared.setColorAt(0, QColor("#fdf3e4"));
    pared.setColorAt(1, QColor("#f6dcc4"));
    p.fillRect(QRectF(0, 0, W, suelo), pared);
    // garland of little flags
    QPainterPath cuerda;
    cuerda.moveTo(-5, 14);
    cuerda.quadTo(W / 2.0, 62, W + 5, 14);
    p.setPen(Pluma(QColor("#8d6e63"), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cuerda);
    const QColor banderas[] = {QColor("#e53935"), QColor("#fdd835"), QColor("#1e88e5"),
                               QColor("#43a047"), QColor("#fb8c00"), QColor("#8e24aa")};
    for (int i = 0; i < 13; ++i) {
        const qreal t = (i + 0.5) / 13.0;
        const QPointF a = cuerda.pointAtPercent(t);
        const QPointF b = cuerda.pointAtPercent(qMin(1.0, t + 0.045));
        const QLineF l(a, b);
        const QPointF normal(-(b.y() - a.y()), b.x() - a.x());
        const qreal n = std::hypot(normal.x(), normal.y());
        const QPointF punta = (a + b) / 2 + normal / n * 20;
        QPainterPath f;
        f.moveTo(a);
        f.lineTo(b);
        f.lineTo(punta);
        f.closeSubpath();
        p.setPen(Pluma(banderas[i % 6].darker(140), 1));
        p.setBrush(banderas[i % 6]);
        p.drawPath(f);
        Q_UNUSED(l);
    }
    // confetti
    QRandomGenerator azar(20150310);
    for (int i = 0; i < 70; ++i) {
        const QPointF c(azar.bounded(W), 40 + azar.bounded(165));
        const QColor col = banderas[azar.bounded(6)];
        p.save();
        p.translate(c);
        p.rotate(azar.bounded(180));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(col.red(), col.green(), col.blue(), 200));
        if (i % 3)
            p.drawRect(QRectF(-2.5, -1.2, 5, 2.4));
        else
            p.drawEllipse(QPointF(0, 0), 1.8, 1.8);
        p.restore();
    }
    // table
    QLinearGradient mesa(0, 200, 0, suelo);
    mesa.setColorAt(0, QColor("#c98b5b"));
    mesa.setColorAt(1, QColor("#9c6438"));
    p.fillRect(QRectF(0, 206, W, suelo - 206), mesa);
    p.fillRect(QRectF(0, 204, W, 4), QColor("#e0a97c"));
    // calendar page on an easel, left
    p.save();
    p.translate(88, 128);
    p.rotate(-6);
    const QRectF hoja(-62, -72, 124, 142);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(hoja.translated(5, 6), 6, 6);
    p.setPen(Pluma(QColor("#8a8f98"), 1.2));
    p.setBrush(Vertical(hoja, QColor("#ffffff"), QColor("#eef1f5")));
    p.drawRoundedRect(hoja, 6, 6);
    QPainterPath cab;
    cab.addRoundedRect(QRectF(hoja.left(), hoja.top(), hoja.width(), 34), 6, 6);
    cab.addRect(QRectF(hoja.left(), hoja.top() + 20, hoja.width(), 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(QRectF(0, hoja.top(), 1, 34), QColor("#e0443c"), QColor("#ad120d")));
    p.drawPath(cab.simplified());
    for (int i = 0; i < 4; ++i) {
        const qreal x = hoja.left() + 22 + i * 27;
        p.setPen(Pluma(QColor("#50565f"), 3));
        p.drawLine(QPointF(x, hoja.top() - 8), QPointF(x, hoja.top() + 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#7a0c08"));
        p.drawEllipse(QPointF(x, hoja.top() + 10), 3, 3);
    }
    // day grid: 7 x 5 little squares, one circled
    const qreal gx = hoja.left() + 10, gy = hoja.top() + 46, cw = 15, ch = 17;
    for (int f = 0; f < 5; ++f) {
        for (int c = 0; c < 7; ++c) {
            const int n = f * 7 + c;
            if (n < 2 || n > 32)
                continue;
            const QRectF r(gx + c * cw + 2, gy + f * ch + 3, cw - 5, ch - 8);
            p.setPen(Qt::NoPen);
            p.setBrush(c >= 5 ? QColor("#e8a09a") : QColor("#b8c0cc"));
            p.drawRoundedRect(r, 1.5, 1.5);
            if (n == 17) {
                p.setPen(Pluma(QColor("#e53935"), 2.2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(r.center(), 9, 8);
            }
        }
    }
    p.restore();
    // small flower pot beside the calendar
    p.save();
    p.translate(170, 150);
    QPainterPath maceta;
    maceta.moveTo(-14, 22);
    maceta.lineTo(14, 22);
    maceta.lineTo(10, 56);
    maceta.lineTo(-10, 56);
    maceta.closeSubpath();
    p.setPen(Pluma(QColor("#8d3b1a"), 1.2));
    p.setBrush(Vertical(QRectF(-14, 22, 28, 34), QColor("#e07a4f"), QColor("#b5532b")));
    p.drawPath(maceta);
    p.drawRect(QRectF(-16, 18, 32, 7));
    p.translate(-24, -26);
    Flor(p, 3.0);
    p.restore();
    // balloons, right
    Globo(p, QPointF(300, 62), 24, QColor("#e53935"), QPointF(318, 206));
    Globo(p, QPointF(346, 92), 20, QColor("#1e88e5"), QPointF(322, 206));
    Globo(p, QPointF(262, 100), 19, QColor("#fdd835"), QPointF(314, 206));
    // gift box at the foot of the balloons
    const QRectF caja(296, 176, 46, 32);
    Caja(p, caja, 2, Vertical(caja, QColor("#7e57c2"), QColor("#4527a0")), QColor("#311b92"), 1.2);
    p.fillRect(QRectF(caja.center().x() - 4, caja.top(), 8, caja.height()), QColor("#ffd54f"));
    Caja(p, QRectF(caja.left() - 3, caja.top() - 8, caja.width() + 6, 10), 2,
         Vertical(QRectF(0, caja.top() - 8, 1, 10), QColor("#9575cd"), QColor("#5e35b1")),
         QColor("#311b92"), 1.2);
    p.fillRect(QRectF(caja.center().x() - 4, caja.top() - 8, 8, 10), QColor("#ffca28"));
    p.setPen(Pluma(QColor("#ff8f00"), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(caja.center().x() - 15, caja.top() - 18, 13, 10));
    p.drawEllipse(QRectF(caja.center().x() + 2, caja.top() - 18, 13, 10));
    // cake, centre right, on the table
    p.save();
    p.translate(178, 96);
    Tarta(p, 7.2);
    p.restore();
    // plain strip under the window's band
    p.fillRect(QRectF(0, suelo, W, banda), QColor("#9c6438"));
}

bool Guardar(const QImage& img, const QString& ruta, const char* formato = "PNG", int calidad = -1)
{
    if (!img.save(ruta, formato, calidad)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [<icon folder>]\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    const QList<Dibujo> lista32 = {
        Disco32,
        Lupa32,
        Configuracion32,
        [](QPainter& p) { Info(p, 2); },
        Editar32,
        Nuevo32,
        Impresora32,
        [](QPainter& p) { Puerta(p, 2, true); },
        Borrar32,
        Agenda32,
        Observaciones32,
        [](QPainter& p) { Intercambio32(p, true); },
        [](QPainter& p) { Intercambio32(p, false); },
    };
    for (int i = 0; i < lista32.size(); ++i)
        ok &= Guardar(Pintar(32, lista32[i]), dir.filePath(QString::asprintf("i32_%02d.png", i)));

    const QList<Dibujo> listaDm = {
        Disco16,
        Encendido16,
        [](QPainter& p) { Puerta(p, 1, true); },
        Impresora16,
        Lupa16,
        [](QPainter& p) { Sobre(p, QRectF(1.5, 3.5, 13, 9), 1); },
        Copiar16,
        Carpeta16,
        [](QPainter& p) { Copia16(p, false); },
        Contacto16,
        [](QPainter& p) { Copia16(p, true); },
        Movil16,
        Telefono16,
        Globo16,
        Llave16,
        [](QPainter& p) { Calendario(p, QRectF(1.5, 2.5, 13, 12), QColor("#1e6fd0"), 1, true); },
        Verificar16,
        Aspa16,
        Mas16,
        [](QPainter& p) { Lapiz(p, QPointF(1.5, 14.5), 17, 4.2, 0.9); },
        [](QPainter& p) { Info(p, 1); },
        Reloj16,
        Estrella16,
        [](QPainter& p) { Flor(p, 1); },
        [](QPainter& p) { Tarta(p, 1); },
        Nota16,
        Anillos16,
    };
    for (int i = 0; i < listaDm.size(); ++i)
        ok &= Guardar(Pintar(16, listaDm[i]), dir.filePath(QString::asprintf("dm%02d.png", i)));

    for (int i = 0; i < 2; ++i)
        ok &= Guardar(Pintar(16, [i](QPainter& p) { Bandeja(p, i == 1); }),
                      dir.filePath(QString::asprintf("tray%d.png", i)));

    QImage splash(380, 282, QImage::Format_RGB32);
    {
        QPainter p(&splash);
        p.setRenderHint(QPainter::Antialiasing);
        Splash(p);
    }
    ok &= Guardar(splash, dir.filePath("splash.jpg"), "JPEG", 92);

    // The desktop icon is the tray's calendar, drawn anew at each size rather than scaled:
    // on the pixel grid for the small sizes, from its outline for the others.
    if (argc == 3) {
        const QDir iconos(QString::fromLocal8Bit(argv[2]));
        for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
            ok &= Guardar(lado <= 24 ? IconoPequeno(lado)
                                     : Pintar(lado,
                                              [lado](QPainter& p) {
                                                  p.scale(lado / 16.0, lado / 16.0);
                                                  Bandeja(p, false);
                                              }),
                          iconos.filePath(QString::asprintf("memorelia-%d.png", lado)));
    }
    return ok ? 0 : 1;
}
