#include "FixtureMetadataSource.h"

#include <sql.h>
#include <sqlext.h>

#include "DSI/DSITypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

namespace {

template <typename T>
void WriteNumber(SqlData& io_data, const std::string& in_text)
{
    const T value = static_cast<T>(std::stoll(in_text));
    std::memcpy(io_data.GetBuffer(), &value, sizeof(value));
    io_data.SetNull(false);
}

} // namespace

FixtureMetadataSource::FixtureMetadataSource(const DSIMetadataRestrictions& in_restrictions, const FixtureEntry& in_entry) :
    DSIMetadataSource(in_restrictions),
    m_entry(in_entry)
{
}

void FixtureMetadataSource::CloseCursor()
{
    m_position = 0;
}

bool FixtureMetadataSource::GetMetadata(
    DSIOutputMetadataColumnTag in_columnTag,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    ++m_cellsRead;
    if ((0 == m_position) || (m_position > m_entry.m_rows.size()))
    {
        throw std::logic_error("fixture source asked for a cell off its rows");
    }
    const auto column = std::find(m_entry.m_catalogTags.begin(), m_entry.m_catalogTags.end(), in_columnTag);
    const std::vector<std::optional<std::string>>& row = m_entry.m_rows[m_position - 1];
    if ((m_entry.m_catalogTags.end() == column) || !row[static_cast<std::size_t>(column - m_entry.m_catalogTags.begin())])
    {
        io_data->SetNull(true);
        return false;
    }
    const std::string& text = *row[static_cast<std::size_t>(column - m_entry.m_catalogTags.begin())];
    const SqlTypeMetadata& type = *io_data->GetMetadata();
    switch (type.GetSqlType())
    {
        case SQL_SMALLINT:
            WriteNumber<std::int16_t>(*io_data, text);
            return false;
        case SQL_INTEGER:
            WriteNumber<std::int32_t>(*io_data, text);
            return false;
        case SQL_BIT:
            WriteNumber<std::uint8_t>(*io_data, text);
            return false;
        default:
            break;
    }
    if (!type.IsAnyCharacterType())
    {
        throw std::logic_error("fixture source cannot write a cell of SQL type " + std::to_string(type.GetSqlType()));
    }
    orvex_wstring value;
    value.SetFromUTF8(text);
    return DSITypeUtilities::OutputWVarCharStringData(value, io_data, in_offset, in_maxSize);
}

std::uint32_t FixtureMetadataSource::GetRowCount()
{
    return static_cast<std::uint32_t>(m_entry.m_rows.size());
}

void FixtureMetadataSource::PassdownFilters(const std::vector<DSIMetadataFilter*>& in_filters)
{
    m_passedFilters = in_filters;
    m_filtersPassed = true;
}

bool FixtureMetadataSource::Move(DSIDirection, std::int32_t)
{
    ++m_moves;
    if (m_position <= m_entry.m_rows.size())
    {
        ++m_position;
    }
    return m_position <= m_entry.m_rows.size();
}

} // namespace TestDataStore
} // namespace OrvexTest
