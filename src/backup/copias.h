#pragma once

#include <QString>
#include <QStringList>

// Files and folders of the backup generations: Copia1 (newest) to Copia5 (oldest) under a
// root folder. Everything here works without a window, so it is tested on its own.

inline constexpr int NumeroGeneraciones = 5;
extern const QString FicheroLogCopias; // "Copias.log"

// The folder without one trailing path separator ("/" or the native one).
QString QuitarDelimitador(const QString& dir);
// "agenda.db" with ".gbk" gives "agenda.gbk"; a name without extension gets it appended.
QString CambiarExtension(const QString& fichero, const QString& extension);
// raiz + separator + "Copia" + n.
QString DirGeneracion(const QString& raiz, int n);

// Memo lines of the backup window's folder check. Creates the generation folders that are
// missing (one level; a failed creation is still reported as created).
QStringList ComprobarDirectoriosCopias(const QString& dirCopias);

// Moves every named file one generation up, Copia4 to Copia5 first; what the next folder
// held under that name is deleted. Files that cannot be deleted or moved stay where they are.
void RotarGeneraciones(const QString& dirCopias, const QStringList& nombres);

// Writes the lines, each ended by CR LF, in the system's code page; creates or replaces the
// file. Throws std::runtime_error when the file cannot be written.
void GuardarLineas(const QString& fichero, const QStringList& lineas);

// Replaces destino by origen in one step (rename over the old file). Throws
// std::runtime_error when it fails; then both files are as they were.
void SustituirFichero(const QString& origen, const QString& destino);

// The engine's services report some failures only in their verbose output (a truncated
// backup file is restored in part, with an "ERROR:" line, and the service still succeeds).
// A run is complete when no line starts with "ERROR:" and its closing line (FinCopia,
// FinRestauracion) was written. Returns empty text when complete, otherwise the error.
extern const QString FinCopia;
extern const QString FinRestauracion;
QString ErrorEnSalida(const QStringList& lineas, const QString& lineaFinal,
                      const QString& textoIncompleto);

// Removes a file left over by an earlier, interrupted run; a missing file is fine.
void BorrarSiExiste(const QString& fichero);

// The restore's root folder: PathGbk when set, otherwise the program folder; in both cases
// without the trailing separator.
QString DirRestauracion(const QString& pathGbk, const QString& dirPrograma);

struct ComprobacionRestauracion {
    QStringList lineas; // memo lines of the restore window's check
    bool hayCopia = false;
};
// Looks for dirRestaurar/Copia1/nombreGbk.
ComprobacionRestauracion ComprobarCopiaParaRestaurar(const QString& dirRestaurar,
                                                     const QString& nombreGbk);
