#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace data {
class Database;
class Transaction;
} // namespace data

// The engine's backup and restore services as the two windows use them. Each call runs the
// whole service, gives every line of its verbose output to the sink as it arrives, and throws
// when attaching, starting or reading fails.
using SalidaServicio = std::function<void(const QString& linea)>;

// Backs rutaBd up into ficheroCopia: verbose, ignore transactions in limbo, blocking factor 0.
using FuncionCopia = std::function<void(const QString& rutaBd, const QString& ficheroCopia,
                                        const SalidaServicio& salida)>;
// Restores ficheroCopia into rutaBd: verbose, replace, page size 4096, page buffers 0.
using FuncionRestauracion = std::function<void(const QString& ficheroCopia, const QString& rutaBd,
                                               const SalidaServicio& salida)>;

// The local engine's services, logged in as the database administrator (UsuarioAdmin,
// PasswordAdmin).
FuncionCopia CopiaDelServidor();
FuncionRestauracion RestauracionDelServidor();

// The program's own connection, which the restore closes before it replaces the file.
class ConexionPrograma {
public:
    virtual ~ConexionPrograma() = default;
    // Commits the default transaction when active, then closes the connection when connected.
    // Returns whether the connection was open.
    virtual bool Cerrar() = 0;
    // Connects again (and starts the default transaction) after a restore that did not
    // replace the file.
    virtual void Abrir() = 0;
};

// A connection and its default transaction (the data module's Ibdb and Ibt); reconnects to
// the file it was attached to.
std::unique_ptr<ConexionPrograma> ConexionSobre(data::Database& bd, data::Transaction& t);
