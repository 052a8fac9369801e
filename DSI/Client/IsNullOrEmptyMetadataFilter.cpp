#include "DSI/IsNullOrEmptyMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

IsNullOrEmptyMetadataFilter::IsNullOrEmptyMetadataFilter(
    IConnection* in_connection,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide)
{
}

AutoPtr<DSIMetadataFilter> IsNullOrEmptyMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IsNullOrEmptyMetadataFilter(m_connection, GetTag(), IsWide()));
}

bool IsNullOrEmptyMetadataFilter::Filter()
{
    return m_data->IsNull() || (0 == m_data->GetLength());
}

void IsNullOrEmptyMetadataFilter::LogFilter(ILogger* in_log)
{
    ORVEX_ASSERT_THROW(in_log);
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::DSI", "IsNullOrEmptyMetadataFilter", "LogFilter");
}

void IsNullOrEmptyMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

} // namespace DSI
} // namespace Orvex
