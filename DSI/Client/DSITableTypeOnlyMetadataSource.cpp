#include "DSI/DSITableTypeOnlyMetadataSource.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/BadColumnException.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSITableTypeOnlyMetadataSource::DSITableTypeOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions) :
    DSITableTypeOnlyMetadataSource(
        in_restrictions, {orvex_wstring("TABLE"), orvex_wstring("SYSTEM TABLE"), orvex_wstring("VIEW")})
{
}

DSITableTypeOnlyMetadataSource::DSITableTypeOnlyMetadataSource(
    const DSIMetadataRestrictions& in_restrictions,
    const std::vector<orvex_wstring>& in_tableTypes) :
    DSIMetadataSource(in_restrictions),
    m_hasStarted(false),
    m_tableTypes(in_tableTypes),
    m_current(0)
{
}

void DSITableTypeOnlyMetadataSource::CloseCursor()
{
    m_hasStarted = false;
}

bool DSITableTypeOnlyMetadataSource::GetMetadata(
    DSIOutputMetadataColumnTag in_columnTag,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    if (DSI_TABLE_TYPE_COLUMN_TAG != in_columnTag)
    {
        ORVEX_THROW(BadColumnException(orvex_wstring(DSIMessageKey::InvalidColumnNum),
            {NumberConverter::ConvertUInt16ToWString(in_columnTag)}));
    }
    return DSITypeUtilities::OutputWVarCharStringData(m_tableTypes.at(m_current), io_data, in_offset, in_maxSize);
}

bool DSITableTypeOnlyMetadataSource::Move(DSIDirection in_direction, std::int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        ErrorSites::Raise(DSIMessageKey::ResultSetTraverseDirNotSupported,
            {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_direction))});
    }
    if (!m_hasStarted)
    {
        m_hasStarted = true;
        m_current = 0;
    }
    else if (m_current < m_tableTypes.size())
    {
        ++m_current;
    }
    return m_current < m_tableTypes.size();
}

} // namespace DSI
} // namespace Orvex
