#include "engine/statement.h"

#include "engine/cp1252.h"
#include "engine/fbapi.h"

namespace data::detail {

Statement::~Statement()
{
    free();
}

void Statement::setSql(const QString& text)
{
    if (text == m_text && (m_stmt || m_text.isEmpty()))
        return;
    free();
    m_text = text;
    m_parsed = parseNamedParameters(text);
}

void Statement::free()
{
    closeCursorQuietly();
    m_out.clear();
    m_in.clear();
    try {
        m_stmt.finish([](Firebird::IStatement* p, auto* st) { p->free(st); });
    } catch (const Firebird::FbException&) {
    }
    if (m_db) {
        m_db->remove(this);
        m_db.reset();
    }
}

void Statement::prepare(TransactionState& tx)
{
    Firebird::IAttachment* att = tx.db->require();
    if (m_stmt && m_db == tx.db && m_generation == tx.db->generation)
        return;
    free();
    if (m_parsed.sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Empty statement"));
    Firebird::ITransaction* tra = tx.ensureActive();
    // Literals travel in the columns' encoding.
    const QByteArray text = cp1252::encode(m_parsed.sql);
    fb::guarded([&] {
        fb::Status st;
        m_stmt.reset(att->prepare(&st, tra, unsigned(text.size()), text.constData(), 3,
                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        try {
            // The layouts keep references of their own.
            const fb::Owned<Firebird::IMessageMetadata> in(m_stmt->getInputMetadata(&st));
            m_in.assign(in.get());
            const fb::Owned<Firebird::IMessageMetadata> out(m_stmt->getOutputMetadata(&st));
            m_out.assign(out.get());
            m_hasCursor = (m_stmt->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        } catch (...) {
            m_in.clear();
            m_out.clear();
            m_stmt.reset();
            throw;
        }
    });
    if (m_in.count() != m_parsed.names.size()) {
        free();
        throw Error(QStringLiteral("Unnamed '?' parameters are not supported; use :NAME"));
    }
    m_db = tx.db;
    m_generation = tx.db->generation;
    m_db->add(this);
}

void Statement::openCursor(TransactionState& tx, const std::vector<QVariant>& values)
{
    prepare(tx);
    if (m_cursor)
        throw Error(QStringLiteral("The statement's cursor is already open"));
    Firebird::ITransaction* tra = tx.ensureActive();
    m_in.bind(values, tx.db->att.get(), tra);
    fb::guarded([&] {
        fb::Status st;
        m_cursor.reset(
            m_stmt->openCursor(&st, tra, m_in.metadata(), m_in.buffer(), m_out.metadata(), 0));
    });
}

bool Statement::fetchNext(void* out)
{
    if (!m_cursor)
        return false;
    return fb::guarded([&] {
        fb::Status st;
        return m_cursor->fetchNext(&st, out) == Firebird::IStatus::RESULT_OK;
    });
}

void Statement::closeCursor()
{
    fb::guarded([&] { m_cursor.finish([](Firebird::IResultSet* p, auto* st) { p->close(st); }); });
}

void Statement::execute(TransactionState& tx, const std::vector<QVariant>& values, void* out)
{
    prepare(tx);
    Firebird::ITransaction* tra = tx.ensureActive();
    m_in.bind(values, tx.db->att.get(), tra);
    fb::guarded([&] {
        fb::Status st;
        m_stmt->execute(&st, tra, m_in.metadata(), m_in.buffer(), out ? m_out.metadata() : nullptr,
                        out);
    });
}

void Statement::closeCursorQuietly() noexcept
{
    try {
        closeCursor();
    } catch (const Error&) {
        // Given back all the same.
    }
}

} // namespace data::detail
