#pragma once

#include <QString>
#include <memory>

namespace data {

namespace detail {
struct AttachmentState;
}

// One attachment to a database file on the embedded engine. Move-only; detaches on
// destruction (active transactions are rolled back first).
class Database {
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates the file and stays attached to the new, empty database.
    void create(const QString& path, const QString& user, const QString& password,
                int pageSize = 4096, int dialect = 3);
    void attach(const QString& path, const QString& user, const QString& password);
    // Rolls back active transactions, closes their datasets, then detaches.
    void detach();
    bool isConnected() const;
    QString path() const;

    const std::shared_ptr<detail::AttachmentState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::AttachmentState> m_state;
};

} // namespace data
