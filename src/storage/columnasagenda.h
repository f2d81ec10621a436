#pragma once

#include <QList>

#include <array>

// The one description of the contacts table's row: what each AGENDA column is, how a value is
// put into it and which vCard property carries it. The schema script, the structure check,
// the contact list's statements, the editor's capitals, import and export take their columns
// from here. Adding a column is one entry here plus its step in the structure check
// (ColumnasAnadidas); a column with a step is not in the schema script, which stays as the
// first files had it.

enum class TipoColumnaAgenda { Entero, Smallint, Varchar, Char, Fecha, Blob };

// What is done to a value before it is stored.
enum class NormaColumna {
    Ninguna,
    Recortar, // an imported value loses the blanks at both ends; the editor keeps what is typed
    // The name: in capitals (the editor types them, import makes them) and without the blanks
    // and control characters around it, which every post of the contact row also removes.
    MayusculasRecortar
};

// The code page of every text column's bytes today.
inline constexpr const char* CodigoWin1252 = "WIN1252";

struct ColumnaAgenda {
    const char* nombre;
    TipoColumnaAgenda tipo;
    int longitud;       // characters of a text column; 0 for the others
    const char* codigo; // code page of a text column's bytes; nullptr for the others
    NormaColumna norma;
    const char* vcard;   // the property that carries it; nullptr when none
    const char* tipoSql; // as in CREATE TABLE
    // Only in a table the structure check made (DIACUMPLE and MESCUMPLE): nothing reads or
    // writes it, and the schema script has no such column.
    bool sinUso = false;
};

// Every column of AGENDA in the order of the table the structure check makes, those its steps
// add included.
const std::array<ColumnaAgenda, 18>& DescripcionAgenda();
// The columns the program reads and writes, in that order: all but those without use.
const QList<const ColumnaAgenda*>& ColumnasEnUso();
// The rich note (OBS) also travels whole, in base64, in a property of the program's own; NOTE
// carries its plain text.
inline constexpr const char* PropiedadNotaRtf = "X-MEMORELIA-NOTA-RTF";

// The column of that name (upper case); nullptr when there is none.
const ColumnaAgenda* ColumnaDescritaDe(const char* nombre);
