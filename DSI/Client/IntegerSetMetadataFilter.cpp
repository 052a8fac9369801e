#include <sqlext.h>

#include "DSI/IntegerSetMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/IConnection.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <algorithm>
#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

IntegerSetMetadataFilter::IntegerSetMetadataFilter(
    IConnection* in_connection,
    DSIOutputMetadataColumnTag in_tag,
    std::vector<std::int32_t> in_values) :
    DSIMetadataFilter(in_tag),
    m_connection(in_connection),
    m_values(std::move(in_values))
{
    ORVEX_ASSERT_THROW(in_connection);
    std::vector<orvex_wstring> texts;
    texts.reserve(m_values.size());
    for (std::int32_t value : m_values)
    {
        texts.push_back(NumberConverter::ConvertInt32ToWString(value));
    }
    m_text = texts.empty() ? orvex_wstring(L"") : orvex_wstring::Join(texts.begin(), texts.end(), orvex_wstring(","));
    m_metadata = in_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER, false, TDW_BUFFER_OWNED);
    m_data = in_connection->GetSqlDataFactory()->CreateNewSqlData(*m_metadata);
}

IntegerSetMetadataFilter::~IntegerSetMetadataFilter()
{
    m_data.Reset();
}

AutoPtr<DSIMetadataFilter> IntegerSetMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IntegerSetMetadataFilter(m_connection, GetTag(), m_values));
}

bool IntegerSetMetadataFilter::Filter()
{
    if (m_values.empty())
    {
        return true;
    }
    if (m_data->IsNull())
    {
        return false;
    }
    std::int32_t value = 0;
    std::memcpy(&value, m_data->GetBuffer(), sizeof(value));
    return m_values.end() != std::find(m_values.begin(), m_values.end(), value);
}

SqlData* IntegerSetMetadataFilter::GetSqlData()
{
    return m_data.Get();
}

void IntegerSetMetadataFilter::LogFilter(ILogger* in_log)
{
    ORVEX_ASSERT_THROW(in_log);
    TRACE_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::DSI", "IntegerListMetadataFilter", "LogFilter", "Filter value is %s",
        m_text.GetAsUTF8().c_str());
}

void IntegerSetMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void IntegerSetMetadataFilter::GetStringFilterValue(orvex_wstring& out_value) const
{
    out_value = m_text;
}

} // namespace DSI
} // namespace Orvex
