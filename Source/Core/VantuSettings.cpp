/*
 * Gives a connection's settings their starting values, so that a setting no connect has filled yet
 * still holds a defined value.
 */
#include "VantuSettings.h"

#include "DriverSupport/Proxy/Proxy.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/ServiceUris.h"

namespace Orvex {
namespace Vantu {

using namespace ConnectionPropertyDefaults;

// Strings, maps and pointers not listed start empty or null. The timeouts are defined in seconds
// and kept in milliseconds; the cast comes before the multiplication, so 3,000,000 seconds becomes
// 3,000,000,000, which 32 signed bits couldn't hold.
VantuSettings::VantuSettings() :
    m_defaultStringColumnLength(OdbcDefaults::DEFAULT_STRING_COLUMN_LENGTH),
    m_odbc3Behavior(true),
    m_useWVarChar(OdbcDefaults::USE_WVARCHAR),
    m_extendedRemarksMetadata(OdbcDefaults::EXTENDED_REMARKS_METADATA),
    m_requestYondarDepotScope(AuthDefaults::REQUEST_YONDAR_DEPOT_SCOPE),
    m_enableSession(DatasourceDefaults::ENABLE_SESSION),
    m_filterTablesOnDefaultDataset(false),
    m_rowsFetchedPerBlock(DatasourceDefaults::ROWS_FETCHED_PER_BLOCK),
    m_sqlDialect(DatasourceDefaults::SQL_DIALECT),
    m_useQueryCache(DatasourceDefaults::USE_QUERY_CACHE),
    m_jobCreationMode(static_cast<VJobCreationModeEnum>(DatasourceDefaults::JOB_CREATION_MODE)),
    m_enableTimestampPicos(DatasourceDefaults::ENABLE_TIMESTAMP_PICOS),
    m_allowLargeResults(DatasourceDefaults::ALLOW_LARGE_RESULTS),
    m_allowHtapiForLargeResults(DatasourceDefaults::ALLOW_HTAPI_FOR_LARGE_RESULTS),
    m_largeResultsTempTableExpirationTime(DatasourceDefaults::LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME),
    m_htapiActivationThreshold(HighThroughputDefaults::HTAPI_ACTIVATION_THRESHOLD),
    m_htapiSessionRetryTimeout(HighThroughputDefaults::HTAPI_SESSION_RETRY_TIMEOUT),
    m_unsupportedHtapiFallback(HighThroughputDefaults::UNSUPPORTED_HTAPI_FALLBACK),
    m_schemaMode(NO_SCHEMA),
    m_timeoutMs(static_cast<std::int64_t>(MiscDefaults::TIMEOUT) * 1000),
    m_connectTimeoutMs(static_cast<std::int64_t>(MiscDefaults::CONNECT_TIMEOUT) * 1000),
    m_stallTimeoutMs(static_cast<std::int64_t>(MiscDefaults::STALL_TIMEOUT) * 1000),
    m_connectionTimeoutMs(0),
    m_serverName(UriDefaults::SERVER_NAME)
{
}

// Defaulted here and not in the header, because m_serviceUris is a unique_ptr to a class the
// header only declares. Deleting it needs the full type, which ServiceUris.h brings in.
VantuSettings::~VantuSettings() = default;

} // namespace Vantu
} // namespace Orvex
