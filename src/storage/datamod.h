#pragma once

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/memtable.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/error.h"
#include "engine/transaction.h"

#include <QObject>
#include <optional>

// The data module: the program's one connection, its default transaction, the shared
// datasets and the events table. Created once at start-up (connecting to RutaBd; Ibdb stays
// closed when that fails), destroyed at the end (committing what is pending).
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    data::Database Ibdb;
    // Why Ibdb could not connect at creation; empty when it did.
    std::optional<data::Error> FalloConexion;
    data::Transaction Ibt{Ibdb};
    // Given its statement by the events computation through AbrirQuery.
    data::Query IbqBuscar{Ibt};
    data::DataSet IbdConfig{Ibt};
    // "select * from AGENDA": the alphabetical listing's source, which replaces it.
    data::Query IbqAgenda{Ibt};
    // Events: NOMBRE, TIPO ("A" birthday, "S" name day), FECHA, DIASRESTANTES, ANOS; always
    // in the order of CdsIndexDias (DIASRESTANTES).
    data::MemTable Cds;
    data::DataSetModel DsCds{&Cds};
    // The image lists (ImageListDm 26 × 16 px, ImageList32 11 × 32 px, ImageListTray 2 × 16
    // px) are the pictures of storage/imagenes: ImagenDm, Imagen32, ImagenTray.
};

extern Tdm* dm;

// Reads the settings row into SmsUsuario / SmsPassword and RecordatorioDias /
// RecordatorioCambioDia, or creates row 1 (every other column NULL) and commits retaining, in the
// data module given. IbdConfig stays open on row 1.
void CargarConfig(Tdm& modulo);
// Commits the module's Ibt when it is active (its datasets close).
void ConfirmarTransaccion(Tdm& modulo);
