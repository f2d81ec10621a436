#pragma once

#include "engine/database.h"
#include "engine/transaction.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class Tdm;

namespace testsupport {

// One row of AGENDA as a test writes it: an empty text and a null value are NULL, and so is
// a date that is not valid.
struct Contacto {
    QString nombre{};
    QVariant fechanaci{}; // QDate or null
    QVariant diasanto{};  // int or null
    QVariant messanto{};
    QVariant aniversario{}; // QDate or null
    QVariant obs{};         // RTF bytes or null
    QString telefono{};
    QString movil{};
    QString email{};
    QString poblacion{};
    QString direccion{};
    QString direccion2{};
    QString cp{};
    QString provincia{};
    QString pais{};
    int id = 0; // 0: the next value of IDAGENDA
};

// A program folder (a new temporary one unless named) with a new agenda.db, brought up to
// date as at every start, and the data module `dm` connected to it for the fixture's
// lifetime. Rows go in and are read back through an attachment of the fixture's own, made when
// first needed: what another user of the file does and sees.
class AgendaPrueba {
public:
    explicit AgendaPrueba(const QString& carpeta = QString());
    ~AgendaPrueba();
    AgendaPrueba(const AgendaPrueba&) = delete;
    AgendaPrueba& operator=(const AgendaPrueba&) = delete;

    const QString& carpeta() const { return m_carpeta; }
    // The data module is attached.
    bool conectado() const;

    data::Database& db();
    data::Transaction& tx();

    // Inserts and commits; returns the ID.
    int insertar(const Contacto& c);
    // Every contact replaced by these, in one commit.
    void reemplazar(const QList<Contacto>& contactos);
    void vaciar();
    // The next value of IDAGENDA, for a row that needs its ID before it goes in.
    int siguienteId();

    // Read in a transaction of their own: only what is committed.
    QVariant columna(int id, const QString& col);
    int cuenta();
    QList<int> ids(const QString& where = QString());

private:
    int insertarSinConfirmar(const Contacto& c);

    QString m_carpeta;
    QString m_rutaBd;
    std::unique_ptr<Tdm> m_modulo;
    data::Database m_db;
    std::unique_ptr<data::Transaction> m_tx;
};

} // namespace testsupport
