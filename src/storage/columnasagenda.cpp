#include "storage/columnasagenda.h"

#include <cstring>

namespace {
constexpr const char* Cp = CodigoWin1252;
using T = TipoColumnaAgenda;
using N = NormaColumna;
} // namespace

const std::array<ColumnaAgenda, 18>& DescripcionAgenda()
{
    static const std::array<ColumnaAgenda, 18> columnas = {{
        {"ID", T::Entero, 0, nullptr, N::Ninguna, "UID", "INTEGER NOT NULL"},
        {"NOMBRE", T::Varchar, 50, Cp, N::MayusculasRecortar, "FN", "VARCHAR(50)"},
        {"DIRECCION", T::Varchar, 50, Cp, N::Recortar, "ADR", "VARCHAR(50)"},
        {"DIRECCION2", T::Varchar, 50, Cp, N::Recortar, "ADR", "VARCHAR(50)"},
        {"POBLACION", T::Varchar, 50, Cp, N::Recortar, "ADR", "VARCHAR(50)"},
        {"CP", T::Char, 5, Cp, N::Recortar, "ADR", "CHAR(5)"},
        {"PROVINCIA", T::Varchar, 30, Cp, N::Recortar, "ADR", "VARCHAR(30)"},
        {"PAIS", T::Varchar, 30, Cp, N::Recortar, "ADR", "VARCHAR(30)"},
        {"TELEFONO", T::Varchar, 30, Cp, N::Recortar, "TEL", "VARCHAR(30)"},
        {"MOVIL", T::Varchar, 30, Cp, N::Recortar, "TEL;TYPE=cell", "VARCHAR(30)"},
        {"EMAIL", T::Varchar, 50, Cp, N::Recortar, "EMAIL", "VARCHAR(50)"},
        {"FECHANACI", T::Fecha, 0, nullptr, N::Ninguna, "BDAY", "DATE"},
        {"DIACUMPLE", T::Smallint, 0, nullptr, N::Ninguna, nullptr, "SMALLINT", true},
        {"MESCUMPLE", T::Smallint, 0, nullptr, N::Ninguna, nullptr, "SMALLINT", true},
        {"DIASANTO", T::Smallint, 0, nullptr, N::Ninguna, "X-MEMORELIA-ONOMASTICA", "SMALLINT"},
        {"MESSANTO", T::Smallint, 0, nullptr, N::Ninguna, "X-MEMORELIA-ONOMASTICA", "SMALLINT"},
        {"OBS", T::Blob, 0, nullptr, N::Ninguna, "NOTE", "BLOB SUB_TYPE 0 SEGMENT SIZE 80"},
        {"ANIVERSARIO", T::Fecha, 0, nullptr, N::Ninguna, "ANNIVERSARY", "DATE"},
    }};
    return columnas;
}

const QList<const ColumnaAgenda*>& ColumnasEnUso()
{
    static const QList<const ColumnaAgenda*> columnas = [] {
        QList<const ColumnaAgenda*> r;
        for (const ColumnaAgenda& c : DescripcionAgenda())
            if (!c.sinUso)
                r.append(&c);
        return r;
    }();
    return columnas;
}

const ColumnaAgenda* ColumnaDescritaDe(const char* nombre)
{
    for (const ColumnaAgenda& c : DescripcionAgenda())
        if (std::strcmp(c.nombre, nombre) == 0)
            return &c;
    return nullptr;
}
