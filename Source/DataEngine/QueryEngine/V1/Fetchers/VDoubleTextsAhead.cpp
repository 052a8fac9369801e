/*
 * Gathers a column's doubles from a run of rows, converts them in one call and files each text
 * under its row's offset from m_first, where SetOutHeld looks it up. Clear starts the count of
 * onward reads afresh.
 */
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VDoubleTextsAhead.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

bool VDoubleTextsAhead::Write(std::int64_t in_row, const VRestResponseCache::RowRun& in_rows, std::uint32_t in_count,
    std::uint16_t in_column)
{
    const std::uint32_t count = std::min(in_count, BLOCK);
    // The values gathered for one run, where each text goes, and the service texts of the first.
    double values[BLOCK];
    std::uint32_t rows[BLOCK];
    std::string_view serviceTexts[SAMPLE];
    std::uint32_t gathered = 0;
    in_rows.VisitColumn(0, count, in_column,
        [&](const std::optional<std::string_view>& in_text, const std::uint64_t* in_words, std::uint32_t in_index) {
            // Rows without a value keep -1, which SetOutHeld takes as no text held.
            m_lengths[in_index] = -1;
            if (in_text && (nullptr != in_words))
            {
                std::memcpy(&values[gathered], in_words, sizeof(double));
                if (gathered < SAMPLE)
                {
                    serviceTexts[gathered] = *in_text;
                }
                rows[gathered] = in_index;
                ++gathered;
            }
        });
    m_first = in_row;
    // Set before the look below, so that a return of false leaves no texts held.
    m_count = 0;
    // The texts looked at again after TOLD_ROWS rows either way.
    if (in_row >= m_lookedUntil)
    {
        // A look at row 4 sets 4100: writes from rows before that skip the look.
        m_lookedUntil = in_row + TOLD_ROWS;
        if (VDoubleToCConverter::TellsMostTexts(values, serviceTexts, std::min(gathered, SAMPLE)))
        {
            m_oneByOneUntil = m_lookedUntil;
            return false;
        }
    }
    if (!m_texts)
    {
        m_texts.reset(new char[BLOCK * VDoubleToCConverter::TEXT_ROOM]);
    }
    char* texts[BLOCK];
    char* const room = m_texts.get();
    for (std::uint32_t i = 0; i < gathered; ++i)
    {
        // Placed by row, not by gathering order: with values in rows 0 and 2 only, the second text
        // goes to room 2.
        texts[i] = room + rows[i] * VDoubleToCConverter::TEXT_ROOM;
    }
    std::int32_t lengths[BLOCK];
    VDoubleToCConverter::WriteTexts(values, gathered, texts, lengths);
    for (std::uint32_t i = 0; i < gathered; ++i)
    {
        m_lengths[rows[i]] = lengths[i];
        m_values[rows[i]] = values[i];
    }
    m_count = count;
    // A write of 128 rows from row 4 sets 131, so a read noted for row 132 still counts as onward.
    m_lastRow = in_row + count - 1;
    return true;
}

void VDoubleTextsAhead::Clear()
{
    m_first = 0;
    m_count = 0;
    m_lastRow = -1;
    m_onward = 0;
    m_oneByOneUntil = 0;
    m_lookedUntil = 0;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
