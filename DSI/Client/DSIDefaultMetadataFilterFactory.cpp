#include "DSI/DSIDefaultMetadataFilterFactory.h"

#include "DSI/IDMetadataFilter.h"
#include "DSI/IntegerSetMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIDefaultMetadataFilterFactory::DSIDefaultMetadataFilterFactory(IConnection* in_connection) : m_connection(in_connection)
{
    if (nullptr == m_connection)
    {
        ORVEX_THROW_ASSERTION("%s", "m_connection");
    }
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateOrdinaryFilter(
    const orvex_wstring& in_value,
    const orvex_wstring&,
    const orvex_wstring&,
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide)
{
    return AutoPtr<DSIMetadataFilter>(new OAMetadataFilter(m_connection, in_value, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreatePatternValueFilter(
    const orvex_wstring& in_value,
    const orvex_wstring& in_escape,
    const orvex_wstring&,
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide)
{
    return AutoPtr<DSIMetadataFilter>(new PVMetadataFilter(m_connection, in_value, in_escape, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateIdentifierFilter(
    const orvex_wstring& in_value,
    const orvex_wstring&,
    const orvex_wstring& in_quote,
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide)
{
    return AutoPtr<DSIMetadataFilter>(new IDMetadataFilter(m_connection, in_value, in_quote, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateValueListFilter(
    const orvex_wstring& in_value,
    const orvex_wstring&,
    const orvex_wstring& in_quote,
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide)
{
    return AutoPtr<DSIMetadataFilter>(new VLMetadataFilter(m_connection, in_value, in_quote, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateSmallIntFilter(
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    std::int16_t in_value)
{
    return AutoPtr<DSIMetadataFilter>(new SmallIntMetadataFilter(m_connection, in_tag, in_value));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateIntegerSetFilter(
    DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag,
    const std::vector<std::int32_t>& in_values)
{
    return AutoPtr<DSIMetadataFilter>(new IntegerSetMetadataFilter(m_connection, in_tag, in_values));
}

} // namespace DSI
} // namespace Orvex
