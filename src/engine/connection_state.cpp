#include "engine/connection_state.h"

#include "engine/fbapi.h"
#include "platform/endsignals.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <ibase.h>

namespace data::detail {

namespace {
template <class T> void erase(std::vector<T*>& v, T* p)
{
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// Every attachment still open, for the exit handler. Never destroyed: it is read at exit.
struct OpenAttachments {
    std::mutex mutex;
    std::vector<AttachmentState*> list;
};

OpenAttachments& openAttachments()
{
    static OpenAttachments* open = new OpenAttachments;
    return *open;
}

// An exit() the program does not control (the display connection broke, a library gave
// up) leaves attachments open; the engine's own exit-time shutdown must not meet them.
// Registered after the first attach, so it runs before the exit handlers the engine set up
// when it loaded (atexit runs the last registered first).
void endAtExit()
{
    std::vector<AttachmentState*> live;
    {
        std::lock_guard lock(openAttachments().mutex);
        live = openAttachments().list;
    }
    if (!live.empty())
        platform::armExitWatchdog(platform::kExitSeconds);
    for (AttachmentState* s : live)
        s->commitAndDetachAtExit();
    // The engine's shutdown retries some calls while errno says EINTR: it starts clean.
    errno = 0;
    fb_shutdown(3000, fb_shutrsn_exit_called);
}
} // namespace

AttachmentState::~AttachmentState()
{
    try {
        detach();
    } catch (...) {
        // Nothing sensible to do while tearing down.
    }
}

void AttachmentState::setAttached(fb::Owned<Firebird::IAttachment> a, const QString& p)
{
    att = std::move(a);
    path = p;
    ++generation;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(endAtExit); });
    std::lock_guard lock(openAttachments().mutex);
    openAttachments().list.push_back(this);
}

void AttachmentState::forget()
{
    att.reset();
    std::lock_guard lock(openAttachments().mutex);
    erase(openAttachments().list, this);
}

void AttachmentState::commitAndDetachAtExit()
{
    // Engine calls only: the windows and datasets over them are never used again.
    for (TransactionState* t : transactions) {
        try {
            t->tra.finish([](Firebird::ITransaction* p, auto* st) { p->commit(st); });
        } catch (const Firebird::FbException&) {
            // Given up: the engine undoes it.
        }
    }
    try {
        att.finish([](Firebird::IAttachment* p, auto* st) { p->detach(st); });
    } catch (const Firebird::FbException&) {
    }
    forget();
}

void AttachmentState::detach()
{
    if (!att)
        return;
    for (TransactionState* t : std::vector<TransactionState*>(transactions))
        t->rollbackQuietly();
    for (AttachmentClient* c : std::vector<AttachmentClient*>(clients))
        c->attachmentClosing();
    try {
        att.finish([](Firebird::IAttachment* p, auto* st) { p->detach(st); });
        forget();
    } catch (const Firebird::FbException& e) {
        forget();
        throw fb::toError(e);
    }
}

Firebird::IAttachment* AttachmentState::require() const
{
    if (!att)
        throw Error(QStringLiteral("Database not connected"), Cause::NotConnected);
    return att.get();
}

void AttachmentState::remove(AttachmentClient* c)
{
    erase(clients, c);
}

TransactionState::TransactionState(std::shared_ptr<AttachmentState> database)
    : db(std::move(database))
{
    db->transactions.push_back(this);
}

TransactionState::~TransactionState()
{
    rollbackQuietly();
    erase(db->transactions, this);
}

namespace {
std::vector<unsigned char> transactionParameters()
{
    fb::Status st;
    const fb::Owned<Firebird::IXpbBuilder> tpb = fb::newBuilder(st, Firebird::IXpbBuilder::TPB);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    tpb->insertTag(&st, isc_tpb_write);
    const unsigned char* b = tpb->getBuffer(&st);
    return std::vector<unsigned char>(b, b + tpb->getBufferLength(&st));
}
} // namespace

void TransactionState::start()
{
    if (tra)
        throw Error(QStringLiteral("Transaction is already active"));
    static const std::vector<unsigned char> tpb = fb::guarded(transactionParameters);
    Firebird::IAttachment* att = db->require();
    fb::guarded([&] {
        fb::Status st;
        tra.reset(att->startTransaction(&st, unsigned(tpb.size()), tpb.data()));
    });
}

Firebird::ITransaction* TransactionState::ensureActive()
{
    if (!tra)
        start();
    return tra.get();
}

void TransactionState::notifyEnding()
{
    for (TransactionClient* c : std::vector<TransactionClient*>(clients))
        c->transactionEnding();
}

void TransactionState::commit()
{
    if (!tra)
        throw Error(QStringLiteral("Transaction is not active"));
    notifyEnding();
    fb::guarded([&] { tra.tryFinish([](Firebird::ITransaction* p, auto* st) { p->commit(st); }); });
}

void TransactionState::commitRetaining()
{
    if (!tra)
        throw Error(QStringLiteral("Transaction is not active"));
    fb::guarded([&] {
        fb::Status st;
        tra->commitRetaining(&st);
    });
}

void TransactionState::rollback()
{
    if (!tra)
        throw Error(QStringLiteral("Transaction is not active"));
    notifyEnding();
    // A failed rollback leaves nothing usable: the engine undoes it on detach.
    fb::guarded([&] { tra.finish([](Firebird::ITransaction* p, auto* st) { p->rollback(st); }); });
}

void TransactionState::rollbackQuietly()
{
    if (!tra)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void addClient(TransactionState& tx, TransactionClient* c)
{
    if (std::find(tx.clients.begin(), tx.clients.end(), c) == tx.clients.end())
        tx.clients.push_back(c);
}

void removeClient(TransactionState& tx, TransactionClient* c)
{
    erase(tx.clients, c);
}

} // namespace data::detail
