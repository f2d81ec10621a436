#include "programa.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int kEsperaMs = 120000; // generous: the sanitizer build starts slowly

QString setpriv()
{
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

const passwd* nobody()
{
    return getpwnam("nobody");
}

// A private folder for the program's lock, socket and settings; owned by uid when given.
QString carpetaPrivada(const passwd* duenio)
{
    const QString dir = testsupport::tempDir();
    for (const char* sub : {"run", "config", "home", "fblock"})
        QDir(dir).mkdir(QString::fromLatin1(sub));
    QFile(dir + QStringLiteral("/mensajes.jsonl")).open(QIODevice::WriteOnly);
    if (duenio) {
        for (const char* sub : {"", "/run", "/config", "/home", "/fblock", "/mensajes.jsonl"})
            if (chown(QFile::encodeName(dir + QString::fromLatin1(sub)).constData(), duenio->pw_uid,
                      duenio->pw_gid) != 0)
                qWarning("chown %s failed", sub);
    }
    QFile::setPermissions(dir + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}
} // namespace

Programa::Programa(const QString& nombreCarpeta) : m_copia(nombreCarpeta) {}

void Programa::ponerEntorno(const QString& nombre, const QString& valor)
{
    m_entorno.append({nombre, valor});
}

bool Programa::puedeQuitarPrivilegios(QString* motivo)
{
    if (geteuid() != 0)
        return true;
    if (setpriv().isEmpty())
        *motivo = QStringLiteral("running as root without setpriv");
    else if (!nobody())
        *motivo = QStringLiteral("running as root without a user nobody");
    return motivo->isEmpty();
}

Programa::Resultado Programa::arrancarYTerminar()
{
    return ejecutar({}, false, true);
}

Programa::Resultado Programa::ejecutar(const QStringList& args, bool sinPrivilegios)
{
    return ejecutar(args, sinPrivilegios, false);
}

Programa::Resultado Programa::ejecutar(const QStringList& args, bool sinPrivilegios,
                                       bool terminarAlEscuchar)
{
    const bool comoNobody = sinPrivilegios && geteuid() == 0;
    const QString privada = carpetaPrivada(comoNobody ? nobody() : nullptr);
    const QString mensajes = privada + QStringLiteral("/mensajes.jsonl");

    // Each run has private folders of its own, so that nothing of an earlier run counts.
    QProcessEnvironment env = m_copia.entorno();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), privada + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), privada + QStringLiteral("/config"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), privada + QStringLiteral("/fblock"));
    env.insert(QStringLiteral("AGENDA_TEST_MESSAGES"), mensajes);
    for (const auto& [nombre, valor] : m_entorno)
        env.insert(nombre, valor);
    QString programa = m_copia.ejecutable;
    QStringList argumentos = args;
    if (comoNobody) {
        // nobody may read and run what is here but write nothing but its private folder.
        const auto leerYEntrar = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(m_copia.carpeta, leerYEntrar);
        QFile::setPermissions(programa, leerYEntrar);
        env.insert(QStringLiteral("HOME"), privada + QStringLiteral("/home"));
        argumentos = QStringList{QStringLiteral("--reuid=%1").arg(nobody()->pw_uid),
                                 QStringLiteral("--regid=%1").arg(nobody()->pw_gid),
                                 QStringLiteral("--clear-groups"), QStringLiteral("--"), programa} +
                     args;
        programa = setpriv();
    }

    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(privada); // not the program folder
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programa, argumentos); // standard input stays an open pipe
    Resultado r;
    if (terminarAlEscuchar) {
        // On an empty contact book the last step of a start shows the "Info" box: once it
        // is recorded the program is up, and SIGTERM ends it as a logout would.
        bool enviado = false;
        for (int ms = 0; ms < kEsperaMs && !r.terminado; ms += 100) {
            if (!enviado && QFileInfo(mensajes).size() > 0) {
                p.terminate();
                enviado = true;
            }
            r.terminado = p.waitForFinished(100);
        }
    } else {
        r.terminado = p.waitForFinished(kEsperaMs);
    }
    if (!r.terminado) {
        p.kill();
        p.waitForFinished();
    }
    r.normal = r.terminado && p.exitStatus() == QProcess::NormalExit;
    r.codigo = p.exitCode();

    QFile f(mensajes);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (!linea.isEmpty())
                r.mensajes.append(QJsonDocument::fromJson(linea).object());
    }
    return r;
}

bool soloMensajeAgendaVacia(const QList<QJsonObject>& mensajes)
{
    return mensajes.size() == 1 &&
           mensajes[0][QStringLiteral("caption")].toString() == QStringLiteral("Info") &&
           mensajes[0][QStringLiteral("text")].toString().startsWith(
               QStringLiteral("Su agenda está vacia."));
}
