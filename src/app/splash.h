#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The splash window shown while the program starts. It also carries the schema script of a
// new database in its hidden memo MemoGdb.
class TFsplash : public QWidget {
    Q_OBJECT
public:
    explicit TFsplash(QWidget* parent = nullptr);

    QLabel* Image1;
    QPlainTextEdit* MemoGdb;
    QLabel* Panel1;

    QStringList LineasMemoGdb() const;
    // Paints the window at once. The first call waits, for a second at most, until the window
    // system shows the window: start-up runs before the message loop, which would do it.
    void Repintar();
    // Sizes the picture for a screen (halving it until it fits) and the window to it.
    void AjustarTamano(QSize pantalla);

    // "splash.jpg" in the folder when it reads as a picture, else the built-in picture.
    static QImage CargarImagen(const QString& carpeta);
    static QImage ImagenIncorporada();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QImage m_imagen;
};

extern TFsplash* Fsplash;

// Takes the splash window off the screen and releases it now, not when the event loop
// comes back: the main window's first message box would keep a deferred release waiting.
void LiberarSplash();
