#pragma once

// Internal to the engine wrapper: one prepared statement with named parameters.
#include "engine/connection_state.h"
#include "engine/message.h"
#include "engine/sqlparams.h"

#include <memory>

namespace data::detail {

class Statement : public AttachmentClient {
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Replaces the text; the next use prepares it again.
    void setSql(const QString& text);
    const QString& sql() const { return m_text; }
    // Upper-case name of each positional parameter.
    const QStringList& paramNames() const { return m_parsed.names; }

    // Prepares in tx (starting it if needed) unless already prepared on this attachment.
    void prepare(TransactionState& tx);
    bool hasCursor() const { return m_hasCursor; }
    const OutputLayout& output() const { return m_out; }

    // Opens the statement's cursor, which stays with the statement (one at a time, as the
    // engine allows) until closeCursor() or free().
    void openCursor(TransactionState& tx, const std::vector<QVariant>& values);
    bool cursorOpen() const { return bool(m_cursor); }
    // The next row into the output layout's buffer out; false at the end.
    bool fetchNext(void* out);
    // Closes the cursor; after a failure it is given back all the same, and the error goes on.
    void closeCursor();
    // The same without the error: paths that are already failing, or ending.
    void closeCursorQuietly() noexcept;
    // Runs a statement without cursor; out (when given) receives its single output row.
    void execute(TransactionState& tx, const std::vector<QVariant>& values, void* out);

    void free();

private:
    void attachmentClosing() override { free(); }

    std::shared_ptr<AttachmentState> m_db;
    unsigned m_generation = 0;
    fb::Owned<Firebird::IStatement> m_stmt;
    fb::Owned<Firebird::IResultSet> m_cursor; // closed before the statement is freed
    QString m_text;
    ParsedSql m_parsed;
    OutputLayout m_out;
    InputMessage m_in;
    bool m_hasCursor = false;
};

} // namespace data::detail
