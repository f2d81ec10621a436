#include "engine/message.h"

#include "common/tiposvariant.h"
#include "engine/cp1252.h"
#include "engine/fbapi.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace data::detail {

namespace {
constexpr qint64 kIscDateJulian = 2400001; // QDate(1858, 11, 17).toJulianDay()
constexpr unsigned kCharSetUnicodeFss = 3;
constexpr unsigned kCharSetUtf8 = 4;

int bytesPerChar(unsigned charSet)
{
    if (charSet == kCharSetUnicodeFss)
        return 3;
    if (charSet == kCharSetUtf8)
        return 4;
    return 1;
}

FieldType fieldType(unsigned type, int subType, int scale)
{
    switch (type) {
    case SQL_VARYING:
        return FieldType::Text;
    case SQL_TEXT:
        return FieldType::FixedText;
    case SQL_SHORT:
        return scale ? FieldType::Double : FieldType::SmallInt;
    case SQL_LONG:
        return scale ? FieldType::Double : FieldType::Integer;
    case SQL_INT64:
        return scale ? FieldType::Double : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::Timestamp;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    case SQL_BLOB:
        return subType == 1 ? FieldType::TextBlob : FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

double scaled(qint64 v, int scale)
{
    return double(v) * std::pow(10.0, scale);
}

template <class T> T read(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void write(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate toDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kIscDateJulian);
}
ISC_DATE fromDate(const QDate& d)
{
    return ISC_DATE(d.toJulianDay() - kIscDateJulian);
}
QTime toTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_TIME fromTime(const QTime& t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}
} // namespace

bool isUtf8CharSet(unsigned charSet)
{
    return charSet == kCharSetUnicodeFss || charSet == kCharSetUtf8;
}

QString decodeText(unsigned charSet, const char* bytes, qsizetype size)
{
    return isUtf8CharSet(charSet) ? QString::fromUtf8(bytes, size) : cp1252::decode(bytes, size);
}

QByteArray encodeText(unsigned charSet, const QString& text)
{
    return isUtf8CharSet(charSet) ? text.toUtf8() : cp1252::encode(text);
}

// ---------------------------------------------------------------- output

OutputLayout::~OutputLayout()
{
    clear();
}

void OutputLayout::clear()
{
    m_meta.reset();
    m_length = 0;
    m_columns.clear();
}

void OutputLayout::assign(Firebird::IMessageMetadata* meta)
{
    clear();
    if (!meta)
        return;
    meta->addRef();
    m_meta.reset(meta);
    fb::Status st;
    const unsigned n = meta->getCount(&st);
    m_length = meta->getMessageLength(&st);
    m_columns.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column& c = m_columns[i];
        c.type = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.scale = meta->getScale(&st, i);
        c.length = meta->getLength(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        c.charSet = meta->getCharSet(&st, i);
        c.info.name = QString::fromUtf8(meta->getAlias(&st, i));
        c.info.relation = QString::fromUtf8(meta->getRelation(&st, i));
        c.info.origin = QString::fromUtf8(meta->getField(&st, i));
        c.info.type = fieldType(c.type, c.subType, c.scale);
        c.info.required = !meta->isNullable(&st, i);
        if (c.type == SQL_TEXT || c.type == SQL_VARYING)
            c.info.size = int(c.length) / bytesPerChar(c.charSet);
    }
}

QVariant OutputLayout::value(int i, const char* msg) const
{
    const Column& c = m_columns[size_t(i)];
    if (read<short>(msg + c.nullOffset))
        return {};
    const char* p = msg + c.offset;
    if (c.type == SQL_VARYING)
        return decodeText(c.charSet, p + 2, read<unsigned short>(p));
    return decodeFixed(c, p);
}

QVariant OutputLayout::decodeFixed(const Column& c, const char* p)
{
    switch (c.type) {
    case SQL_TEXT:
        return decodeText(c.charSet, p, c.length);
    case SQL_SHORT:
        return c.scale ? QVariant(scaled(read<short>(p), c.scale)) : QVariant(int(read<short>(p)));
    case SQL_LONG:
        return c.scale ? QVariant(scaled(read<ISC_LONG>(p), c.scale))
                       : QVariant(int(read<ISC_LONG>(p)));
    case SQL_INT64:
        return c.scale ? QVariant(scaled(read<ISC_INT64>(p), c.scale))
                       : QVariant(qlonglong(read<ISC_INT64>(p)));
    case SQL_FLOAT:
        return double(read<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return read<double>(p);
    case SQL_TYPE_DATE:
        return toDate(read<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return toTime(read<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = read<ISC_TIMESTAMP>(p);
        return QDateTime(toDate(ts.timestamp_date), toTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        return bool(read<FB_BOOLEAN>(p));
    case SQL_BLOB:
        return QVariant::fromValue(BlobRef{read<ISC_QUAD>(p)});
    default:
        return {};
    }
}

// ---------------------------------------------------------------- blobs

namespace {
long g_blobReads = 0;
}

long blobReadCount()
{
    return g_blobReads;
}

QByteArray readBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id)
{
    ++g_blobReads;
    return fb::guarded([&] {
        fb::Status st;
        fb::Owned<Firebird::IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
        QByteArray out;
        const unsigned char items[] = {isc_info_blob_total_length, isc_info_end};
        unsigned char info[32] = {};
        blob->getInfo(&st, sizeof items, items, sizeof info, info);
        if (info[0] == isc_info_blob_total_length) {
            const int len = info[1] | (info[2] << 8);
            qint64 total = 0;
            for (int k = len - 1; k >= 0; --k)
                total = (total << 8) | info[3 + k];
            out.reserve(qsizetype(total));
        }
        char chunk[65535];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r == Firebird::IStatus::RESULT_NO_DATA)
                break;
            out.append(chunk, got);
        }
        blob.finish([](Firebird::IBlob* b, auto* s) { b->close(s); });
        if (out.isNull())
            out = QByteArray("", 0); // an empty blob is a value, not NULL
        return out;
    });
}

ISC_QUAD writeBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& bytes)
{
    return fb::guarded([&] {
        fb::Status st;
        ISC_QUAD id{};
        fb::Owned<Firebird::IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
        constexpr qsizetype kSegment = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
            const qsizetype n = std::min(kSegment, bytes.size() - pos);
            blob->putSegment(&st, unsigned(n), bytes.constData() + pos);
        }
        blob.finish([](Firebird::IBlob* b, auto* s) { b->close(s); });
        return id;
    });
}

QVariant blobValue(const Column& c, QByteArray bytes)
{
    if (c.info.type == FieldType::TextBlob)
        return decodeText(c.charSet, bytes.constData(), bytes.size());
    return bytes;
}

// ---------------------------------------------------------------- input

InputMessage::~InputMessage()
{
    clear();
}

void InputMessage::clear()
{
    m_meta.reset();
    m_source.reset();
    m_prepared.clear();
    m_current.clear();
    m_offsets.clear();
    m_nullOffsets.clear();
    m_buffer.clear();
}

void InputMessage::assign(Firebird::IMessageMetadata* prepared)
{
    clear();
    if (!prepared)
        return;
    prepared->addRef();
    m_source.reset(prepared);
    fb::Status st;
    const unsigned n = prepared->getCount(&st);
    m_prepared.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Slot& s = m_prepared[i];
        s.type = prepared->getType(&st, i) & ~1u;
        s.subType = prepared->getSubType(&st, i);
        s.scale = prepared->getScale(&st, i);
        s.length = prepared->getLength(&st, i);
        s.charSet = prepared->getCharSet(&st, i);
    }
}

namespace {
bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

void InputMessage::bind(const std::vector<QVariant>& values, Firebird::IAttachment* att,
                        Firebird::ITransaction* tra)
{
    const size_t n = m_prepared.size();
    if (n == 0)
        return;
    static const QVariant none; // a missing value: one object, so that no value is copied
    // Choose the type each value travels in; keep raw bytes ready for the text ones. A
    // QString bound for a single-byte character set is encoded straight into the message: its
    // length in bytes is its length in characters.
    m_want.assign(m_prepared.begin(), m_prepared.end());
    m_null.assign(n, 0);
    m_bytes.resize(n);
    m_texts.assign(n, nullptr);
    m_blobs.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = i < values.size() ? values[i] : none;
        const Slot& p = m_prepared[i];
        Slot& w = m_want[i];
        if (isNullValue(v)) {
            m_null[i] = 1;
            continue;
        }
        if (p.type == SQL_BLOB) {
            if (v.userType() == qMetaTypeId<BlobRef>()) {
                m_blobs[i] = v.value<BlobRef>().id;
            } else {
                const QByteArray b = v.typeId() == QMetaType::QByteArray
                                         ? v.toByteArray()
                                         : encodeText(p.charSet, v.toString());
                m_blobs[i] = writeBlob(att, tra, b);
            }
            continue;
        }
        w.subType = 0;
        w.scale = 0;
        w.charSet = 0;
        if (v.typeId() == QMetaType::Bool && p.type == SQL_BOOLEAN) {
            w = p;
        } else if (EsEntero(v) || v.typeId() == QMetaType::Bool) {
            w.type = SQL_INT64;
            w.length = 8;
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            w.type = SQL_DOUBLE;
            w.length = 8;
        } else if (v.typeId() == QMetaType::QDate) {
            w.type = SQL_TYPE_DATE;
            w.length = sizeof(ISC_DATE);
        } else if (v.typeId() == QMetaType::QTime) {
            w.type = SQL_TYPE_TIME;
            w.length = sizeof(ISC_TIME);
        } else if (v.typeId() == QMetaType::QDateTime) {
            w.type = SQL_TIMESTAMP;
            w.length = sizeof(ISC_TIMESTAMP);
        } else {
            const unsigned cs = isText(p.type) ? p.charSet : 0;
            qsizetype size = 0;
            if (v.typeId() == QMetaType::QString && !isUtf8CharSet(cs)) {
                m_texts[i] = static_cast<const QString*>(v.constData());
                size = m_texts[i]->size();
            } else {
                m_bytes[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                 : encodeText(cs, v.toString());
                size = m_bytes[i].size();
            }
            w.type = SQL_VARYING;
            w.charSet = cs;
            w.length = std::max<unsigned>({unsigned(size), isText(p.type) ? p.length : 0u, 1u});
        }
    }

    fb::guarded([&] {
        fb::Status st;
        if (!m_meta || m_want != m_current) {
            const fb::Owned<Firebird::IMetadataBuilder> b(m_source->getBuilder(&st));
            for (unsigned i = 0; i < n; ++i) {
                const Slot& w = m_want[i];
                b->setType(&st, i, w.type);
                b->setSubType(&st, i, w.subType);
                b->setLength(&st, i, w.length);
                b->setScale(&st, i, w.scale);
                b->setCharSet(&st, i, w.charSet);
            }
            m_meta.reset(b->getMetadata(&st));
            m_current = m_want;
            m_offsets.resize(n);
            m_nullOffsets.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                m_offsets[i] = m_meta->getOffset(&st, i);
                m_nullOffsets[i] = m_meta->getNullOffset(&st, i);
            }
            m_buffer.assign(m_meta->getMessageLength(&st), 0);
        }
    });

    unsigned char* buf = m_buffer.data();
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = i < values.size() ? values[i] : none;
        unsigned char* p = buf + m_offsets[i];
        const bool null = m_null[i] != 0;
        write<short>(buf + m_nullOffsets[i], null ? -1 : 0);
        if (null)
            continue;
        switch (m_current[i].type) {
        case SQL_BLOB:
            write(p, m_blobs[i]);
            break;
        case SQL_BOOLEAN:
            write<FB_BOOLEAN>(p, v.toBool() ? FB_TRUE : FB_FALSE);
            break;
        case SQL_INT64:
            write<ISC_INT64>(p, v.typeId() == QMetaType::Int
                                    ? *static_cast<const int*>(v.constData())
                                    : v.toLongLong());
            break;
        case SQL_DOUBLE:
            write<double>(p, v.toDouble());
            break;
        case SQL_TYPE_DATE:
            write(p, fromDate(v.toDate()));
            break;
        case SQL_TYPE_TIME:
            write(p, fromTime(v.toTime()));
            break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts{fromDate(dt.date()), fromTime(dt.time())};
            write(p, ts);
            break;
        }
        case SQL_VARYING:
            if (const QString* t = m_texts[i]) {
                write<unsigned short>(p, (unsigned short)t->size());
                cp1252::encodeInto(*t, reinterpret_cast<char*>(p + 2));
            } else {
                write<unsigned short>(p, (unsigned short)m_bytes[i].size());
                std::memcpy(p + 2, m_bytes[i].constData(), size_t(m_bytes[i].size()));
                m_bytes[i] = QByteArray(); // nothing of a row outlives its bind
            }
            break;
        default:
            break;
        }
    }
    m_texts.assign(n, nullptr);
}

} // namespace data::detail
