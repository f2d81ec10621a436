#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Program-wide values shared by every window.
extern const QString NombreFichero; // "agenda": the stem of the two file names
extern const QString SeparadorRuta; // the path separator DirPrograma ends with
extern const QString SaltoLinea;    // LF then CR
extern const QString SaltoDoble;    // LF CR LF CR

// Set by InicializarRutas.
extern QString FicheroBd;   // "agenda.db"
extern QString FicheroIni;  // "agenda.ini"
extern QString DirPrograma; // folder of the executable, ending with SeparadorRuta
extern QString RutaBd;      // DirPrograma + FicheroBd

// SMS account of the settings row, in the clear in memory only.
extern QString SmsUsuario;
extern QString SmsPassword;

// Reminders of the settings row: announce events this many days ahead (0: only the day's
// balloon), and announce again when the date changes while running.
extern int RecordatorioDias;
extern bool RecordatorioCambioDia;

// Set when the database structure was changed and the program must be started again.
extern bool swReiniciar;

// Fills the values above from the executable's folder.
void InicializarRutas();
// The same with a given program folder (tests run with a temporary one).
void InicializarRutas(const QString& carpeta);

// A count as the program writes it, digits grouped by three with a dot ("100.041"), under
// any regional settings.
QString TextoCuenta(qint64 n);

// "Enero" .. "Diciembre"; any other number gives "Incorrecto".
QString NombreMes(quint16 mes);

// " Ver " + major.minor.release.build of the compiled-in version.
QString VersionPrograma();
// Login name of the user; "Desconocido" when it cannot be read.
QString UsuarioWindows();
// Computer name; empty when it cannot be read.
QString NombrePC();
// Product + " ver " + version + " build " + build + " " + extra.
QString VersionWindows();

// Value of a key of agenda.ini (DirPrograma + FicheroIni), read afresh on every call; section
// and key names ignore letter case. A missing file or key gives the default.
QString LeerIni(const QString& seccion, const QString& clave, const QString& defecto = QString());
// Database administrator, from [Config] Usuario / Password; defaults "SYSDBA" / "plumfinch".
QString UsuarioAdmin();
QString PasswordAdmin();
// [Config] PathGbk: the folder to restore from; empty when not set.
QString PathGbk();

// Today's date; tests may fix it with FijarHoy (an invalid date goes back to the real clock).
QDate Hoy();
void FijarHoy(const QDate& fecha);

// Dates as whole days counted from 30 Dec 1899 (day 0). An invalid date gives 0.
int FechaANumero(const QDate& fecha);
QDate NumeroAFecha(int numero);

// The short date format: the locale's, with day and month on two digits and the year on four.
QString FormatoFechaCorta();
QString FormatoFechaCorta(const QLocale& locale);
QString FechaCorta(const QDate& fecha);

// A stored date of this year stands for a day and month whose year is not known (the year
// address books write for "no year": a leap year, so 29 February keeps).
inline constexpr int AnioDesconocido = 1604;
bool EsSinAnio(const QDate& fecha);
// The short date format without its year and the separator beside it ("dd/MM" in Spanish).
QString FormatoDiaMes(const QString& formatoCorto);
// FechaCorta, or only the day and month for a date without a year.
QString FechaCortaSinAnio(const QDate& fecha);
