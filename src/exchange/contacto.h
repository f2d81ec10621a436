#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <stdexcept>

struct ColumnaAgenda;

// A contact as the address-book files carry it, and what reading a file found.
namespace exchange {

// Birthdays and anniversaries without a year are stored with this one (a leap year, so
// 29 February fits).
constexpr int AnioSinAnio = 1604;

struct Contacto {
    int id = 0; // AGENDA.ID; 0 for a contact read from a file
    QString nombre;
    QString direccion;
    QString direccion2;
    QString poblacion;
    QString cp;
    QString provincia;
    QString pais;
    QString telefono;
    QString movil;
    QString email;
    QDate fechanaci;  // invalid when none; year AnioSinAnio when without year
    int diasanto = 0; // name day, 0 when none
    int messanto = 0;
    QDate aniversario; // as fechanaci
    QString notas;     // plain text

    bool operator==(const Contacto&) const = default;
};

// A text column of AGENDA and the member holding it; name, length and the rest are the row
// description's.
struct ColumnaTexto {
    const char* nombre;
    int longitud;
    QString Contacto::*campo;
    const ColumnaAgenda* columna;
};
extern const std::array<ColumnaTexto, 10> ColumnasTexto;

bool EsSinAnio(const QDate& fecha);
// The date the program takes as a birth date or anniversary: year-less, or after day
// number 0 (30 December 1899).
bool EsFechaEvento(const QDate& fecha);
// The name day when both parts are in range.
bool TieneOnomastica(const Contacto& c);

struct Problema {
    int linea;
    QString texto;
    bool operator==(const Problema&) const = default;
};

struct Lectura {
    QList<Contacto> contactos;
    int recortados = 0;   // values cut at their column's length
    int reemplazados = 0; // values with characters Windows-1252 cannot hold, now "?"
    QList<Problema> problemas;
};

// A file that cannot be read at all; what() is the Spanish message for the user.
class ErrorFichero : public std::runtime_error {
public:
    explicit ErrorFichero(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje)
    {
    }
    const QString& mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Writes contacts to a device one at a time, as they are read: no file is ever held whole.
class Escritor {
public:
    virtual ~Escritor() = default;
    virtual void escribir(const Contacto& c) = 0;
    // What follows the last contact; nothing for most formats.
    virtual void terminar() {}
};

// Puts a contact read from a file into the columns' form: the name trimmed and in capitals
// as the editor stores it, characters Windows-1252 lacks replaced by "?", values cut at their
// column's length. Counts both in lectura and appends the contact to it; false, appending
// nothing, when no name is left.
bool AnadirContacto(Contacto c, Lectura& lectura);

} // namespace exchange
