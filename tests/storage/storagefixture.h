#pragma once

#include "engine/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A temporary program folder for one test: paths point there, and the secret key lives there
// too.
struct StorageFixture {
    QString folder;
    StorageFixture();
    ~StorageFixture();

    // Attaches to agenda.db of the folder (the program's own connection must be closed).
    static void attach(data::Database& db);
    // "NAME TYPE" per column of a table, in position order, read from the system tables.
    static QStringList columns(data::Database& db, const QString& table);
    static QStringList userGenerators(data::Database& db);
    static QString primaryKey(data::Database& db, const QString& table);
    static int pageSize(data::Database& db);
    static void exec(data::Database& db, const QStringList& statements);
    // Every row of a select, each as its values in column order.
    static QList<QVariantList> rows(data::Database& db, const QString& select);
};
