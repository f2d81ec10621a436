#include "engine/packedrow.h"

#include <QDate>
#include <cstring>

namespace data::detail {

namespace {
struct VarRef {
    quint32 offset;
    quint16 length;
};
constexpr unsigned kVarRefSize = 6;
} // namespace

void PackedLayout::build(const OutputLayout& out)
{
    m_out = &out;
    const int n = out.count();
    m_slots.assign(size_t(n), {});
    m_varying.clear();
    unsigned pos = unsigned(n); // the null bytes come first
    for (int i = 0; i < n; ++i) {
        const Column& c = out.column(i);
        Slot& s = m_slots[size_t(i)];
        s.offset = pos;
        s.from = c.offset;
        s.nullFrom = c.nullOffset;
        s.varying = c.type == SQL_VARYING;
        if (s.varying) {
            m_varying.push_back(i);
            pos += kVarRefSize;
        } else {
            s.size = c.length;
            pos += c.length;
        }
    }
    m_header = pos;
    m_max = pos;
    for (int i : m_varying)
        m_max += out.column(i).length;
}

size_t PackedLayout::pack(const char* msg, char* row) const
{
    quint32 tail = m_header;
    const size_t n = m_slots.size();
    for (size_t i = 0; i < n; ++i) {
        const Slot& s = m_slots[i];
        const bool null = *reinterpret_cast<const short*>(msg + s.nullFrom) != 0;
        row[i] = null ? 1 : 0;
        const char* from = msg + s.from;
        char* to = row + s.offset;
        if (!s.varying) {
            // Constant sizes let the compiler inline the common copies.
            switch (s.size) {
            case 2:
                std::memcpy(to, from, 2);
                break;
            case 4:
                std::memcpy(to, from, 4);
                break;
            case 8:
                std::memcpy(to, from, 8);
                break;
            default:
                std::memcpy(to, from, s.size);
                break;
            }
            continue;
        }
        quint16 len = 0;
        if (!null)
            std::memcpy(&len, from, 2);
        std::memcpy(to, &tail, 4);
        std::memcpy(to + 4, &len, 2);
        std::memcpy(row + tail, from + 2, len);
        tail += len;
    }
    return tail;
}

bool PackedLayout::intValue(int i, const char* row, int& v) const
{
    if (row[i]) {
        v = 0;
        return true;
    }
    const Column& c = m_out->column(i);
    const char* p = row + m_slots[size_t(i)].offset;
    if (c.scale != 0)
        return false;
    if (c.type == SQL_SHORT) {
        short s;
        std::memcpy(&s, p, 2);
        v = s;
        return true;
    }
    if (c.type == SQL_LONG) {
        ISC_LONG l;
        std::memcpy(&l, p, 4);
        v = int(l);
        return true;
    }
    return false;
}

bool PackedLayout::dateValue(int i, const char* row, QDate& v) const
{
    if (row[i]) {
        v = QDate();
        return true;
    }
    if (m_out->column(i).type != SQL_TYPE_DATE)
        return false;
    constexpr qint64 iscDateJulian = 2400001; // day 0 of ISC_DATE, 17 Nov 1858
    ISC_DATE d;
    std::memcpy(&d, row + m_slots[size_t(i)].offset, 4);
    v = QDate::fromJulianDay(qint64(d) + iscDateJulian);
    return true;
}

bool PackedLayout::textValue(int i, const char* row, QString& v) const
{
    if (row[i]) {
        v = QString();
        return true;
    }
    const Slot& s = m_slots[size_t(i)];
    if (!s.varying)
        return false;
    quint32 off;
    quint16 len;
    std::memcpy(&off, row + s.offset, 4);
    std::memcpy(&len, row + s.offset + 4, 2);
    v = decodeText(m_out->column(i).charSet, row + off, len);
    return true;
}

QVariant PackedLayout::value(int i, const char* row) const
{
    if (row[i])
        return {};
    const Slot& s = m_slots[size_t(i)];
    const Column& c = m_out->column(i);
    if (s.varying) {
        quint32 off;
        quint16 len;
        std::memcpy(&off, row + s.offset, 4);
        std::memcpy(&len, row + s.offset + 4, 2);
        return decodeText(c.charSet, row + off, len);
    }
    return OutputLayout::decodeFixed(c, row + s.offset);
}

} // namespace data::detail
