#pragma once

#include "support/programacopiado.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The real program, copied into a folder of its own and started from outside, as a user
// would, each run with fresh private folders. Its message boxes are recorded (AGENDA_TEST_MESSAGES)
// and take their default answer; its standard input is a pipe nobody writes, its error output goes
// to the test's.
class Programa {
public:
    struct Resultado {
        bool terminado = false; // ended by itself before the time-out
        bool normal = false;    // exited, not killed by a signal
        int codigo = -1;
        QList<QJsonObject> mensajes; // caption, text, icon, buttons of every box, in order
    };

    // Copies AGENDA_EXE into a new folder (named nombreCarpeta when given); check valido()
    // with QVERIFY.
    explicit Programa(const QString& nombreCarpeta = QString());
    // An environment variable for every later run.
    void ponerEntorno(const QString& nombre, const QString& valor);
    bool valido() const { return m_copia.valido(); }
    QString carpeta() const { return m_copia.carpeta; }
    QString rutaBd() const { return m_copia.carpeta + QStringLiteral("/agenda.db"); }

    // sinPrivilegios: run as a user whom permission bits bind: as root the account "nobody"
    // (root passes every permission check), otherwise the current user.
    Resultado ejecutar(const QStringList& args = {}, bool sinPrivilegios = false);
    // A start on an empty contact book that gets as far as its empty-agenda box (the end of
    // start-up), then ends with SIGTERM as the end of a session would.
    Resultado arrancarYTerminar();

    // Whether ejecutar(..., true) can run here; otherwise why not.
    static bool puedeQuitarPrivilegios(QString* motivo);

private:
    Resultado ejecutar(const QStringList& args, bool sinPrivilegios, bool terminarAlEscuchar);
    ProgramaCopiado m_copia;
    QList<QPair<QString, QString>> m_entorno;
};

// Whether the boxes of a run are exactly the empty-agenda "Info" box of a complete start.
bool soloMensajeAgendaVacia(const QList<QJsonObject>& mensajes);
