#pragma once

#include "report/report.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace platform {
class BusyCursor;
} // namespace platform

namespace data {
class MemTable;
class Query;
} // namespace data

class FuenteDatos;

// Listings window: previews or prints the alphabetical listing of the contacts or the annual
// calendar of birthdays and name days. The opener creates it, calls exec() and deletes it:
//
//   TfListado w(this);
//   w.exec();
class TfListado : public QDialog {
    Q_OBJECT
public:
    // Reads the contacts through the data module's agenda query (dm must exist).
    explicit TfListado(QWidget* parent = nullptr);
    ~TfListado() override;

    void done(int r) override;

    QGroupBox* Rg1 = nullptr;
    QRadioButton* Rg1Agenda = nullptr;     // "Agenda por orden alfabético"
    QRadioButton* Rg1Calendario = nullptr; // "Calendario anual de eventos"
    QPushButton* BbVer = nullptr;
    QPushButton* BbImp = nullptr;
    QPushButton* BbSalir = nullptr;

    // 0 or 1, as the radio group's item index.
    int itemIndex() const;

    // The calendar table; null once the window has closed.
    const data::MemTable* calendario() const { return Cds.get(); }
    const report::Report& repAgenda() const { return frxRepAgenda; }
    const report::Report& repCalendario() const { return frxRepCal; }

private:
    void FormCreate();
    void FormClose();
    void BbVerClick();
    void BbImpClick();
    void BbSalirClick();

    void ListarAgenda(const QString& modo);
    void ListarCalendario(const QString& modo);
    // Prepares the report under a progress box, then previews or prints it.
    void Mostrar(report::Report& informe, const QString& modo, platform::BusyCursor& reloj);

    data::Query& IbqAgenda;
    std::unique_ptr<data::MemTable> Cds;
    std::unique_ptr<FuenteDatos> fuenteAgenda;
    std::unique_ptr<FuenteDatos> fuenteCds;
    report::Report frxRepAgenda;
    report::Report frxRepCal;
    bool swCerrado = false;
};
