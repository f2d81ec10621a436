#pragma once

#include <QLabel>
#include <QToolBar>

// The plain pieces of the main window: its toolbar, its title band and its status bar.

// Toolbar with an etched edge on top and bottom.
class BarraAcciones : public QToolBar {
    Q_OBJECT
public:
    explicit BarraAcciones(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Centred caption on silver, with a lowered edge on top and bottom only.
class BandaTitulo : public QLabel {
    Q_OBJECT
public:
    explicit BandaTitulo(const QString& texto, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Status bar of two lowered panels: panel 0 plain text, panel 1 a web link drawn navy and
// underlined. Panel 1 is as wide as its text plus 40 pixels; panel 0 takes the rest. The
// pointer is a hand over the link only.
class BarraEstado : public QWidget {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* parent = nullptr);

    void setTextoPanel(int panel, const QString& texto);
    QString textoPanel(int panel) const;
    int anchoPanel(int panel) const;
    int numPaneles() const { return 2; }
    // Index of the panel under x (status bar coordinates): the first whose right edge lies
    // past x; the last panel when none does.
    int panelEnX(int x) const;

signals:
    // A click at a point on the screen; which panel it hit is the receiver's question.
    void pulsada(const QPoint& puntoPantalla);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ajustarPaneles();
    QRect rectPanel(int panel) const;

    QString m_textos[2];
    int m_ancho0 = 0;
};
