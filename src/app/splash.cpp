#include "app/splash.h"

#include "app/splashsize.h"
#include "controls/ventanas.h"
#include "platform/sysinfo.h"
#include "storage/esquema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TFsplash* Fsplash = nullptr;

void LiberarSplash()
{
    delete Fsplash;
    Fsplash = nullptr;
}

TFsplash::TFsplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(new QLabel(this)),
      MemoGdb(new QPlainTextEdit(this)), Panel1(new QLabel(this))
{
    setBackgroundRole(QPalette::Light); // the system colour of button highlights
    setAutoFillBackground(true);
    resize(369, 306);

    const QString carpeta = QFileInfo(platform::executablePath()).absolutePath();
    m_imagen = CargarImagen(carpeta);
    Image1->move(0, 0);
    Image1->setPixmap(QPixmap::fromImage(m_imagen));
    Image1->resize(m_imagen.size()); // sizes itself to its picture

    MemoGdb->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoGdb->setPlainText(LineasEsquemaBd().join(u'\n'));
    MemoGdb->hide();

    Panel1->setText(QStringLiteral("Memorelia"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Window); // not the window's own, which it would inherit
    Panel1->setForegroundRole(QPalette::WindowText);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(173, 18, 13));
    p.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(p);
    Panel1->setFont(Tahoma(13, true));
    Panel1->setGeometry(0, height() - 24, width(), 24);
}

QStringList TFsplash::LineasMemoGdb() const
{
    return MemoGdb->toPlainText().split(u'\n');
}

QImage TFsplash::ImagenIncorporada()
{
    QImage imagen(QStringLiteral(":/imagenes/splash.jpg"));
    if (imagen.isNull()) {
        imagen = QImage(380, 282, QImage::Format_RGB32);
        imagen.fill(QColor(238, 232, 222)); // a plain picture until the drawn one is built in
    }
    return imagen;
}

QImage TFsplash::CargarImagen(const QString& carpeta)
{
    const QString ruta = carpeta + QStringLiteral("/splash.jpg");
    if (QFile::exists(ruta)) {
        QImage propia(ruta);
        if (!propia.isNull())
            return propia;
        // Not readable as a picture: start-up goes on with the built-in one.
    }
    return ImagenIncorporada();
}

void TFsplash::Repintar()
{
    QElapsedTimer reloj;
    reloj.start();
    const auto expuesta = [this] { return windowHandle() && windowHandle()->isExposed(); };
    QTimer despertador; // wakes the wait below should the window system say nothing
    despertador.start(50);
    while (isVisible() && !expuesta() && reloj.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    repaint();
}

void TFsplash::AjustarTamano(QSize pantalla)
{
    const QSize tamano = TamanoSplash(m_imagen.size(), pantalla);
    if (tamano != m_imagen.size()) {
        // Auto-size off: the picture is drawn proportionally in the smaller box.
        Image1->setPixmap(QPixmap::fromImage(
            m_imagen.scaled(tamano, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    Image1->resize(tamano);
    resize(tamano);
    Panel1->setGeometry(0, height() - 24, width(), 24); // over the picture's lowest 24 pixels
}

void TFsplash::showEvent(QShowEvent* event)
{
    QScreen* s = screen();
    if (s) {
        AjustarTamano(s->size());
        const QRect area = s->geometry();
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}
