// The canonical names of the connection keys, by area.
#pragma once

namespace Orvex {
namespace Vantu {
namespace ConnectionPropertyKeyNames {

namespace OdbcKeys {
// ProxyBuilder and the Verify methods of VConnection spell connection keys as literals, so a
// spelling changed in this header has to be carried over to them as well.
constexpr const char* CATALOG = "Catalog";
// The connect caps the value at 2147483647, because column sizes go out as signed 32-bit numbers.
constexpr const char* DEFAULT_STRING_COLUMN_LENGTH = "DefaultStringColumnLength";
constexpr const char* DRIVER = "Driver";
constexpr const char* EXTENDED_REMARKS_METADATA = "ExtendedRemarksMetadata";
constexpr const char* IGNORE_TRANSACTIONS = "IgnoreTransactions";
// A non-empty host here wins over the driver-wide proxy keys and the environment; ProxyPort is
// then required by the settings check.
constexpr const char* PROXY_HOST = "ProxyHost";
constexpr const char* PROXY_PORT = "ProxyPort";
constexpr const char* PROXY_UID = "ProxyUid";
constexpr const char* PROXY_PWD = "ProxyPwd";
// Read when ProxyPwd is empty and the connection has a codec to decrypt it with.
constexpr const char* PROXY_PWD_ENC = "ProxyPwd_Enc";
constexpr const char* USE_WVARCHAR = "UseWVarChar";
} // namespace OdbcKeys

namespace AuthKeys {
// The BYOID keys count for an external account when neither KeyFile nor a key file path gives a
// text.
constexpr const char* BYOID_AUDIENCE_URI = "BYOID_AudienceUri";
// When this one is empty, BYOID_SubjectToken becomes a required setting.
constexpr const char* BYOID_CREDENTIAL_SOURCE = "BYOID_CredentialSource";
constexpr const char* BYOID_POOL_USER_PROJECT = "BYOID_PoolUserProject";
constexpr const char* BYOID_SUBJECT_TOKEN = "BYOID_SubjectToken";
constexpr const char* BYOID_SUBJECT_TOKEN_TYPE = "BYOID_SubjectTokenType";
constexpr const char* BYOID_TOKEN_URI = "BYOID_TokenUri";
constexpr const char* CLIENT_ID = "ClientId";
constexpr const char* CLIENT_ID_ENC = "ClientId_Enc";
constexpr const char* CLIENT_SECRET = "ClientSecret";
constexpr const char* CLIENT_SECRET_ENC = "ClientSecret_Enc";
constexpr const char* EMAIL = "Email";
// Takes precedence over KeyFilePath. Either may hold the JSON text itself or a path to it.
constexpr const char* KEY_FILE = "KeyFile";
constexpr const char* KEY_FILE_ENC = "KeyFile_Enc";
constexpr const char* KEY_FILE_PATH = "KeyFilePath";
constexpr const char* KEY_FILE_PATH_ENC = "KeyFilePath_Enc";
// A number. The connect fails when it is empty or names a mechanism that has no builder.
constexpr const char* OAUTH_MECHANISM = "OAuthMechanism";
constexpr const char* PROMPT_FOR_CONSENT = "PromptForConsent";
constexpr const char* REFRESH_TOKEN = "RefreshToken";
constexpr const char* REFRESH_TOKEN_ENC = "RefreshToken_Enc";
constexpr const char* REQUEST_YONDAR_DEPOT_SCOPE = "RequestYondarDepotScope";
constexpr const char* SERVICE_ACCOUNT_IMPERSONATION_EMAIL = "ServiceAccountImpersonationEmail";
constexpr const char* SERVICE_ACCOUNT_IMPERSONATION_LIFETIME = "ServiceAccountImpersonationLifetime";
// A comma-separated list whose pieces are used as they stand, so "a, b" gives the scopes "a" and "
// b".
constexpr const char* SERVICE_ACCOUNT_IMPERSONATION_SCOPES = "ServiceAccountImpersonationScopes";
namespace Aliases {
constexpr const char* SAI_EMAIL = "SAI_Email";
constexpr const char* SAI_LIFETIME = "SAI_Lifetime";
constexpr const char* SAI_SCOPES = "SAI_Scopes";
} // namespace Aliases
// Not a connection key: only the check of the authentication settings names it.
constexpr const char* P12_CUSTOM_PWD = "P12CustomPwd";
} // namespace AuthKeys

namespace DatasourceKeys {
constexpr const char* ADDITIONAL_PROJECTS = "AdditionalProjects";
constexpr const char* ALLOW_HTAPI_FOR_LARGE_RESULTS = "AllowHtapiForLargeResults";
constexpr const char* ALLOW_LARGE_RESULTS = "AllowLargeResults";
// Takes "dataset", "project:dataset" or, with YCD on, "universe:project:dataset".
constexpr const char* DEFAULT_DATASET = "DefaultDataset";
constexpr const char* ENABLE_SESSION = "EnableSession";
constexpr const char* FILTER_TABLES_ON_DEFAULT_DATASET = "FilterTablesOnDefaultDataset";
constexpr const char* KMS_KEY_NAME = "KMSKeyName";
constexpr const char* LARGE_RESULTS_DATASET_ID = "LargeResultsDatasetId";
constexpr const char* LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME = "LargeResultsTempTableExpirationTime";
constexpr const char* PRIVATE_SERVICE_CONNECT_URIS = "PrivateServiceConnectUris";
// A list such as "a=1,b=2"; a repeated key or a piece without an equals sign fails the connect.
constexpr const char* QUERY_PROPERTIES = "QueryProperties";
constexpr const char* ROWS_FETCHED_PER_BLOCK = "RowsFetchedPerBlock";
// Looked at when sessions are enabled, and limited to 50 bytes.
constexpr const char* SESSION_LOCATION = "SessionLocation";
// On connect a value other than 0 selects the standard dialect and 0 the legacy one.
constexpr const char* SQL_DIALECT = "SQLDialect";
constexpr const char* USE_DEFAULT_LARGE_RESULTS_DATASET = "UseDefaultLargeResultsDataset";
constexpr const char* USE_QUERY_CACHE = "UseQueryCache";
constexpr const char* JOB_CREATION_MODE = "JobCreationMode";
constexpr const char* ENABLE_TIMESTAMP_PICOS = "EnableTimestampPicos";
namespace Aliases {
constexpr const char* ENABLE_HTAPI = "EnableHTAPI";
} // namespace Aliases
} // namespace DatasourceKeys

namespace HighThroughputKeys {
// A ratio too large for 32 bits is capped at 4294967295 instead of losing its high bits.
constexpr const char* HTAPI_ACTIVATION_THRESHOLD = "HTAPI_ActivationThreshold";
constexpr const char* UNSUPPORTED_HTAPI_FALLBACK = "UnsupportedHTAPIFallback";
constexpr const char* HTAPI_SESSION_RETRY_TIMEOUT = "HTAPI_SessionRetryTimeout";
namespace Aliases {
constexpr const char* HTAPI_MIN_ACTIVATION_RATIO = "HTAPI_MinActivationRatio";
} // namespace Aliases
} // namespace HighThroughputKeys

namespace MiscKeys {
constexpr const char* ENABLE_CURL_DEBUG_LOGGING = "EnableCurlDebugLogging";
// Accepts a number or, when the text is no number, a mode name.
constexpr const char* SCHEMA_MODE = "SchemaMode";
// Given in seconds and kept in milliseconds, so 30 is stored as 30000; ConnectTimeout and
// StallTimeout work the same way.
constexpr const char* TIMEOUT = "Timeout";
constexpr const char* CONNECT_TIMEOUT = "ConnectTimeout";
constexpr const char* STALL_TIMEOUT = "StallTimeout";
constexpr const char* INVALID_KEY = "INVALID_KEY";
} // namespace MiscKeys

} // namespace ConnectionPropertyKeyNames
} // namespace Vantu
} // namespace Orvex
