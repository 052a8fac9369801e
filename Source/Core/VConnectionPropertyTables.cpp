/*
 * Answers three questions about a connection key: which names it goes by, which default it has,
 * and whether its values are secret. One row list feeds both the name map and the secrecy check,
 * so a key's names and its flag are edited in one place. The defaults sit in a table of their own,
 * which has to be kept in step with the rows by hand. Every caller gets a reference to the same
 * static object, so nothing is copied or locked on a lookup.
 */
#include "VConnectionPropertyTables.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/ConnectionPropertyKeyNames.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

using namespace ConnectionPropertyKeyNames;
using namespace ConnectionPropertyDefaults;

// Binds a key to its names and its secrecy flag. The rows below are brace-initialised by position,
// so a change to the member order here has to be made in every row too.
struct KeyRow
{
    // Has to be unique among the rows. With a duplicate, the name map and IsSensitiveConnectionKey
    // would both use the first row and silently ignore the second.
    VConnectionPropertyKey m_key;
    // The order carries meaning and passes unchanged into the name map. ENABLE_YCD, for example,
    // lists "EnableYCD" first, and "EnableHVQ" and "EnableHavenVault" follow as other spellings of
    // the same key.
    std::vector<std::string> m_names;
    // Belongs to the key, whichever of its names was used. The encrypted form of a secret is a
    // separate key with its own row and carries the flag as well, as PROXY_PWD and PROXY_PWD_ENC
    // do.
    bool m_isSensitive;
};

// A static inside the function is built on the first call, so code that runs during the static
// initialisation of another source file still finds the rows filled. The language makes concurrent
// first calls wait until the list is complete.
const std::vector<KeyRow>& KeyRows()
{
    // A new key needs a row here: without one it has no entry in the name map and counts as not
    // sensitive. The order of the rows has no effect on the maps, because std::map sorts by key.
    static const std::vector<KeyRow> s_rows = {
        {CATALOG, {OdbcKeys::CATALOG}, false},
        {DEFAULT_STRING_COLUMN_LENGTH, {OdbcKeys::DEFAULT_STRING_COLUMN_LENGTH}, false},
        {DRIVER, {OdbcKeys::DRIVER}, false},
        {EXTENDED_REMARKS_METADATA, {OdbcKeys::EXTENDED_REMARKS_METADATA}, false},
        {IGNORE_TRANSACTIONS, {OdbcKeys::IGNORE_TRANSACTIONS}, false},
        {PROXY_HOST, {OdbcKeys::PROXY_HOST}, false},
        {PROXY_PORT, {OdbcKeys::PROXY_PORT}, false},
        {PROXY_UID, {OdbcKeys::PROXY_UID}, false},
        {PROXY_PWD, {OdbcKeys::PROXY_PWD}, true},
        {PROXY_PWD_ENC, {OdbcKeys::PROXY_PWD_ENC}, true},
        {USE_WVARCHAR, {OdbcKeys::USE_WVARCHAR}, false},
        {BYOID_AUDIENCE_URI, {AuthKeys::BYOID_AUDIENCE_URI}, false},
        {BYOID_CREDENTIAL_SOURCE, {AuthKeys::BYOID_CREDENTIAL_SOURCE}, false},
        {BYOID_POOL_USER_PROJECT, {AuthKeys::BYOID_POOL_USER_PROJECT}, false},
        {BYOID_SUBJECT_TOKEN, {AuthKeys::BYOID_SUBJECT_TOKEN}, true},
        {BYOID_SUBJECT_TOKEN_TYPE, {AuthKeys::BYOID_SUBJECT_TOKEN_TYPE}, false},
        {BYOID_TOKEN_URI, {AuthKeys::BYOID_TOKEN_URI}, false},
        {CLIENT_ID, {AuthKeys::CLIENT_ID}, true},
        {CLIENT_ID_ENC, {AuthKeys::CLIENT_ID_ENC}, true},
        {CLIENT_SECRET, {AuthKeys::CLIENT_SECRET}, true},
        {CLIENT_SECRET_ENC, {AuthKeys::CLIENT_SECRET_ENC}, true},
        {EMAIL, {AuthKeys::EMAIL}, false},
        {KEY_FILE, {AuthKeys::KEY_FILE}, true},
        {KEY_FILE_ENC, {AuthKeys::KEY_FILE_ENC}, true},
        {KEY_FILE_PATH, {AuthKeys::KEY_FILE_PATH}, true},
        {KEY_FILE_PATH_ENC, {AuthKeys::KEY_FILE_PATH_ENC}, true},
        {OAUTH_MECHANISM, {AuthKeys::OAUTH_MECHANISM}, false},
        {PROMPT_FOR_CONSENT, {AuthKeys::PROMPT_FOR_CONSENT}, false},
        {REFRESH_TOKEN, {AuthKeys::REFRESH_TOKEN}, true},
        {REFRESH_TOKEN_ENC, {AuthKeys::REFRESH_TOKEN_ENC}, true},
        {REQUEST_YONDAR_DEPOT_SCOPE, {AuthKeys::REQUEST_YONDAR_DEPOT_SCOPE}, false},
        {SERVICE_ACCOUNT_IMPERSONATION_EMAIL,
            {AuthKeys::SERVICE_ACCOUNT_IMPERSONATION_EMAIL, AuthKeys::Aliases::SAI_EMAIL}, false},
        {SERVICE_ACCOUNT_IMPERSONATION_LIFETIME,
            {AuthKeys::SERVICE_ACCOUNT_IMPERSONATION_LIFETIME, AuthKeys::Aliases::SAI_LIFETIME}, false},
        {SERVICE_ACCOUNT_IMPERSONATION_SCOPES,
            {AuthKeys::SERVICE_ACCOUNT_IMPERSONATION_SCOPES, AuthKeys::Aliases::SAI_SCOPES}, false},
        {ADDITIONAL_PROJECTS, {DatasourceKeys::ADDITIONAL_PROJECTS}, false},
        {ALLOW_HTAPI_FOR_LARGE_RESULTS,
            {DatasourceKeys::ALLOW_HTAPI_FOR_LARGE_RESULTS, DatasourceKeys::Aliases::ENABLE_HTAPI}, false},
        {ALLOW_LARGE_RESULTS, {DatasourceKeys::ALLOW_LARGE_RESULTS}, false},
        {DEFAULT_DATASET, {DatasourceKeys::DEFAULT_DATASET}, false},
        {ENABLE_SESSION, {DatasourceKeys::ENABLE_SESSION}, false},
        {FILTER_TABLES_ON_DEFAULT_DATASET, {DatasourceKeys::FILTER_TABLES_ON_DEFAULT_DATASET}, false},
        {KMS_KEY_NAME, {DatasourceKeys::KMS_KEY_NAME}, false},
        {LARGE_RESULTS_DATASET_ID, {DatasourceKeys::LARGE_RESULTS_DATASET_ID}, false},
        {LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME, {DatasourceKeys::LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME}, false},
        {PRIVATE_SERVICE_CONNECT_URIS, {DatasourceKeys::PRIVATE_SERVICE_CONNECT_URIS}, false},
        {QUERY_PROPERTIES, {DatasourceKeys::QUERY_PROPERTIES}, false},
        {ROWS_FETCHED_PER_BLOCK, {DatasourceKeys::ROWS_FETCHED_PER_BLOCK}, false},
        {SESSION_LOCATION, {DatasourceKeys::SESSION_LOCATION}, false},
        {SQL_DIALECT, {DatasourceKeys::SQL_DIALECT}, false},
        {USE_DEFAULT_LARGE_RESULTS_DATASET, {DatasourceKeys::USE_DEFAULT_LARGE_RESULTS_DATASET}, false},
        {USE_QUERY_CACHE, {DatasourceKeys::USE_QUERY_CACHE}, false},
        {JOB_CREATION_MODE, {DatasourceKeys::JOB_CREATION_MODE}, false},
        {ENABLE_TIMESTAMP_PICOS, {DatasourceKeys::ENABLE_TIMESTAMP_PICOS}, false},
        {HTAPI_ACTIVATION_THRESHOLD,
            {HighThroughputKeys::HTAPI_ACTIVATION_THRESHOLD, HighThroughputKeys::Aliases::HTAPI_MIN_ACTIVATION_RATIO},
            false},
        {UNSUPPORTED_HTAPI_FALLBACK, {HighThroughputKeys::UNSUPPORTED_HTAPI_FALLBACK}, false},
        {HTAPI_SESSION_RETRY_TIMEOUT, {HighThroughputKeys::HTAPI_SESSION_RETRY_TIMEOUT}, false},
        {ENABLE_CURL_DEBUG_LOGGING, {MiscKeys::ENABLE_CURL_DEBUG_LOGGING}, false},
        {ENABLE_YCD, {"EnableYCD", "EnableHVQ", "EnableHavenVault"}, false},
        {PRIVATE_SERVICE, {"PrivateService"}, false},
        {UNIVERSE_DOMAIN, {"UniverseDomain"}, false},
        {SCHEMA_MODE, {MiscKeys::SCHEMA_MODE}, false},
        {TIMEOUT, {MiscKeys::TIMEOUT}, false},
        {INVALID_KEY, {MiscKeys::INVALID_KEY}, false},
        {CONNECT_TIMEOUT, {MiscKeys::CONNECT_TIMEOUT}, false},
        {STALL_TIMEOUT, {MiscKeys::STALL_TIMEOUT}, false},
    };
    return s_rows;
}

} // namespace

// Regroups the rows into a map sorted by key, for lookups by key instead of a scan. The names are
// copied once, so the map doesn't depend on the row vector afterwards.
const std::map<VConnectionPropertyKey, std::vector<std::string>>& V_CONNECTION_PROPERTY_NAMES_MAP()
{
    // The lambda is called on the spot, which lets the map be filled in a loop and still be const
    // once the static is initialised.
    static const std::map<VConnectionPropertyKey, std::vector<std::string>> s_map = [] {
        std::map<VConnectionPropertyKey, std::vector<std::string>> map;
        for (const KeyRow& row : KeyRows())
        {
            // emplace leaves an existing entry alone, so names from a second row with the same key
            // would not be added to the first.
            map.emplace(row.m_key, row.m_names);
        }
        return map;
    }();
    return s_map;
}

// Covers only part of the keys, so a caller has to allow for a missing entry. CATALOG, for
// example, has a name row but no default here, and at() would throw std::out_of_range for it.
const std::map<VConnectionPropertyKey, Variant>& V_CONNECTION_PROPERTY_DEFAULT_MAP()
{
    // Each Variant is built from the type of its constant, and the casts fix that type where they
    // are written out: the impersonation lifetime goes in as a long long, the scopes as a
    // std::string. BYOID_TOKEN_URI is joined from a base address and "/v1/token", so the base must
    // not end in a slash or the path would get two.
    static const std::map<VConnectionPropertyKey, Variant> s_map = {
        {DEFAULT_STRING_COLUMN_LENGTH, Variant(OdbcDefaults::DEFAULT_STRING_COLUMN_LENGTH)},
        {EXTENDED_REMARKS_METADATA, Variant(OdbcDefaults::EXTENDED_REMARKS_METADATA)},
        {IGNORE_TRANSACTIONS, Variant(OdbcDefaults::IGNORE_TRANSACTIONS)},
        {USE_WVARCHAR, Variant(OdbcDefaults::USE_WVARCHAR)},
        {BYOID_SUBJECT_TOKEN_TYPE, Variant(std::string(AuthDefaults::BYOID_SUBJECT_TOKEN_TYPE))},
        {BYOID_TOKEN_URI, Variant(std::string(UriDefaults::STS) + "/v1/token")},
        {REQUEST_YONDAR_DEPOT_SCOPE, Variant(AuthDefaults::REQUEST_YONDAR_DEPOT_SCOPE)},
        {SERVICE_ACCOUNT_IMPERSONATION_LIFETIME,
            Variant(static_cast<long long>(AuthDefaults::SERVICE_ACCOUNT_IMPERSONATION_LIFETIME))},
        {SERVICE_ACCOUNT_IMPERSONATION_SCOPES, Variant(std::string(AuthDefaults::SERVICE_ACCOUNT_IMPERSONATION_SCOPES))},
        {ALLOW_HTAPI_FOR_LARGE_RESULTS, Variant(DatasourceDefaults::ALLOW_HTAPI_FOR_LARGE_RESULTS)},
        {ALLOW_LARGE_RESULTS, Variant(DatasourceDefaults::ALLOW_LARGE_RESULTS)},
        {ENABLE_SESSION, Variant(DatasourceDefaults::ENABLE_SESSION)},
        {LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME, Variant(DatasourceDefaults::LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME)},
        {ROWS_FETCHED_PER_BLOCK, Variant(DatasourceDefaults::ROWS_FETCHED_PER_BLOCK)},
        {SQL_DIALECT, Variant(DatasourceDefaults::SQL_DIALECT)},
        {USE_DEFAULT_LARGE_RESULTS_DATASET, Variant(DatasourceDefaults::USE_DEFAULT_LARGE_RESULTS_DATASET)},
        {USE_QUERY_CACHE, Variant(DatasourceDefaults::USE_QUERY_CACHE)},
        {JOB_CREATION_MODE, Variant(DatasourceDefaults::JOB_CREATION_MODE)},
        {ENABLE_TIMESTAMP_PICOS, Variant(DatasourceDefaults::ENABLE_TIMESTAMP_PICOS)},
        {HTAPI_ACTIVATION_THRESHOLD, Variant(HighThroughputDefaults::HTAPI_ACTIVATION_THRESHOLD)},
        {UNSUPPORTED_HTAPI_FALLBACK, Variant(HighThroughputDefaults::UNSUPPORTED_HTAPI_FALLBACK)},
        {HTAPI_SESSION_RETRY_TIMEOUT, Variant(HighThroughputDefaults::HTAPI_SESSION_RETRY_TIMEOUT)},
        {ENABLE_YCD, Variant(MiscDefaults::ENABLE_YCD)},
        {TIMEOUT, Variant(MiscDefaults::TIMEOUT)},
        {CONNECT_TIMEOUT, Variant(MiscDefaults::CONNECT_TIMEOUT)},
        {STALL_TIMEOUT, Variant(MiscDefaults::STALL_TIMEOUT)},
    };
    return s_map;
}

// Scans the rows from the top and stops at the first match. The list is short enough for that, and
// reading the flag straight from the row avoids a second table that could disagree with it.
bool IsSensitiveConnectionKey(VConnectionPropertyKey in_key)
{
    for (const KeyRow& row : KeyRows())
    {
        if (row.m_key == in_key)
        {
            return row.m_isSensitive;
        }
    }
    // Reached when no row has the key. The answer is then the same as for a key whose flag is
    // false, so a caller can't tell an unlisted key from an ordinary one.
    return false;
}

} // namespace Vantu
} // namespace Orvex
