#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One vCard as the server holds it, changed in place: only the properties that carry the
// program's fields are rewritten; every other line stays byte for byte as the server gave it.
namespace sincro {

// What the program holds of a contact: the fields in the columns' form and the note as stored
// (RTF, empty when none).
struct Ficha {
    exchange::Contacto c;
    QByteArray rtf;
    bool operator==(const Ficha&) const = default;
};

// The fields the merge looks at one by one.
enum class Campo {
    Nombre,
    Direccion,
    Direccion2,
    Poblacion,
    Cp,
    Provincia,
    Pais,
    Telefono,
    Movil,
    Email,
    FechaNaci,
    Onomastica,
    Aniversario,
    Notas,
};
inline constexpr int NumCampos = 14;
bool MismoCampo(const Ficha& a, const Ficha& b, Campo campo);
void CopiarCampo(Ficha& destino, const Ficha& origen, Campo campo);
// The field's name for the user ("Teléfono") and its value as text.
QString NombreCampo(Campo campo);
QString TextoCampo(const Ficha& f, Campo campo);

class TarjetaDav {
public:
    TarjetaDav() = default;
    // The text of one card (the first BEGIN:VCARD to its END:VCARD).
    explicit TarjetaDav(const QByteArray& texto);

    QByteArray texto() const;
    QString uid() const;
    // The card as the import reads it (upper case, column lengths, code page). False when the
    // import would not take it (no name, not a card).
    bool leer(Ficha& ficha) const;
    // Rewrites the properties of the named fields with the values of f.
    void cambiar(const Ficha& f, const QList<Campo>& campos);

    // A new card of the program's own for f, with that UID.
    static TarjetaDav Nueva(const Ficha& f, const QString& uid);

private:
    struct Linea {
        QByteArray crudo;   // as read, folding and line end included; empty when rewritten
        QString texto;      // unfolded
        QString grupo;      // as written, without its dot
        QString nombre;     // upper case
        QString parametros; // from the first ';' to the ':', as written
        QString valor;
    };
    static Linea Partir(const QByteArray& crudo, const QString& texto);
    void poner(qsizetype i, const QString& nombre, const QString& parametros, const QString& valor);
    void anadir(const QString& nombre, const QString& parametros, const QString& valor);
    void quitar(const char* nombre);
    qsizetype buscar(const char* nombre) const;
    // The lines the import takes for TELEFONO and MOVIL, -1 when none.
    void telefonos(qsizetype& telefono, qsizetype& movil) const;
    // Some TEL is blank: telefonos() and the import would not agree.
    bool telefonoEnBlanco() const;
    // The card's text with only the program's two telephones, each marked as its kind.
    QString conTelefonosPropios() const;
    void cambiarTelefono(bool movil, const QString& valor);
    qsizetype direccion() const;
    bool v4() const;
    void fecha(std::initializer_list<const char*> nombres, const char* nuevo, const QDate& d);
    void cambiarTexto(qsizetype i, const char* nombre, const QString& parametros,
                      const QString& prefijo, const QString& valor);

    // The lines are split when first needed: a card only read and stored never is.
    void desplegar() const;

    mutable QList<Linea> m_lineas;
    mutable bool m_desplegada = false;
    QByteArray m_original; // the text read, while no line has changed
};

} // namespace sincro
