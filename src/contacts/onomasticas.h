#pragma once

#include "santoral/completar.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

// The contacts without a name day whose name the calendar knows, each with the day proposed
// for it (its name's first fixed date) and a tick; the user may pick another of the name's
// dates per row. Column 0 is the name with the tick, column 1 the date chosen.
class ModeloOnomasticas : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloOnomasticas(QList<santoral::Propuesta> filas, QObject* parent = nullptr);

    // The dates a row can take, as texts (Qt::UserRole of column 1), and the one chosen
    // (Qt::UserRole + 1).
    static constexpr int FechasRole = Qt::UserRole;
    static constexpr int EleccionRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void marcarTodas(bool marcar);
    int marcadas() const { return m_marcadas; }
    // The ticked rows with their chosen dates.
    QList<santoral::Eleccion> elecciones() const;

signals:
    void marcadasCambiadas();

private:
    QList<santoral::Propuesta> m_filas;
    std::vector<quint8> m_eleccion;
    std::vector<bool> m_marcada;
    int m_marcadas = 0;
};

// "Completar onomásticas": the proposals of the contact list's "Santoral…". Guardar writes
// the ticked ones in one transaction; Cancelar writes nothing.
//   TfOnomasticas w(this);
//   w.Mostrar(propuestas);
//   w.exec(); ... w.guardadas
class TfOnomasticas : public QDialog {
    Q_OBJECT
public:
    explicit TfOnomasticas(QWidget* parent = nullptr);

    void Mostrar(QList<santoral::Propuesta> propuestas);

    // How many name days Guardar wrote.
    int guardadas = 0;

    QLabel* LbResumen;
    QTableView* DBGrid1;
    ModeloOnomasticas* Modelo = nullptr;
    QPushButton* BbMarcar;
    QPushButton* BbDesmarcar;
    QPushButton* BbGuardar;
    QPushButton* BbCancelar;

private:
    void BbGuardarClick();
    void Habilitar();
};

// The contact list's "Santoral…": proposes, shows the window, writes what the user chose.
// True when name days were written.
bool CompletarOnomasticas(QWidget* owner);
