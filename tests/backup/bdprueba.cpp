#include "bdprueba.h"

#include "common/funcion.h"
#include "storage/esquema.h"

#include <QFile>
#include <QProcess>

namespace bdprueba {

namespace {

// Runs one of the engine's tools; false (and its output in salida) unless it ended with 0.
// A tool killed by a signal fails the test like any other error.
bool Ejecutar(const QString& programa, const QStringList& argumentos, QString* salida,
              const QByteArray& entrada = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The engine's tools read file names in the locale's character set: give them UTF-8,
    // whatever locale the test runs under.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        return false;
    if (!entrada.isEmpty())
        p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    QString texto = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        texto += QStringLiteral("[exit status %1, code %2, %3]")
                     .arg(int(p.exitStatus()))
                     .arg(p.exitCode())
                     .arg(p.errorString());
    if (salida)
        *salida = texto;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           !texto.contains(QStringLiteral("Statement failed"));
}

QStringList Credenciales()
{
    return {QStringLiteral("-user"), UsuarioAdmin(), QStringLiteral("-password"), PasswordAdmin()};
}

} // namespace

bool Isql(const QString& bd, const QString& script, QString* salida)
{
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-bail")};
    args << Credenciales() << bd;
    return Ejecutar(QStringLiteral("isql-fb"), args, salida, script.toUtf8());
}

bool CrearAgenda(const QString& bd, int tamanoPagina)
{
    // The program's own schema script, as a new file is built from it; its statements end in
    // ';' as isql-fb wants them.
    QString script = QStringLiteral("create database '%1' user '%2' password '%3' page_size %4;\n")
                         .arg(bd, UsuarioAdmin(), PasswordAdmin())
                         .arg(tamanoPagina);
    for (const QString& sentencia : SentenciasScript(LineasEsquemaBd()))
        script += sentencia;
    script += QStringLiteral("commit;\n");
    QString salida;
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-bail")};
    const bool ok = Ejecutar(QStringLiteral("isql-fb"), args, &salida, script.toUtf8());
    if (!ok)
        qWarning("%s", qPrintable(salida));
    return ok;
}

bool AnadirContactos(const QString& bd, int desde, int n)
{
    // Made by the engine's own tool, outside the program, naming only the columns it fills:
    // the others stay NULL, as in a row the program writes without them.
    const QString script =
        QStringLiteral(
            "set term ^;\n"
            "execute block as declare i integer = %1; begin\n"
            "  while (i < %2) do begin\n"
            "    insert into AGENDA (ID, NOMBRE, POBLACION, CP, FECHANACI, DIASANTO, "
            "MESSANTO, OBS) values (gen_id(IDAGENDA, 1), 'Contacto ' || :i, 'Madrid', "
            "'28001', date '1980-01-01' + :i, 1 + mod(:i, 28), 1 + mod(:i, 12), "
            "'{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil "
            "Tahoma;}}\\viewkind4\\uc1\\pard\\f0\\fs16 Notas del contacto ' || :i || '\\par}');\n"
            "    i = i + 1;\n"
            "  end\n"
            "end^\n"
            "set term ;^\ncommit;\n")
            .arg(desde)
            .arg(desde + n);
    QString salida;
    const bool ok = Isql(bd, script, &salida);
    if (!ok)
        qWarning("%s", qPrintable(salida));
    return ok;
}

QStringList Nombres(const QString& bd)
{
    QString salida;
    if (!Isql(bd,
              QStringLiteral("set heading off;\nselect '>' || NOMBRE from AGENDA order by ID;\n"),
              &salida))
        return {QStringLiteral("<error>"), salida};
    QStringList nombres;
    for (const QString& linea : salida.split(QChar('\n'))) {
        const QString l = linea.trimmed();
        if (l.startsWith(QChar('>')))
            nombres << l.mid(1);
    }
    return nombres;
}

// gbak works on the files itself, not through "-se service_mgr": with the embedded engine
// the service runs on a thread of gbak's own process, and that thread may still be on its
// way out of the engine's code when gbak exits and the engine is unloaded (SIGSEGV at exit).
bool GbakCopia(const QString& bd, const QString& copia)
{
    QStringList args = {QStringLiteral("-b")};
    args << Credenciales() << bd << copia;
    QString salida;
    const bool ok = Ejecutar(QStringLiteral("gbak"), args, &salida);
    if (!ok)
        qWarning("%s", qPrintable(salida));
    return ok;
}

bool GbakRestaura(const QString& copia, const QString& bd)
{
    QStringList args = {QStringLiteral("-rep")};
    args << Credenciales() << copia << bd;
    QString salida;
    const bool ok = Ejecutar(QStringLiteral("gbak"), args, &salida);
    if (!ok)
        qWarning("gbak: %s", qPrintable(salida));
    return ok;
}

int TamanoPagina(const QString& bd)
{
    // Header page: a 16-byte page header, then the page size as a 16-bit little-endian value.
    QFile f(bd);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray cabecera = f.read(18);
    if (cabecera.size() < 18)
        return -1;
    return quint8(cabecera[16]) | (quint8(cabecera[17]) << 8);
}

} // namespace bdprueba
