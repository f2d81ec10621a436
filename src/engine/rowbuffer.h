#pragma once

// Internal to the engine wrapper: packed rows in large chunks, each row at a fixed address.
#include <cstddef>
#include <memory>
#include <vector>

namespace data::detail {

class RowBuffer {
public:
    void clear()
    {
        m_chunks.clear();
        m_rows.clear();
        m_used = m_capacity = 0;
    }
    size_t size() const { return m_rows.size(); }
    const char* at(size_t i) const { return m_rows[i]; }
    // Room for a row of at most n bytes; commit says how many it took.
    char* reserve(size_t n)
    {
        if (m_used + n > m_capacity) {
            m_capacity = std::max<size_t>(kChunk, n);
            m_chunks.push_back(std::unique_ptr<char[]>(new char[m_capacity])); // no zero fill
            m_used = 0;
        }
        return m_chunks.back().get() + m_used;
    }
    void commit(size_t n)
    {
        m_rows.push_back(m_chunks.back().get() + m_used);
        m_used += n;
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::vector<const char*> m_rows;
    size_t m_used = 0;
    size_t m_capacity = 0;
};

} // namespace data::detail
