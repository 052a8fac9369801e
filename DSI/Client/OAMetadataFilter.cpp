/*
 * Compares a metadata cell byte for byte with one restriction value. The value is encoded once, at
 * construction, so that Filter needs no conversion per row. Accept and GetStringFilterValue hand
 * the same restriction to a generator.
 */
#include "DSI/OAMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

OAMetadataFilter::OAMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_value(in_value)
{
    // A null value has no encoded form; Filter returns before it would use one.
    if (!m_value.IsNull())
    {
        m_encodedValue = ConvertToEncoding(m_value, m_encoding, GetConverter());
    }
}

// Takes over bytes that are already encoded; they must be in the encoding of the cells, since
// Filter compares them raw.
OAMetadataFilter::OAMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    AutoArrayPtr<unsigned char> in_encodedValue,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_value(in_value),
    m_encodedValue(std::move(in_encodedValue))
{
}

AutoPtr<DSIMetadataFilter> OAMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new OAMetadataFilter(m_connection, m_value, GetTag(), IsWide()));
}

bool OAMetadataFilter::Filter()
{
    if (m_value.IsNull())
    {
        return true;
    }
    // This tests the pointer to the data holder, while the later test asks whether the SQL value
    // in it is NULL.
    if (m_data.IsNull())
    {
        return false;
    }
    std::uint32_t length = 0;
    const unsigned char* bytes = GetCellBytes(length);
    if (m_data->IsNull())
    {
        // A NULL value equals no argument.
        return false;
    }
    // Lengths are compared first, which bounds memcmp, and two empty values match without touching
    // either pointer.
    return (length == m_encodedValue.GetLength()) &&
        ((0 == length) || (0 == std::memcmp(bytes, m_encodedValue.Get(), length)));
}

void OAMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterValue(in_log, "OAMetadataFilter", m_value);
}

void OAMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void OAMetadataFilter::GetStringFilterValue(orvex_wstring& out_value) const
{
    out_value = m_value;
}

} // namespace DSI
} // namespace Orvex
