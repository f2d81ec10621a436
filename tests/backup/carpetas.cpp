#include "carpetas.h"

#include "backup/copias.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace carpetas {

QMap<QString, QByteArray> Generaciones(const QString& raiz)
{
    QMap<QString, QByteArray> huellas;
    for (int n = 1; n <= NumeroGeneraciones; ++n) {
        QDir d(DirGeneracion(raiz, n));
        for (const QString& f : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            huellas.insert(QStringLiteral("Copia%1/").arg(n) + f,
                           QFileInfo(d.filePath(f)).isDir()
                               ? "<dir>"
                               : testsupport::fileDigest(d.filePath(f)));
    }
    return huellas;
}

SinEscritura::SinEscritura(QString carpeta) : m_carpeta(std::move(carpeta))
{
    if (geteuid() == 0)
        m_hecho = QProcess::execute(QStringLiteral("chattr"), {"+i", m_carpeta}) == 0;
    else
        m_hecho = QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner);
}

SinEscritura::~SinEscritura()
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {"-i", m_carpeta});
    QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace carpetas
