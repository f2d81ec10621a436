#pragma once

// Internal to the engine wrapper: fetched rows kept compactly. A packed row is one null byte per
// column, the fixed-size values, a (offset, length) pair per VARCHAR, then the VARCHAR
// bytes: about a third of the engine's message, which reserves every VARCHAR's full width.
#include "engine/message.h"

#include <vector>

namespace data::detail {

class PackedLayout {
public:
    void build(const OutputLayout& out);
    // A packed row never needs more than this.
    size_t maxSize() const { return m_max; }
    // Returns the bytes written.
    size_t pack(const char* msg, char* row) const;
    bool isNull(int i, const char* row) const { return row[i] != 0; }
    // Same values as OutputLayout::value on the message it was packed from.
    QVariant value(int i, const char* row) const;
    // The same as value(i, row).toInt(), .toDate(), .toString() for the usual column kinds
    // (integers without scale, DATE, VARCHAR) and for NULL; false for any other.
    bool intValue(int i, const char* row, int& v) const;
    bool dateValue(int i, const char* row, QDate& v) const;
    bool textValue(int i, const char* row, QString& v) const;

private:
    struct Slot {
        unsigned offset = 0; // in the packed row
        unsigned size = 0;   // bytes of a fixed value
        unsigned from = 0;   // value's offset in the message
        unsigned nullFrom = 0;
        bool varying = false;
    };
    const OutputLayout* m_out = nullptr;
    std::vector<Slot> m_slots;
    std::vector<int> m_varying; // columns that are VARCHAR
    unsigned m_header = 0;
    size_t m_max = 0;
};

} // namespace data::detail
