#include "storage/esquema.h"

const QStringList& LineasEsquemaBd()
{
    static const QStringList lineas = {
        QStringLiteral("CREATE TABLE \"CONFIG\""),
        QStringLiteral("("),
        QStringLiteral("  \"ID\"\tINTEGER NOT NULL,"),
        QStringLiteral("  \"EMAILORIGEN\"\tVARCHAR(40),"),
        QStringLiteral("  \"EMAILSMTP\"\tVARCHAR(50),"),
        QStringLiteral("  \"EMAILPUERTO\"\tINTEGER,"),
        QStringLiteral("  \"EMAILUSUARIO\"\tVARCHAR(40),"),
        QStringLiteral("  \"EMAILPWD\"\tVARCHAR(40),"),
        QStringLiteral("  \"SMSUSU\"\tVARCHAR(40),"),
        QStringLiteral("  \"SMSPWD\"\tVARCHAR(40),"),
        QStringLiteral(" PRIMARY KEY (\"ID\")"),
        QStringLiteral(");"),
        QString(61, u'-'),
        QStringLiteral("CREATE TABLE \"AGENDA\" "),
        QStringLiteral("("),
        QStringLiteral("  \"ID\"\tINTEGER NOT NULL,"),
        QStringLiteral("  \"NOMBRE\"\tVARCHAR(50),"),
        QStringLiteral("  \"DIRECCION\"\tVARCHAR(50),"),
        QStringLiteral("  \"DIRECCION2\"\tVARCHAR(50),"),
        QStringLiteral("  \"POBLACION\"\tVARCHAR(50),"),
        QStringLiteral("  \"CP\"\tCHAR(5),"),
        QStringLiteral("  \"PROVINCIA\"\tVARCHAR(30),"),
        QStringLiteral("  \"PAIS\"\tVARCHAR(30),"),
        QStringLiteral("  \"TELEFONO\"\tVARCHAR(30),"),
        QStringLiteral("  \"MOVIL\"\tVARCHAR(30),"),
        QStringLiteral("  \"EMAIL\"\tVARCHAR(50),"),
        QStringLiteral("  \"FECHANACI\"\tDATE,"),
        QStringLiteral("  \"DIASANTO\"\tSMALLINT,"),
        QStringLiteral("  \"MESSANTO\"\tSMALLINT,"),
        QStringLiteral("  \"OBS\"\tBLOB SUB_TYPE 0 SEGMENT SIZE 80,"),
        QStringLiteral(" PRIMARY KEY (\"ID\")"),
        QStringLiteral(");"),
        QString(63, u'-'),
        QStringLiteral("CREATE GENERATOR \"IDAGENDA\";"),
        QString(),
    };
    return lineas;
}

bool EsSeparador(const QString& linea)
{
    return linea.left(10) == QStringLiteral("----------");
}

QStringList SentenciasScript(const QStringList& lineas)
{
    QStringList sentencias;
    QString texto;
    for (const QString& linea : lineas) {
        if (EsSeparador(linea)) {
            sentencias.append(texto);
            texto.clear();
        } else {
            texto += linea + u'\n';
        }
    }
    sentencias.append(texto);
    return sentencias;
}
