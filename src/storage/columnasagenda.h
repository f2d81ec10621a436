#pragma once

#include <array>

// The one description of the contacts table's row: what each AGENDA column is, how the
// editor puts a value into it and which vCard property carries it. Adding a column is one
// entry here plus its step in the structure check (ColumnasAnadidas).

enum class TipoColumnaAgenda { Entero, Smallint, Varchar, Char, Fecha, Blob };

// What the editor does to a typed value before it is stored.
enum class NormaColumna {
    Ninguna,
    Recortar,          // blanks at both ends removed
    MayusculasRecortar // also in capitals (the name)
};

struct ColumnaAgenda {
    const char* nombre;
    TipoColumnaAgenda tipo;
    int longitud;       // characters of a text column; 0 for the others
    const char* codigo; // code page of a text column's bytes; nullptr for the others
    NormaColumna norma;
    const char* vcard;   // the property that carries it; nullptr when none
    const char* tipoSql; // as in CREATE TABLE
};

// Every column of AGENDA in position order, those the structure check adds included
// (DIACUMPLE and MESCUMPLE are kept for old files and carry nothing).
const std::array<ColumnaAgenda, 18>& DescripcionAgenda();
// The rich note (OBS) also travels whole, in base64, in a property of the program's own; NOTE
// carries its plain text.
inline constexpr const char* PropiedadNotaRtf = "X-MEMORELIA-NOTA-RTF";

// The column of that name (upper case); nullptr when there is none.
const ColumnaAgenda* ColumnaDescritaDe(const char* nombre);
