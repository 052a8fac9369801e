#include <sqlext.h>

#include "DSI/SmallIntMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/IConnection.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {
AutoPtr<SqlTypeMetadata> SmallIntType(IConnection* in_connection)
{
    ORVEX_ASSERT_THROW(in_connection);
    return in_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_SMALLINT, false, TDW_BUFFER_OWNED);
}
} // namespace

SmallIntMetadataFilter::SmallIntMetadataFilter(
    IConnection* in_connection,
    DSIOutputMetadataColumnTag in_tag,
    std::int16_t in_value) :
    DSIMetadataFilter(in_tag),
    m_connection(in_connection),
    m_value(in_value),
    m_metadata(SmallIntType(in_connection))
{
    m_data = in_connection->GetSqlDataFactory()->CreateNewSqlData(*m_metadata);
}

SmallIntMetadataFilter::SmallIntMetadataFilter(
    IConnection* in_connection,
    DSIOutputMetadataColumnTag in_tag,
    std::int16_t in_value,
    AutoPtr<SqlTypeMetadata> in_metadata,
    AutoPtr<SqlData> in_data) :
    DSIMetadataFilter(in_tag),
    m_connection(in_connection),
    m_value(in_value),
    m_metadata(std::move(in_metadata)),
    m_data(std::move(in_data))
{
}

SmallIntMetadataFilter::~SmallIntMetadataFilter()
{
    m_data.Reset();
}

AutoPtr<DSIMetadataFilter> SmallIntMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new SmallIntMetadataFilter(m_connection, GetTag(), m_value));
}

bool SmallIntMetadataFilter::Filter()
{
    std::int16_t value = 0;
    if (!m_data->IsNull())
    {
        std::memcpy(&value, m_data->GetBuffer(), sizeof(value));
    }
    if (DSI_SCOPE_COLUMN_TAG == GetTag())
    {
        return m_data->IsNull() || (value >= m_value);
    }
    // A NULL value equals no argument.
    return !m_data->IsNull() && (value == m_value);
}

SqlData* SmallIntMetadataFilter::GetSqlData()
{
    return m_data.Get();
}

void SmallIntMetadataFilter::LogFilter(ILogger* in_log)
{
    ORVEX_ASSERT_THROW(in_log);
    TRACE_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::DSI", "SmallIntMetadataFilter", "LogFilter", "Filter value is %d",
        static_cast<int>(m_value));
}

void SmallIntMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    ORVEX_ASSERT_THROW(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

std::int16_t SmallIntMetadataFilter::GetInt16FilterValue() const
{
    return m_value;
}

} // namespace DSI
} // namespace Orvex
