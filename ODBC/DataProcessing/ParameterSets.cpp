/*
 * Splits the parameter sets of an execution into runs the application did not mark as ignored, and
 * translates between its set indices and the gapless numbering the data store sees. CreateChunks
 * builds the runs once, in rising order of both offsets, and the mapping functions binary search
 * them. The iterator walks the same list, so the ParameterSets it was made from must outlive it
 * and must not be reassigned meanwhile.
 */
#include "DataProcessing/ParameterSets.h"

#include "Descriptor/AppDescriptor.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

#include <algorithm>

using namespace Orvex::ODBC;

ParameterSets::Iterator::Iterator(const ParameterSets& in_sets, bool in_positionAtFirst) :
    m_count(in_sets.GetNumParameterSets()),
    m_end(in_sets.m_chunks.end()),
    m_current(in_sets.m_chunks.begin()),
    m_position(0)
{
    // Without this step the iterator stands before the first set at position 0. Asking for the
    // first set when no set is left fails the assertion.
    if (in_positionAtFirst)
    {
        bool found = GetNextParameterSet();
        ORVEX_ASSERT_THROW(found);
    }
}

bool ParameterSets::Iterator::GetNextParameterSet()
{
    if (m_current == m_end)
    {
        m_position = 0;
        return false;
    }
    if (m_position < m_current->Length)
    {
        // The position counts from 1 inside the current chunk and starts again at 1 in the next,
        // so it is not a running number over the whole execution.
        ++m_position;
        return true;
    }
    for (++m_current; m_current != m_end; ++m_current)
    {
        if (m_current->Length > 0)
        {
            m_position = 1;
            return true;
        }
    }
    m_position = 0;
    return false;
}

// With chunk {StartOffset 3, Length 2}, position 2 gives row 5. Before the first step the position
// is 0 and the result is the bare StartOffset, so call this only after GetNextParameterSet
// returned true.
std::uint32_t ParameterSets::Iterator::GetApplicationRow() const
{
    return (m_current == m_end) ? 0 : m_position + m_current->StartOffset;
}

std::uint32_t ParameterSets::Iterator::GetChunkStartOffset() const
{
    return (m_current == m_end) ? 0 : m_current->StartOffset;
}

std::uint32_t ParameterSets::Iterator::GetChunkLength() const
{
    return (m_current == m_end) ? 0 : m_current->Length;
}

// A statement without parameters counts as one set, whatever the array size. The unignored count
// is computed from m_chunks, which works because m_chunks is declared, and so initialised, first.
ParameterSets::ParameterSets(const AppDescriptor& in_apd, bool in_hasParameters) :
    m_chunks(CreateChunks(in_apd, in_hasParameters)),
    m_totalCount(in_hasParameters ? static_cast<std::uint32_t>(in_apd.GetArraySize()) : 1),
    m_unignoredCount(GetUnignoredParamSets(m_chunks)),
    m_cachedChunk(0)
{
}

ParameterSets::ParameterSets(const ParameterSets& in_other) :
    m_chunks(in_other.m_chunks),
    m_totalCount(in_other.m_totalCount),
    m_unignoredCount(in_other.m_unignoredCount),
    m_cachedChunk(0)
{
}

ParameterSets& ParameterSets::operator=(const ParameterSets& in_other)
{
    m_chunks = in_other.m_chunks;
    m_totalCount = in_other.m_totalCount;
    m_unignoredCount = in_other.m_unignoredCount;
    // The cached index may lie past the end of the newly assigned list, so it goes back to the
    // first chunk.
    m_cachedChunk = 0;
    return *this;
}

// Example: of five sets, indices 1 and 2 are ignored. The chunks {StartOffset, Length,
// DSIIStartOffset} become {0, 1, 0} and {3, 2, 1}.
ParameterSets::ChunkList ParameterSets::CreateChunks(const AppDescriptor& in_apd, bool in_hasParameters)
{
    ChunkList chunks;
    if (!in_hasParameters)
    {
        chunks.push_back(ParamSetChunk{0, 1, 0});
        return chunks;
    }
    std::uint32_t size = static_cast<std::uint32_t>(in_apd.GetArraySize());
    if (0 == size)
    {
        return chunks;
    }
    const SQLUSMALLINT* operations = in_apd.GetArrayStatusPtr();
    // With no operation array nothing is ignored, so one chunk covers the whole array.
    if (nullptr == operations)
    {
        chunks.push_back(ParamSetChunk{0, size, 0});
        return chunks;
    }
    std::uint32_t total = 0;
    bool inRun = false;
    ParamSetChunk chunk{0, 0, 0};
    // The extra pass at i == size closes a run that reaches the last set. The bounds test comes
    // first in the condition below, so operations[size] is not read.
    for (std::uint32_t i = 0; i <= size; ++i)
    {
        bool proceed = (i < size) && (SQL_PARAM_IGNORE != operations[i]);
        if (proceed && !inRun)
        {
            chunk = ParamSetChunk{i, 0, total};
            inRun = true;
        }
        else if (!proceed && inRun)
        {
            ORVEX_ASSERT_THROW(i > chunk.StartOffset);
            chunk.Length = i - chunk.StartOffset;
            total += chunk.Length;
            chunks.push_back(chunk);
            inRun = false;
        }
    }
    return chunks;
}

// Data store numbers have no gaps, so the end of the last chunk is the count: 1 + 2 = 3 in the
// example at CreateChunks.
std::uint32_t ParameterSets::GetUnignoredParamSets(const ChunkList& in_chunks)
{
    return in_chunks.empty() ? 0 : in_chunks.back().Length + in_chunks.back().DSIIStartOffset;
}

bool ParameterSets::ComparePhysicalIndices(const ParamSetChunk& in_a, const ParamSetChunk& in_b)
{
    return in_a.StartOffset < in_b.StartOffset;
}

// The caller must keep the index below the unignored count, as a larger one would be extrapolated
// from the last chunk. The last chunk found is remembered, so neighbouring lookups skip the
// search; this writes m_cachedChunk even though the method is const.
std::uint32_t ParameterSets::LookupApplicationIndex(std::uint32_t in_dsiiIndex) const
{
    ORVEX_ASSERT_THROW(!m_chunks.empty());
    const ParamSetChunk* cached = &m_chunks[m_cachedChunk];
    if ((cached->DSIIStartOffset > in_dsiiIndex) || (in_dsiiIndex >= cached->DSIIStartOffset + cached->Length))
    {
        auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), in_dsiiIndex,
            [](std::uint32_t in_index, const ParamSetChunk& in_chunk) { return in_index < in_chunk.DSIIStartOffset; });
        ORVEX_ASSERT_THROW(it != m_chunks.begin());
        // upper_bound gives the first chunk starting after the index, so the one before it holds
        // the index. With chunks {0, 1, 0} and {3, 2, 1}, index 2 lands in the second and yields 2
        // - 1 + 3 = 4.
        --it;
        m_cachedChunk = static_cast<std::size_t>(it - m_chunks.begin());
        cached = &*it;
    }
    return in_dsiiIndex - cached->DSIIStartOffset + cached->StartOffset;
}

std::int64_t ParameterSets::MapDSIIParameterSetToApplicationParameterSet(std::int64_t in_dsiiSet) const
{
    if (in_dsiiSet <= 0)
    {
        return in_dsiiSet;
    }
    if (in_dsiiSet > static_cast<std::int64_t>(m_unignoredCount))
    {
        ORVEX_TRACE(1, "Invalid DSII paramset %zd, only %zu non-ignored paramsets in total.",
            static_cast<std::ptrdiff_t>(in_dsiiSet), static_cast<std::size_t>(m_unignoredCount));
        return SQL_ROW_NUMBER_UNKNOWN;
    }
    return static_cast<std::int64_t>(LookupApplicationIndex(static_cast<std::uint32_t>(in_dsiiSet - 1))) + 1;
}

std::uint32_t ParameterSets::MapDSIIParameterSetToApplicationParameterSetStrict(std::uint32_t in_dsiiSet) const
{
    if ((0 == in_dsiiSet) || (in_dsiiSet > m_unignoredCount))
    {
        ORVEX_THROW_ASSERTION("Invalid row %zu passed in (must be in [1, %zu])",
            static_cast<std::size_t>(in_dsiiSet), static_cast<std::size_t>(m_unignoredCount));
    }
    return LookupApplicationIndex(in_dsiiSet - 1) + 1;
}

// Takes a 0-based index but returns a 1-based number: index 4 in chunk {3, 2, 1} gives 4 - 3 + 1 +
// 1 = 3. An ignored index falls in a gap between chunks and throws.
std::int32_t ParameterSets::MapApplicationParameterSetToDSIIParameterSet(std::uint32_t in_physicalIndex) const
{
    ORVEX_ASSERT_THROW(in_physicalIndex < GetTotalNumParameterSets());
    ParamSetChunk probe{in_physicalIndex, 0, 0};
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), probe, ComparePhysicalIndices);
    if (it != m_chunks.begin())
    {
        --it;
        if (in_physicalIndex < it->StartOffset + it->Length)
        {
            return static_cast<std::int32_t>(in_physicalIndex - it->StartOffset + it->DSIIStartOffset + 1);
        }
    }
    ORVEX_THROW_ASSERTION("Ignored parameter set index %zu passed in.", static_cast<std::size_t>(in_physicalIndex));
}
