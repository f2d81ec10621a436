#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TezEditNum;
class TfPaginaSync;

// Configuration window: start with the session, and the stored SMS account and SMTP server
// of the settings row. The opener creates it, calls exec() and deletes it.
class TfConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfConfig(QWidget* parent = nullptr);
    ~TfConfig() override;

    QTabWidget* PageControl1;
    QWidget* TsAutorun;
    // Kept with their fields outside the window, never shown.
    QWidget* TsSms;
    QWidget* TsEmail;
    QWidget* TsRecordatorios;
    TfPaginaSync* TsSync;
    QGroupBox* GroupBox1;
    QLabel* LbAutorun;
    QPushButton* BbAutorun;
    QPlainTextEdit* Memo1;
    QLineEdit* EdSmsUsu;
    QLineEdit* EdSmsPwd;
    QLabel* LbAlta;
    QLineEdit* EdEmailOrigen;
    QLineEdit* EdEmailSmtp;
    TezEditNum* EdEmailPuerto;
    QLineEdit* EdEmailUsuario;
    QLineEdit* EdEmailPwd;
    QToolButton* BbTest;
    QSpinBox* EdRecordatorioDias;
    QCheckBox* CbRecordatorioCambioDia;
    QPushButton* BbGuardar;
    QPushButton* BbSalir;

    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void MostrarAutorun();
    void BbAutorunClick();
    void BbGuardarClick();
    void BbSalirClick();
    void LbAltaClick();

    bool EstaAutorun();
    void AvisarClaveIlegible(const QString& motivo);

    // Holds the pages "SMS" and "SMTP".
    std::unique_ptr<QWidget> m_paginasOcultas;
    // Stored passwords that could not be read, written back as they are unless retyped.
    QString claveEmailIlegible;
    QString claveSmsIlegible;
};
