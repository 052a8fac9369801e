/*
 * Ties a converted value to the row and column it was made for. SetCell comes before each part's
 * read: for the same cell it keeps the held value, for another it drops it before the cursor moves
 * on.
 */
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VCellInParts.h"

#include <utility>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

void VCellInParts::SetCell(std::uint64_t in_row, std::uint16_t in_column)
{
    if ((in_row != m_row) || (in_column != m_column))
    {
        Drop();
        m_row = in_row;
        m_column = in_column;
    }
    m_cursor.SetCell(in_row, in_column);
}

void VCellInParts::Reset()
{
    Drop();
    m_cursor.Reset();
}

const std::string& VCellInParts::HoldText(std::string in_text)
{
    // The cursor may still point into the text about to be replaced, so it lets go first.
    m_cursor.Reset();
    m_text = std::move(in_text);
    m_hasText = true;
    return m_text;
}

const Support::AutoArrayPtr<unsigned char>& VCellInParts::HoldBytes(Support::AutoArrayPtr<unsigned char> in_bytes)
{
    m_bytes = std::move(in_bytes);
    m_hasBytes = true;
    return m_bytes;
}

void VCellInParts::Drop()
{
    if (m_hasText)
    {
        // The cursor's converter may stand in the text.
        m_cursor.Reset();
        // Swapping with an empty string gives up the buffer, which clear() may keep.
        std::string().swap(m_text);
        m_hasText = false;
    }
    if (m_hasBytes)
    {
        m_bytes = Support::AutoArrayPtr<unsigned char>();
        m_hasBytes = false;
    }
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
