#pragma once

#include "engine/error.h"
#include <QString>

#include <QStringList>

#include <vector>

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

// Makes a generation folder that is missing, readable by the user only. Returns empty text
// when the folder is there, otherwise why it could not be made, as a Spanish sentence naming
// it.
QString CrearCarpetaGeneracion(const QString& carpeta);

// Memo lines of the backup window's folder check. Creates the generation folders that are
// missing (one level; a failed creation is still reported as created). The folders hold
// every contact: they are made, or set, readable by the user only.
QStringList ComprobarDirectoriosCopias(const QString& dirCopias);

// A file of a generation that stayed where it was during a rotation.
struct FicheroRetenido {
    int generacion = 0; // the generation it stayed in
    QString fichero;    // its full path
    QString destino;    // where it should have gone; empty for the oldest, which goes
    QString causa;      // why, in Spanish; empty when the place above it stayed taken
};
struct ResultadoRotacion {
    std::vector<FicheroRetenido> retenidos;
    // False when a file of Copia1 could not move: then every move was undone and nothing
    // was deleted, so the new backup has no free place.
    bool copia1Libre = true;
};

// Moves every named file one generation up, Copia4 to Copia5 first; what Copia5 held under
// that name is deleted. A file is never deleted to make room for one that could not move:
// the files below it stay where they are.
ResultadoRotacion RotarGeneraciones(const QString& dirCopias, const QStringList& nombres);
// One Spanish line per file that could not move of its own accord (not the ones that
// stayed because the place above them was taken).
QStringList TextoRetenidos(const ResultadoRotacion& r);

// Writes the lines, each ended by CR LF, in the system's code page; creates or replaces the
// file, readable by the user only. Throws std::runtime_error when the file cannot be written.
void GuardarLineas(const QString& fichero, const QStringList& lineas);

// Makes a file readable and writable by its owner only.
void HacerPrivado(const QString& fichero);

// Replaces destino by origen in one step (rename over the old file). Throws
// std::system_error when it fails; then both files are as they were.
void SustituirFichero(const QString& origen, const QString& destino);

// The engine's services report some failures only in their verbose output (a truncated
// backup file is restored in part, with an "ERROR:" line, and the service still succeeds).
// A run is complete when no line starts with "ERROR:" and its closing line (FinCopia,
// FinRestauracion) was written. Returns empty text when complete, otherwise the error.
extern const QString FinCopia;
extern const QString FinRestauracion;
QString ErrorEnSalida(const QStringList& lineas, const QString& lineaFinal,
                      const QString& textoIncompleto);

// A service writes under a temporary name beside the real file: what the user reads (the
// memo, Copias.log, the messages) names the real one.
QString ConNombreReal(QString texto, const QString& temporal, const QString& real);

// Why a backup or restore failed, as far as the user can act on it: the error's own cause,
// or, when the engine names none, a folder that cannot be written or a full disk where
// escrito goes.
data::Cause CausaFallo(const std::exception& e, const QString& escrito);
// The same for a restore, which reads the backup: when neither the error nor the place it
// writes names a cause, the engine could not read the backup, which is damaged.
data::Cause CausaFalloRestauracion(const std::exception& e, const QString& escrito);
// The message of a failed run: the sentence of what failed, one naming the cause and the
// real file it concerns (escrito, the file the run writes; leido, the one it reads), then
// the engine's text as detail.
QString MensajeFallo(const QString& frase, data::Cause causa, const QString& escrito,
                     const QString& leido, const QString& detalle);

// Text of an exception escaping the service or the file steps: the engine's own text for its
// errors.
QString TextoExcepcion(const std::exception& e);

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
