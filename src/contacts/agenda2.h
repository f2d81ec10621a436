#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TezDBRichEdit;

namespace data {
class DataSet;
}

// A drop-down box that says when its list closes, after the choice made in it is current.
class CbCierre : public QComboBox {
    Q_OBJECT
public:
    explicit CbCierre(QWidget* parent = nullptr);
    void hidePopup() override;

signals:
    void closeUp();
};

// A line edit that keeps or drops the whole-text selection when tabbed into.
class EdCampo : public QLineEdit {
    Q_OBJECT
public:
    EdCampo(bool autoSelect, QWidget* parent) : QLineEdit(parent), m_autoSelect(autoSelect) {}

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_autoSelect;
};

// A date picker that Tab leaves, instead of moving between its day, month and year.
class DtpFecha : public QDateEdit {
    Q_OBJECT
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override;
};

// The contact editor: one contact, the current row of the contact list's dataset, edited in
// place. Opened modally by the list (fAgenda1), which sets the caption and swAlta first.
class TfAgenda2 : public QDialog {
    Q_OBJECT
public:
    explicit TfAgenda2(QWidget* parent = nullptr);
    ~TfAgenda2() override;

    // True when the caller appended a new row before opening the window.
    bool swAlta = false;

    QTabWidget* Pc1;
    QWidget* TsDp;
    QWidget* TsObs;
    EdCampo* DbEdNom;
    EdCampo* DBEdit7;
    EdCampo* DBEdit10;
    EdCampo* DBEdit9;
    EdCampo* DBEdit8;
    EdCampo* DBEdit3;
    EdCampo* DBEdit1;
    EdCampo* DBEdit11;
    EdCampo* DbEdSms;
    EdCampo* DbEdEmail;
    QLabel* LbEmail;
    QToolButton* SbCopyEmail;
    DtpFecha* DtpFn;
    QCheckBox* CbFnSinAnio;   // "Año desconocido" of the birth date
    QCheckBox* CbAniversario; // the anniversary date is set
    DtpFecha* DtpAniv;
    QCheckBox* CbAnivSinAnio;
    CbCierre* CbDias;
    CbCierre* CbMess;
    QPushButton* BbSantoral; // the name day from the calendar of saints' days
    TezDBRichEdit* ezDBRichEdit1;
    QPushButton* BbGuardaCli;
    QPushButton* BbSalir;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int r) override;

private:
    void FormShow();
    void FormClose();
    void CbDiasCloseUp();
    void CbMessCloseUp();
    void BbSantoralClick();
    void BbGuardaCliClick();
    void BbSalirClick();
    void LbEmailClick();
    void SbCopyEmailClick();
    // "Año desconocido" ticked or cleared on a picker.
    void CambiarSinAnio(DtpFecha* dtp, QCheckBox* sinAnio);
    // The value a picker stores: its date, or the stored one when that lies outside the
    // picker's range and the picker was not touched.
    QVariant FechaDe(DtpFecha* dtp, const QString& campo) const;
    void MostrarFecha(DtpFecha* dtp, QCheckBox* sinAnio, const QDate& fecha);

    data::DataSet* ds() const;
    bool editando() const;
    void AsegurarEdicion();

    // Fields whose stored date the picker could not show and the user left alone.
    QStringList m_fechasFueraDeRango;
    // The year each picker had before its year was marked unknown in this window.
    QHash<const DtpFecha*, int> m_aniosConocidos;
};
