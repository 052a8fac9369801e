#include "DSI/DSIMetadataFilter.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIMetadataFilter::DSIMetadataFilter(DSIOutputMetadataColumnTag in_tag) : m_tag(in_tag) {}

DSIMetadataFilter::~DSIMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> DSIMetadataFilter::Clone() const
{
    ErrorSites::ThrowInvalidOperation("DSIMetadataFilter::Clone", __FILE__, __LINE__);
}

bool DSIMetadataFilter::Filter(const orvex_wstring& in_value)
{
    SqlData* data = GetSqlData();
    ORVEX_ASSERT_THROW(data);
    bool truncated = false;
    if (TDW_BUFFER_ATTACHED == data->GetMetadata()->GetBufferOwnership())
    {
        truncated = DSITypeUtilities::OutputAttachedStringData(in_value.GetConstBufferAsSpan(), ENC_UTF16_LE, *data, 0,
            DSITypeUtilities::RETRIEVE_ALL_DATA, m_convertedBuffer);
    }
    else
    {
        truncated = DSITypeUtilities::OutputWVarCharStringData(in_value, data, 0, DSITypeUtilities::RETRIEVE_ALL_DATA);
    }
    if (truncated)
    {
        ORVEX_THROW_ASSERTION("%s", "!truncated");
    }
    return Filter();
}

} // namespace DSI
} // namespace Orvex
