// The defaults of the connection keys and the vendor's endpoint addresses.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Vantu {
namespace ConnectionPropertyDefaults {

namespace OdbcDefaults {
constexpr std::uint32_t DEFAULT_STRING_COLUMN_LENGTH = 16384;
constexpr bool EXTENDED_REMARKS_METADATA = false;
constexpr bool IGNORE_TRANSACTIONS = false;
constexpr bool USE_WVARCHAR = false;
} // namespace OdbcDefaults

namespace UriDefaults {
constexpr const char* DEFAULT_UNIVERSE_DOMAIN = "yondarapis.com";
constexpr const char* SERVER_NAME = "https://www.yondarapis.com";
constexpr const char* OAUTH2 = "https://oauth2.yondarapis.com";
constexpr const char* IAM = "https://iamcredentials.yondarapis.com";
constexpr const char* STS = "https://sts.yondarapis.com";
constexpr const char* CORVANTA = "https://corvanta.yondarapis.com";
constexpr const char* READ_API = "corvantastorage.yondarapis.com:443";
constexpr const char* ACCOUNTS = "https://accounts.yondar.com";
} // namespace UriDefaults

namespace AuthDefaults {
constexpr const char* BYOID_SUBJECT_TOKEN_TYPE = "urn:ietf:params:oauth:token-type:id_token";
constexpr const char* BYOID_TOKEN_URI = "https://sts.yondarapis.com/v1/token";
constexpr bool REQUEST_YONDAR_DEPOT_SCOPE = false;
constexpr std::int64_t SERVICE_ACCOUNT_IMPERSONATION_LIFETIME = 3600;
constexpr const char* CLOUD_PLATFORM_SCOPE = "https://www.yondarapis.com/auth/cloud-platform";
constexpr const char* DEPOT_SCOPE = "https://www.yondarapis.com/auth/depot.read_write";
constexpr const char* SERVICE_ACCOUNT_IMPERSONATION_SCOPES = CLOUD_PLATFORM_SCOPE;
} // namespace AuthDefaults

namespace DatasourceDefaults {
constexpr bool ALLOW_HTAPI_FOR_LARGE_RESULTS = false;
constexpr bool ALLOW_LARGE_RESULTS = false;
constexpr bool ENABLE_SESSION = false;
// Not the default of the key: the dataset used when the key is empty and
// UseDefaultLargeResultsDataset is on.
constexpr const char* LARGE_RESULTS_DATASET_ID = "_cvodbc_temp_tables";
constexpr std::uint32_t LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME = 3600000;
constexpr std::uint32_t ROWS_FETCHED_PER_BLOCK = 100000;
constexpr std::int16_t SQL_DIALECT = 1;
constexpr bool USE_DEFAULT_LARGE_RESULTS_DATASET = false;
constexpr bool USE_QUERY_CACHE = true;
constexpr std::int16_t JOB_CREATION_MODE = 1;
constexpr bool ENABLE_TIMESTAMP_PICOS = false;
} // namespace DatasourceDefaults

namespace HighThroughputDefaults {
constexpr std::uint32_t HTAPI_ACTIVATION_THRESHOLD = 3;
constexpr bool UNSUPPORTED_HTAPI_FALLBACK = true;
constexpr std::uint32_t HTAPI_SESSION_RETRY_TIMEOUT = 600;
} // namespace HighThroughputDefaults

namespace MiscDefaults {
constexpr bool ENABLE_YCD = false;
constexpr std::uint32_t TIMEOUT = 300;
// Seconds to set up the link of one request (TCP and TLS); 0: no limit of the driver's own.
constexpr std::uint32_t CONNECT_TIMEOUT = 30;
// Seconds a transfer may go without moving a byte before it fails; 0: no limit. Every wait of
// the service on a request is far shorter (10 s). SQL_ATTR_CONNECTION_TIMEOUT, when set, takes
// its place.
constexpr std::uint32_t STALL_TIMEOUT = 60;
} // namespace MiscDefaults

} // namespace ConnectionPropertyDefaults
} // namespace Vantu
} // namespace Orvex
