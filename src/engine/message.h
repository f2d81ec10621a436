#pragma once

// Internal to the engine wrapper: engine message buffers and their conversion to QVariant.
#include "engine/fbapi.h"
#include "engine/fieldinfo.h"

#include <QByteArray>
#include <QVariant>
#include <firebird/Interface.h>
#include <vector>

namespace data::detail {

// A blob column's value as fetched: read on demand while its transaction lives.
struct BlobRef {
    ISC_QUAD id{};
};

struct Column {
    FieldInfo info;
    unsigned type = 0; // SQL_xxx without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charSet = 0;
};

bool isUtf8CharSet(unsigned charSet);
QString decodeText(unsigned charSet, const char* bytes, qsizetype size);
QByteArray encodeText(unsigned charSet, const QString& text);

// Layout of a statement's output message.
class OutputLayout {
public:
    OutputLayout() = default;
    ~OutputLayout();
    OutputLayout(const OutputLayout&) = delete;
    OutputLayout& operator=(const OutputLayout&) = delete;

    void assign(Firebird::IMessageMetadata* meta); // adds its own reference
    void clear();
    Firebird::IMessageMetadata* metadata() const { return m_meta.get(); }
    unsigned messageLength() const { return m_length; }
    unsigned stride() const { return (m_length + 7u) & ~7u; }
    int count() const { return int(m_columns.size()); }
    const Column& column(int i) const { return m_columns[size_t(i)]; }

    bool isNull(int i, const char* msg) const
    {
        return *reinterpret_cast<const short*>(msg + m_columns[size_t(i)].nullOffset) != 0;
    }
    // Null is an invalid QVariant; a blob column gives a BlobRef.
    QVariant value(int i, const char* msg) const;
    // A non-null value of any type but VARCHAR, stored at p.
    static QVariant decodeFixed(const Column& c, const char* p);

private:
    fb::Owned<Firebird::IMessageMetadata> m_meta;
    unsigned m_length = 0;
    std::vector<Column> m_columns;
};

QByteArray readBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id);
// How many blobs this process has read: lets tests see that lists do not read them.
long blobReadCount();
ISC_QUAD writeBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                   const QByteArray& bytes);
// A blob column's bytes as the value callers see (text blobs decoded).
QVariant blobValue(const Column& c, QByteArray bytes);

// The input message of a statement: each value is sent in the type that suits it and the
// engine converts, so its own errors (truncation, conversion) reach the caller.
class InputMessage {
public:
    InputMessage() = default;
    ~InputMessage();
    InputMessage(const InputMessage&) = delete;
    InputMessage& operator=(const InputMessage&) = delete;

    void assign(Firebird::IMessageMetadata* prepared);
    void clear();
    int count() const { return int(m_prepared.size()); }
    // One value per parameter position; blobs are created in tra.
    void bind(const std::vector<QVariant>& values, Firebird::IAttachment* att,
              Firebird::ITransaction* tra);
    Firebird::IMessageMetadata* metadata() const { return m_meta.get(); }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    struct Slot {
        unsigned type = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
        unsigned charSet = 0;
        bool operator==(const Slot&) const = default;
    };
    fb::Owned<Firebird::IMessageMetadata> m_source;
    fb::Owned<Firebird::IMessageMetadata> m_meta;
    std::vector<Slot> m_prepared;
    std::vector<Slot> m_current;
    std::vector<unsigned> m_offsets, m_nullOffsets;
    std::vector<unsigned char> m_buffer;
    // Kept between binds so that a statement run row after row allocates nothing for them.
    std::vector<Slot> m_want;
    std::vector<char> m_null;
    std::vector<QByteArray> m_bytes;
    std::vector<const QString*> m_texts; // a text sent in a single-byte set: encoded in place
    std::vector<ISC_QUAD> m_blobs;
};

} // namespace data::detail

Q_DECLARE_METATYPE(data::detail::BlobRef)
