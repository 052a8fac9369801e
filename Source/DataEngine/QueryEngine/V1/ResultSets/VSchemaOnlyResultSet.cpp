/*
 * Serves a single row whose every column yields the same schema text. MoveToNextRow steps an
 * iterator over the one stored string, and RetrieveData converts that string in parts, with the
 * text cursor remembering the cell.
 */
#include "VSchemaOnlyResultSet.h"

#include "DSI/DSITypeUtilities.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

VSchemaOnlyResultSet::VSchemaOnlyResultSet(IColumns& in_columns, std::string in_schema) :
    m_started(false), m_columns(in_columns)
{
    m_rows.push_back(std::move(in_schema));
    // Starting at the end makes RetrieveData return false until the first move. The iterator is
    // taken after push_back, which would invalidate an earlier one.
    m_currentRow = m_rows.end();
}

VSchemaOnlyResultSet::~VSchemaOnlyResultSet() = default;

bool VSchemaOnlyResultSet::MoveToNextRow()
{
    // The first move goes to the row, the second to the end, and later ones stay there.
    if (!m_started)
    {
        m_started = true;
        m_currentRow = m_rows.begin();
    }
    else if (m_currentRow != m_rows.end())
    {
        ++m_currentRow;
    }
    return m_currentRow != m_rows.end();
}

bool VSchemaOnlyResultSet::RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    if (m_currentRow == m_rows.end())
    {
        return false;
    }
    m_textCursor.SetCell(static_cast<std::uint64_t>(m_currentRow - m_rows.cbegin()), in_column);
    return DSITypeUtilities::OutputConvertedStringData(m_currentRow->data(),
                                                       static_cast<std::uint32_t>(m_currentRow->size()), ENC_UTF8,
                                                       io_data, in_offset, in_maxSize, m_textCursor);
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
