#pragma once

namespace data {
class Transaction;
}

// The transaction the contact windows work in.
data::Transaction& TransaccionContactos();
void FijarTransaccionContactos(data::Transaction* t);
// Commits it fully when it is active (the datasets opened in it close).
void ConfirmarTransaccionContactos();
