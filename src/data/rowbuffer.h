#pragma once

// Internal to the data layer: fetched message buffers kept as they came, in chunks, so a
// row is fetched straight into its place and never moves.
#include <cstddef>
#include <memory>
#include <vector>

namespace data::detail {

class RowBuffer {
public:
    void reset(size_t stride)
    {
        clear();
        m_stride = stride ? stride : 8;
        m_perChunk = std::max<size_t>(1, (256 * 1024) / m_stride);
    }
    void clear()
    {
        m_chunks.clear();
        m_count = 0;
    }
    size_t size() const { return m_count; }
    // Room for one more row; drop it again with popBack when the fetch found none.
    char* append()
    {
        if (m_count == m_chunks.size() * m_perChunk)
            m_chunks.push_back(std::make_unique<char[]>(m_perChunk * m_stride));
        char* p = at(m_count);
        ++m_count;
        return p;
    }
    void popBack() { --m_count; }
    char* at(size_t i) const
    {
        return m_chunks[i / m_perChunk].get() + (i % m_perChunk) * m_stride;
    }

private:
    size_t m_stride = 8;
    size_t m_perChunk = 1;
    size_t m_count = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
};

} // namespace data::detail
