#include "DSI/IDMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

IDMetadataFilter::IDMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_value,
    const orvex_wstring& in_quote,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_identifier(ProcessFilter(in_value, in_quote))
{
}

IDMetadataFilter::IDMetadataFilter(
    IConnection* in_connection,
    const orvex_wstring& in_identifier,
    DSIOutputMetadataColumnTag in_tag,
    bool in_isWide) :
    StringMetadataFilter(in_connection, in_tag, in_isWide),
    m_identifier(in_identifier)
{
}

AutoPtr<DSIMetadataFilter> IDMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IDMetadataFilter(m_connection, m_identifier, GetTag(), IsWide()));
}

orvex_wstring IDMetadataFilter::ProcessFilter(const orvex_wstring& in_value, const orvex_wstring& in_quote)
{
    if (in_value.IsNull())
    {
        return in_value;
    }
    if (!in_quote.IsNull() && !in_quote.IsEmpty())
    {
        const int open = in_value.Find(in_quote, 0);
        if (open >= 0)
        {
            const int start = open + in_quote.GetLength();
            const int close = in_value.Find(in_quote, start);
            if (close >= start)
            {
                return in_value.Substr(start, close - start);
            }
        }
    }
    orvex_wstring trimmed(in_value);
    trimmed.RTrim();
    return trimmed;
}

bool IDMetadataFilter::Filter()
{
    if (m_identifier.IsNull())
    {
        return true;
    }
    if (m_data->IsNull())
    {
        return false;
    }
    return GetCellText().IsEqual(m_identifier, false);
}

void IDMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterValue(in_log, "IDMetadataFilter", m_identifier);
}

void IDMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void IDMetadataFilter::GetStringFilterValue(orvex_wstring& out_value) const
{
    out_value = m_identifier;
}

} // namespace DSI
} // namespace Orvex
