#pragma once

#include "data/database.h"
#include "data/transaction.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

// A temporary program folder with a new agenda.db and the data module connected to it, plus
// an attachment of its own to put rows in and read them back.
struct AgendaFixture {
    QString folder;
    data::Database db;
    std::unique_ptr<data::Transaction> tx;

    AgendaFixture();
    ~AgendaFixture();

    struct Contacto {
        QString nombre{};
        QString telefono{};
        QString movil{};
        QVariant fechanaci{}; // QDate or NULL
        QVariant diasanto{};
        QVariant messanto{};
        QVariant obs{};
        QString email{};
        QString poblacion{};
        QVariant aniversario{}; // QDate or NULL
    };
    // Inserts and commits; returns the new ID.
    int insertar(const Contacto& c);
    void vaciar();
    // Runs a statement in tx and commits.
    // One column of the rows of AGENDA, read in a transaction of its own.
    QVariant columna(int id, const QString& col);
    int cuenta();
    QList<int> ids(const QString& where = QString());
};

class TfAgenda1;
// The names the contact list's grid shows, top to bottom.
QStringList NombresRejilla(TfAgenda1& w);

// Runs accion on the next modal window of type T once it is showing; the action must close
// it. Fails the test when none appears in a few seconds.
template <typename T> void AlAbrir(std::function<void(T*)> accion)
{
    auto* timer = new QTimer;
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, reloj, accion] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            accion(w);
        } else if (reloj->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            QFAIL("the expected window did not open");
        }
    });
    timer->start();
}
