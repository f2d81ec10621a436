#pragma once

#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"

#include <QString>
#include <QStringList>
#include <memory>

// A fresh database in a temporary folder, with the tables the data tests need.
struct DbFixture {
    QString folder;
    QString path;
    data::Database db;
    std::unique_ptr<data::Transaction> tx;

    DbFixture();
    // Runs each statement in its own commit.
    void exec(const QStringList& statements);
    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("masterkey"); }
};
