#pragma once

// What the objects living on a connection (statements, datasets) are told about it; free of
// the engine's headers, so the wrapper's public headers stay free of them too.
namespace data::detail {

struct AttachmentState;
struct TransactionState;

// Holds engine handles tied to the attachment (prepared statements); told to drop them
// before the attachment goes away.
class AttachmentClient {
public:
    virtual void attachmentClosing() = 0;

protected:
    ~AttachmentClient() = default;
};

// A dataset or cursor living in a transaction; told before a full commit or rollback.
class TransactionClient {
public:
    virtual void transactionEnding() = 0;

protected:
    ~TransactionClient() = default;
};

// Adds c to those tx tells (once however often it is added); removeClient takes it out.
void addClient(TransactionState& tx, TransactionClient* c);
void removeClient(TransactionState& tx, TransactionClient* c);

} // namespace data::detail
