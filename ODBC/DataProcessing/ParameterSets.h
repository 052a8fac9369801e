// The non-ignored parameter sets of one execution as chunks, with the mapping between the
// application's set indices and the data store's set numbers.
#ifndef ORVEX_ODBC_PARAMETERSETS_H
#define ORVEX_ODBC_PARAMETERSETS_H

#include <cstdint>
#include <vector>

namespace Orvex {
namespace ODBC {

class AppDescriptor;

class ParameterSets
{
public:
    struct ParamSetChunk
    {
        std::uint32_t StartOffset;
        std::uint32_t Length;
        std::uint32_t DSIIStartOffset;
    };

    typedef std::vector<ParamSetChunk> ChunkList;

    // Walks the sets chunk by chunk; the current application row is position + StartOffset.
    class Iterator
    {
    public:
        Iterator(const ParameterSets& in_sets, bool in_positionAtFirst);

        // Moves to the next set; false at the end.
        bool GetNextParameterSet();
        // 1-based; 0 before the first set or at the end.
        std::uint32_t GetPosition() const { return m_position; }
        // 1-based application row of the current set.
        std::uint32_t GetApplicationRow() const;
        // Chunk start offset of the current set.
        std::uint32_t GetChunkStartOffset() const;
        std::uint32_t GetChunkLength() const;
        std::uint32_t GetParameterSetCount() const { return m_count; }
        bool IsAtEnd() const { return m_current == m_end; }

    private:
        std::uint32_t m_count;
        ChunkList::const_iterator m_end;
        ChunkList::const_iterator m_current;
        std::uint32_t m_position;
    };

    ParameterSets(const AppDescriptor& in_apd, bool in_hasParameters);
    ParameterSets(const ParameterSets& in_other);
    ParameterSets& operator=(const ParameterSets& in_other);

    static ChunkList CreateChunks(const AppDescriptor& in_apd, bool in_hasParameters);
    static std::uint32_t GetUnignoredParamSets(const ChunkList& in_chunks);
    static bool ComparePhysicalIndices(const ParamSetChunk& in_a, const ParamSetChunk& in_b);

    std::uint32_t GetTotalNumParameterSets() const { return m_totalCount; }
    std::uint32_t GetNumParameterSets() const { return m_unignoredCount; }
    const ChunkList& GetChunks() const { return m_chunks; }

    // Lenient: 0 and below pass unchanged, beyond the count -2.
    std::int64_t MapDSIIParameterSetToApplicationParameterSet(std::int64_t in_dsiiSet) const;
    std::uint32_t MapDSIIParameterSetToApplicationParameterSetStrict(std::uint32_t in_dsiiSet) const;
    std::int32_t MapApplicationParameterSetToDSIIParameterSet(std::uint32_t in_physicalIndex) const;
    // 0-based application set index of the 0-based data-store index.
    std::uint32_t LookupApplicationIndex(std::uint32_t in_dsiiIndex) const;

private:
    ChunkList m_chunks;
    std::uint32_t m_totalCount;
    std::uint32_t m_unignoredCount;
    mutable std::size_t m_cachedChunk;
};

} // namespace ODBC
} // namespace Orvex

#endif
