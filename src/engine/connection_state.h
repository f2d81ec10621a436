#pragma once

// Internal to the engine wrapper: the shared state behind Database and Transaction, so the
// objects that use them (statements, datasets) survive moves and see closings.
#include "engine/clients.h"
#include "engine/fbapi.h"

#include <QString>
#include <firebird/Interface.h>
#include <memory>
#include <vector>

namespace data::detail {

struct AttachmentState {
    fb::Owned<Firebird::IAttachment> att;
    QString path;
    unsigned generation = 0; // changes at every attach, so stale statements re-prepare
    std::vector<TransactionState*> transactions;
    std::vector<AttachmentClient*> clients;

    ~AttachmentState();
    void setAttached(fb::Owned<Firebird::IAttachment> a, const QString& p);
    // Ends every active transaction (rollback), drops statements, detaches.
    void detach();
    // For an exit nobody unwinds: commits what is active and detaches, touching nothing
    // but the engine.
    void commitAndDetachAtExit();
    Firebird::IAttachment* require() const; // throws when not connected
    void add(AttachmentClient* c) { clients.push_back(c); }
    void remove(AttachmentClient* c);

private:
    void forget(); // no longer attached
};

struct TransactionState {
    explicit TransactionState(std::shared_ptr<AttachmentState> database);
    ~TransactionState();
    TransactionState(const TransactionState&) = delete;
    TransactionState& operator=(const TransactionState&) = delete;

    std::shared_ptr<AttachmentState> db;
    fb::Owned<Firebird::ITransaction> tra;
    std::vector<TransactionClient*> clients;

    bool isActive() const { return bool(tra); }
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    // The running transaction, started when there is none (datasets open that way).
    Firebird::ITransaction* ensureActive();
    // Rolls back without throwing: destruction and detach paths.
    void rollbackQuietly();

private:
    void notifyEnding();
};

} // namespace data::detail
