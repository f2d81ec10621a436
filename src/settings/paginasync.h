#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
struct DatosConfig;
namespace sincro {
class ClienteDav;
class Descubrimiento;
} // namespace sincro

// The configuration's page "Sincronización": the address-book server, its user and password,
// how often, and a test of the connection that says what it found.
class TfPaginaSync : public QWidget {
    Q_OBJECT
public:
    explicit TfPaginaSync(QWidget* parent = nullptr);
    ~TfPaginaSync() override;

    QLineEdit* EdSyncUrl;
    QLineEdit* EdSyncUsuario;
    QLineEdit* EdSyncPwd;
    QSpinBox* EdSyncMinutos;
    QPushButton* BbProbar;
    QLabel* LbResultado;
    QListWidget* LbLibretas;

    void Cargar(const DatosConfig& datos);
    void Guardar(DatosConfig& datos) const;
    // Told once per run when the password could not go to a keyring.
    void AvisarSinLlavero(const DatosConfig& datos);

private:
    void BbProbarClick();
    void Probado();

    QString m_libreta;
    QString m_huella;
    QString m_urlCargada;
    std::unique_ptr<sincro::ClienteDav> m_cliente;
    std::unique_ptr<sincro::Descubrimiento> m_descubrimiento;
};

// Starts the program's sync when it is set up (at start; from the main window), with what to
// read again when it changes contacts here.
void ArrancarSync(QWidget* ventana, std::function<void()> recargar);
// The settings just saved: the sync starts, changes or stops with them.
void AplicarAjustesSync(const DatosConfig& datos);
