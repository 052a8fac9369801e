// Prints docs/connection-keys.md: every connection key and driver-wide key of the warehouse driver.
// Names, aliases, defaults and the secret flag come from the driver's key tables; this file adds
// what a user reads about each key (type, allowed values, what it does) and refuses to print when
// a declared key has no such text or a text names no declared key.
//
//     connection_keys                  prints the reference
//     connection_keys --check <file>   exit 1 when the file differs from what would be printed
#include "Source/Core/VConnectionPropertyTables.h"
#include "Source/Core/VDriver.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// Kinds of value; a key with a default takes its kind from the default.
const char* const TEXT = "text";
const char* const BOOLEAN = "boolean";
const char* const UNSIGNED = "unsigned integer";
// Signed, unlike the kind above: SchemaMode lists -1 among its values and the signed Variant types
// map here.
const char* const INTEGER = "integer";
// TypeOf never returns this kind or LIST, so both appear just for keys whose tables hold no
// default. ServiceAccountImpersonationScopes holds a comma-separated list, yet its entry leaves
// the type to its default and cannot say "list".
const char* const PATH = "path";
const char* const LIST = "list";

// Booleans read as the key tables read them: off for an empty text, "false", "no" (any case) or one
// of the single characters 0, f, n (any case); anything else is on.
const char* const TABLE_BOOLEAN = "1 or 0";
// Booleans on only for "1" or "true" (any case): those of the TLS set-up, IgnoreTransactions, the
// driver-wide UseLogPrefix.
const char* const STRICT_BOOLEAN = "1 or true; anything else is off";
// Files that a connection names: the path as it is, no link, "." or ".." in it and no doubled "/".
const char* const ABSOLUTE_PATH = "an absolute path of the file itself: no link, `.`, `..` or `//` in it";
// Repeats the wording of ABSOLUTE_PATH behind "JSON, or", so a change of the path rule has to be
// made in both texts.
const char* const ABSOLUTE_PATH_OR_JSON = "JSON, or an absolute path of the file itself: no link, `.`, `..` or `//` "
                                          "in it";
// Log levels, of the driver and of a connection alike.
const char* const LOG_LEVELS = "Off, Fatal, Error, Warning, Info, Debug, Trace (any case, \"LOG_\" before allowed) or 0 "
                               "to 6; a number above 6: Trace; another text: Off";

// One row of the reference, filled by position. All the members are const char*, so an entry with
// two texts swapped still compiles and merely prints in the wrong columns. Only m_type may be
// null: Row appends or dereferences the others without a test, so "nothing to say" is written as
// an empty text.
struct Reference
{
    // The main name in the exact spelling of the key table, because Print compares it with regard
    // to case. An entry under an alias is reported as naming no key, since the lookup holds just
    // the first name of each key.
    const char* m_name;
    // Null where the key's default declares it.
    const char* m_type;
    // Empty: any value of its type.
    const char* m_allowed;
    // Shown where the key tables hold no default; empty: none.
    const char* m_defaultText;
    // Goes into a Markdown table cell as it stands, and so do the allowed values and the default
    // text. A "|" or a line break in one of them would split the row, as Row escapes nothing.
    const char* m_description;
};

// One table of the connection keys. Sections affect only the layout: the check that no key is
// missing runs over all of them together, so a key can move to another section freely.
struct Section
{
    // Printed as a third-level heading under "Connection keys".
    const char* m_title;
    // Printed in this order, which need not be the order of the key table.
    std::vector<Reference> m_keys;
};

// The connection keys of the key table, by area; a key of the table that is no key for users
// stands in Unlisted().
const std::vector<Section>& ConnectionSections()
{
    // A null type says that the key table holds a default, which then gives both type and default.
    // Timeout is such a key; ProxyHost has no default and must name TEXT. When a default is added
    // to the table or taken out of it, the entry here has to change too, or Row reports a problem.
    // The introduction that Print writes speaks of "the first six tables", which are these six
    // sections, so adding or removing one means changing that sentence.
    static const std::vector<Section> s_sections = {
        {"Connection and results",
            {
                {"Catalog", TEXT, "", "", "The project that runs the queries and is the default catalog. Required."},
                {"DefaultStringColumnLength", nullptr, "", "",
                    "The column size reported for STRING and BYTES columns, and for the columns read as text "
                    "(JSON, GEOGRAPHY, INTERVAL, RANGE, ARRAY, STRUCT), unless the schema gives a maxLength. An "
                    "application that binds a column with a buffer of that size gets a longer value cut."},
                {"Driver", TEXT, "", "",
                    "The driver's name in odbcinst.ini, or the path of the driver library; read by the driver manager."},
                {"ExtendedRemarksMetadata", nullptr, TABLE_BOOLEAN, "",
                    "The REMARKS column of the catalog functions is described as 65534 characters long in place of "
                    "254, room for long descriptions."},
                {"IgnoreTransactions", nullptr, STRICT_BOOLEAN, "",
                    "Beginning, committing and rolling back a transaction are accepted and do nothing."},
                {"UseWVarChar", nullptr, TABLE_BOOLEAN, "",
                    "Character columns are reported as SQL_WVARCHAR instead of SQL_VARCHAR."},
                {"Timeout", nullptr, "", "",
                    "Seconds that the retries of a failing REST request may take in all (no back-off starts once "
                    "they are spent), and the wait asked of the service for each results page; 0: no limit. One "
                    "request that hangs is ended by `StallTimeout` and the ODBC time-outs, not by this key."},
                {"ConnectTimeout", nullptr, "", "",
                    "Seconds to set up the link of one request (TCP and TLS); 0: no limit of the driver's own."},
                {"StallTimeout", nullptr, "", "",
                    "Seconds a transfer may go without moving a byte before it fails; 0: no limit. "
                    "SQL_ATTR_CONNECTION_TIMEOUT, when the application sets it, takes its place."},
            }},
        {"Proxy",
            {
                {"ProxyHost", TEXT, "", "",
                    "Host of the HTTP proxy of every request. Before the driver-wide ProxyHost and the environment's "
                    "HTTP_PROXY."},
                {"ProxyPort", UNSIGNED, "0 to 65535 (0: 1080)", "", "Port of the proxy; read with ProxyHost, which needs it."},
                {"ProxyUid", TEXT, "", "", "User name at the proxy; read with ProxyHost."},
                {"ProxyPwd", TEXT, "", "", "Password at the proxy; read with ProxyUid."},
                {"ProxyPwd_Enc", TEXT, "", "", "ProxyPwd encrypted by the driver's codec; read when ProxyPwd is empty."},
            }},
        {"Authentication",
            {
                {"OAuthMechanism", INTEGER,
                    "0 service account, 1 or 2 user account (refresh token), 3 application default credentials, "
                    "4 external account",
                    "", "How the driver gets its access tokens. Required."},
                {"KeyFile", TEXT, ABSOLUTE_PATH_OR_JSON, "",
                    "The key of mechanisms 0 and 4: the path of a JSON key file, or the JSON itself."},
                {"KeyFile_Enc", TEXT, "", "", "Accepted and not read."},
                {"KeyFilePath", TEXT, ABSOLUTE_PATH_OR_JSON, "", "Read in place of an empty KeyFile, in the same forms."},
                {"KeyFilePath_Enc", TEXT, "", "",
                    "KeyFilePath encrypted by the driver's codec; read when KeyFilePath is empty."},
                {"Email", TEXT, "", "", "The service account's e-mail, for a key file that names none (mechanism 0)."},
                {"ClientId", TEXT, "", "none, unless the driver's identity file names one",
                    "OAuth client of the user account (mechanisms 1 and 2)."},
                {"ClientId_Enc", TEXT, "", "", "ClientId encrypted by the driver's codec; read when ClientId is empty."},
                {"ClientSecret", TEXT, "", "none, unless the driver's identity file names one",
                    "Secret of the OAuth client (mechanisms 1 and 2)."},
                {"ClientSecret_Enc", TEXT, "", "",
                    "ClientSecret encrypted by the driver's codec; read when ClientSecret is empty."},
                {"RefreshToken", TEXT, "", "", "The user account's refresh token (mechanisms 1 and 2)."},
                {"RefreshToken_Enc", TEXT, "", "",
                    "RefreshToken encrypted by the driver's codec; read when RefreshToken is empty."},
                {"PromptForConsent", TEXT, "", "", "Accepted and not read."},
                {"RequestYondarDepotScope", nullptr, TABLE_BOOLEAN, "",
                    "Also asks for the file-storage scope (mechanisms 0, 3 and 4)."},
                {"ServiceAccountImpersonationEmail", TEXT, "", "",
                    "The service account to impersonate with the credentials of mechanisms 0 to 2, and of 3 unless "
                    "they are an external account; empty: none."},
                {"ServiceAccountImpersonationLifetime", nullptr, "", "", "Lifetime of the impersonated token, in seconds."},
                {"ServiceAccountImpersonationScopes", nullptr, "", "",
                    "Scopes of the impersonated token, separated by commas; the cloud-platform scope is asked for with "
                    "them, and alone for an empty text."},
                {"BYOID_AudienceUri", TEXT, "", "",
                    "Audience of the token exchange of mechanism 4 without KeyFile (deprecated: give KeyFile). "
                    "Required there."},
                {"BYOID_CredentialSource", TEXT, "", "",
                    "Where mechanism 4 without KeyFile gets its subject token: a credential source as JSON."},
                {"BYOID_PoolUserProject", TEXT, "", "",
                    "The workforce pool's user project of mechanism 4 without KeyFile. Required there."},
                {"BYOID_SubjectToken", TEXT, "", "",
                    "The subject token of mechanism 4 without KeyFile, required when BYOID_CredentialSource is "
                    "empty."},
                {"BYOID_SubjectTokenType", nullptr, "", "", "Type of the subject token of mechanism 4 without KeyFile."},
                {"BYOID_TokenUri", nullptr, "", "", "Token endpoint of the exchange of mechanism 4 without KeyFile."},
            }},
        {"Queries and results",
            {
                {"SQLDialect", nullptr, "0 legacy SQL; 1 (or any other number) standard SQL", "",
                    "The SQL dialect of the queries."},
                {"DefaultDataset", TEXT, "dataset, project:dataset, or universe:project:dataset with EnableYCD=1", "",
                    "The dataset that unqualified table names refer to."},
                {"FilterTablesOnDefaultDataset", BOOLEAN, TABLE_BOOLEAN, "",
                    "The catalog's table and column lists stay inside DefaultDataset; read when it names a dataset."},
                {"AdditionalProjects", LIST, "project ids separated by commas", "",
                    "Further projects that the catalog lists; one whose datasets cannot be listed, or that has none, "
                    "is left out."},
                {"KMSKeyName", TEXT, "", "", "The customer-managed key of destination tables."},
                {"QueryProperties", LIST, "key=value pairs separated by commas; no key twice", "",
                    "Connection properties sent with every query."},
                {"UseQueryCache", nullptr, TABLE_BOOLEAN, "", "Queries may be answered from cached results."},
                {"JobCreationMode", nullptr, "1 JOB_CREATION_REQUIRED, 2 JOB_CREATION_OPTIONAL", "",
                    "Whether every query must create a job."},
                {"SchemaMode", INTEGER, "-1 or SCHEMA_ONLY (that case); any other number or name: none", "",
                    "SCHEMA_ONLY: a query runs, and its result is one row of one column, SCHEMA, that holds the "
                    "result's schema as JSON."},
                {"EnableSession", nullptr, TABLE_BOOLEAN, "", "Runs the connection's queries inside one session."},
                {"SessionLocation", TEXT, "at most 50 bytes", "", "Location of the session; read with EnableSession=1."},
                {"EnableTimestampPicos", nullptr, TABLE_BOOLEAN, "",
                    "Timestamps are requested and read with up to picosecond precision; a column of picosecond "
                    "precision then comes as text (SQL_VARCHAR)."},
                {"RowsFetchedPerBlock", nullptr, "", "", "Rows asked for per result page."},
                {"AllowLargeResults", nullptr, TABLE_BOOLEAN, "",
                    "With legacy SQL, large results may go to destination tables; standard SQL always allows them."},
                {"LargeResultsDatasetId", TEXT, "", "empty",
                    "The dataset that receives large results; when empty and UseDefaultLargeResultsDataset=1, "
                    "\"_cvodbc_temp_tables\"."},
                {"UseDefaultLargeResultsDataset", nullptr, TABLE_BOOLEAN, "",
                    "An empty LargeResultsDatasetId means \"_cvodbc_temp_tables\"."},
                {"LargeResultsTempTableExpirationTime", nullptr, "", "",
                    "Lifetime of large-result tables, in milliseconds."},
            }},
        {"Storage Read API",
            {
                {"AllowHtapiForLargeResults", nullptr, TABLE_BOOLEAN, "",
                    "In large-results mode (AllowLargeResults=1 and a large-results dataset), results may be read "
                    "through the Storage Read API; outside it they always may."},
                {"HTAPI_ActivationThreshold", nullptr, "a number above 4294967295 counts as 4294967295", "",
                    "The ratio of a result's rows to its first page's rows from which the Storage Read API is used."},
                {"UnsupportedHTAPIFallback", nullptr, TABLE_BOOLEAN, "",
                    "Results that the Storage Read API cannot deliver (INTERVAL columns) are read page by page over "
                    "REST."},
                {"HTAPI_SessionRetryTimeout", nullptr, "", "",
                    "Seconds within which a broken read session is tried again."},
            }},
        {"Endpoints",
            {
                {"EnableYCD", nullptr, TABLE_BOOLEAN, "",
                    "Turns on PrivateService and UniverseDomain. When not given, the driver-wide EnableYCD holds."},
                {"PrivateService", TEXT, "", "",
                    "Name of a private service endpoint: every host gets \"-<name>.p\" after its label; read with "
                    "EnableYCD=1."},
                {"UniverseDomain", TEXT, "", "`yondarapis.com`", "Domain of the service's hosts; read with EnableYCD=1."},
                {"PrivateServiceConnectUris", LIST,
                    "name=address pairs separated by commas; names corvanta, iam, oauth2, sts, read_api", "",
                    "Endpoints of the services one by one (deprecated: give PrivateService and UniverseDomain)."},
                {"EnableCurlDebugLogging", TEXT, "", "", "Accepted and not read."},
            }},
    };
    // Built on the first call and kept until the program ends, so the references handed out to
    // callers stay valid. The other lists below work the same way.
    return s_sections;
}

// Keys of the table that are no key for users.
const std::set<std::string>& Unlisted()
{
    // Compared with the first name of a key, with regard to case. A name entered here silences the
    // "without a description" problem for that key, so a key that users may set does not belong
    // here.
    static const std::set<std::string> s_names = {"INVALID_KEY"};
    return s_names;
}

// Connection keys read by name: by the TLS set-up and by the connection's log.
// None of them is secret.
const std::vector<Reference>& NamedConnectionKeys()
{
    // These names are in neither key table, so Print cannot notice one that is missing, misspelt
    // or no longer read: the list has to be kept in step by hand with the code that reads the
    // keys. Type and default are written out for the same reason, and the default carries its own
    // backticks because Row adds none to it.
    static const std::vector<Reference> s_keys = {
        {"TrustedCerts", PATH, ABSOLUTE_PATH, "`cacerts.pem` in the folder of the driver library",
            "PEM file of the CA certificates that the service's TLS certificate must chain to; not read with "
            "UseSystemTrustStore=1."},
        {"UseSystemTrustStore", BOOLEAN, STRICT_BOOLEAN, "`0`",
            "Trusts the system's CA certificates in place of the TrustedCerts file."},
        {"AllowHostNameCNMismatch", BOOLEAN, STRICT_BOOLEAN, "`0`",
            "Accepts a trusted server certificate that names another host."},
        {"Min_TLS", TEXT, "1.0 (or 0), 1.1 (or 1), 1.2 (or 2), 1.3 (or 3), unrestricted", "`1.2`",
            "The lowest TLS version accepted; another text keeps the default. With 1.3 results stay on pages."},
        {"LogLevel", TEXT, LOG_LEVELS,
            "the driver-wide `LogLevel`",
            "Level of the connection's log; the other log keys of the connection are read only with it."},
        {"LogPath", PATH, "", "`.` (the working folder)", "Folder of the connection's log file."},
        {"UseLogPrefix", BOOLEAN, TABLE_BOOLEAN, "`0`",
            "Log file names begin with the user's name and the process id."},
        {"LogFileCount", UNSIGNED, "", "`50`", "Log files kept for the connection; 0 or a text that is no number: 50."},
        {"LogFileSize", UNSIGNED, "bytes, or a number with K, M or G (B after it allowed)", "`20971520`",
            "Size a log file may reach before the next one begins."},
    };
    return s_keys;
}

// Connection keys read by name when the connection is set up. None of them is secret.
const std::vector<Reference>& SetupConnectionKeys()
{
    // Says what happens to an unusable text because the introduction's rule, that such a value
    // fails the connect, covers just the tables of ConnectionSections. These keys stand in a later
    // table and fall back to their defaults.
    static const char* const NAME_LENGTH = "0 to 65535; another text keeps the default";
    // As with the other keys read by name, each entry has to state its type: Row gets no default
    // for it and reports a null type as a problem.
    static const std::vector<Reference> s_keys = {
        {"MaxCatalogNameLen", UNSIGNED, NAME_LENGTH, "`128`", "SQL_MAX_CATALOG_NAME_LEN of SQLGetInfo."},
        {"MaxSchemaNameLen", UNSIGNED, NAME_LENGTH, "`1024`", "SQL_MAX_SCHEMA_NAME_LEN of SQLGetInfo."},
        {"MaxTableNameLen", UNSIGNED, NAME_LENGTH, "`1024`", "SQL_MAX_TABLE_NAME_LEN of SQLGetInfo."},
        {"MaxColumnNameLen", UNSIGNED, NAME_LENGTH, "`128`", "SQL_MAX_COLUMN_NAME_LEN of SQLGetInfo."},
        {"ConfigsFromFileDSN", LIST, "key names separated by commas", "",
            "Keys whose values are taken from the section `[ODBC]` of the file DSN that FILEDSN, else FILEDSNPATH, "
            "names, in place of the connection string's."},
        {"FILEDSN", PATH, "", "", "The file DSN of ConfigsFromFileDSN (the driver manager reads it too)."},
        {"FILEDSNPATH", PATH, "", "", "The file DSN of ConfigsFromFileDSN when FILEDSN is not given."},
        {"ConfigValToTest", TEXT, "", "",
            "For checking a set-up: the connect fails with a diagnostic that shows the value the driver received "
            "for the key of this name; a secret key is refused."},
    };
    return s_keys;
}

// Driver-wide keys of the driver's table: further names of a key (no property of their own).
const std::vector<std::pair<std::string, std::string>>& DriverKeyAliases()
{
    // Each pair is the further name, then the main name it stands for. Both pairs here lead to
    // EnableYCD, whose row therefore shows EnableHVQ and EnableHavenVault in its Aliases column,
    // in this order. Print checks that the driver declares each first name; a second name that
    // DriverKeys() does not describe leaves the alias reported as undescribed.
    static const std::vector<std::pair<std::string, std::string>> s_aliases = {
        {"EnableHVQ", "EnableYCD"}, {"EnableHavenVault", "EnableYCD"}};
    return s_aliases;
}

// The keys of the driver's own property table, in the order they are printed. Print matches them
// by name with that table and reports a difference on either side, so a key added to the driver
// without an entry here stops the printing.
const std::vector<Reference>& DriverKeys()
{
    // Types are null and default texts empty throughout, because Print passes Row the default of
    // the property for each of these keys. Giving either one here is reported as a problem.
    static const std::vector<Reference> s_keys = {
        {"MaxThreads", nullptr, "1 to 32767; -32768 to 0 keep 8; another text fails every environment's allocation", "",
            "Workers that fetch result pages ahead of the one being read."},
        {"ProxyHost", nullptr, "", "", "Host of the HTTP proxy of connections that name none of their own."},
        {"ProxyPort", nullptr, "", "",
            "Port of that proxy; read with ProxyHost, which needs it: without it, or with a text that is no number, "
            "every environment's allocation fails."},
        {"ProxyPwd", nullptr, "", "", "Password at that proxy; read with ProxyHost and ProxyUid."},
        {"ProxyUid", nullptr, "", "", "User name at that proxy; read with ProxyHost."},
        {"EnableYCD", nullptr, TABLE_BOOLEAN, "", "EnableYCD of connections that do not give it."},
    };
    return s_keys;
}

// Driver-wide keys of the configuration file read by name.
const std::vector<Reference>& NamedDriverKeys()
{
    // Some names also stand in NamedConnectionKeys() with other rules, so the two lists cannot
    // share entries. UseLogPrefix is `0` by default for a connection and `1` here, and the text
    // "yes" turns it on there but counts as off here, where only "1" or "true" is on.
    static const std::vector<Reference> s_keys = {
        {"LogLevel", TEXT, LOG_LEVELS, "`Off`",
            "Level of the driver's log, and of connections that give none."},
        {"LogPath", PATH, "", "`.` (the working folder)", "Folder of the log files."},
        {"UseLogPrefix", BOOLEAN, STRICT_BOOLEAN, "`1`",
            "Log file names begin with the user's name and the process id."},
        {"LogFileCount", UNSIGNED, "", "`50`", "Log files kept."},
        {"LogFileSize", UNSIGNED, "bytes, or a number with K, M or G (B after it allowed)", "`20971520`",
            "Size a log file may reach before the next one begins."},
        {"ERRORMESSAGESPATH", PATH, "", "the folder of the driver library",
            "Folder of the message files (one folder per locale); a relative path is taken from the driver's "
            "folder."},
        {"DriverLocale", TEXT, "", "`en-US`", "Locale of the diagnostics' texts."},
        {"SWAPFILEPATH", PATH, "", "`/tmp`", "Folder of the files that large results swap to."},
    };
    return s_keys;
}

// Further driver-wide keys of the configuration file, read by the layers beneath the driver.
const std::vector<Reference>& TuningKeys()
{
    // Nothing compares these entries with the code that reads the keys, so a changed default or
    // range has to be carried over by hand. A default in words, such as "off", stands without
    // backticks to set it apart from a literal value.
    static const std::vector<Reference> s_keys = {
        {"LogNamespace", TEXT, "", "empty: every line",
            "Only log lines whose namespace begins with this text are written."},
        {"MemoryManagerStrategy", UNSIGNED, "1 to 3", "`2`",
            "1 keeps temporary result data in memory; 2 and 3 may swap it to files in SWAPFILEPATH."},
        {"MemoryManagerMemoryLimit", UNSIGNED, "1 or more", "`1024`", "Memory for temporary result data, in MiB."},
        {"MemoryManagerThresholdPercent", UNSIGNED, "0 to 100", "`80`",
            "Share of that memory from which temporary data swaps to files."},
        {"MemoryManagerSwapDiskLimit", UNSIGNED, "", "`0` (no limit)", "Room of all swap files, in MiB."},
        {"EncryptSwapFile", TEXT, "`1` turns it on", "off", "Swap files are encrypted."},
        {"EnableFIPS", BOOLEAN, TABLE_BOOLEAN, "`0`", "OpenSSL runs in its FIPS mode."},
        {"OPENSSLWRAPPER_LIB_NAME", TEXT, "", "", "File name of the OpenSSL library to load in place of the usual one."},
        {"EnableODBCHandleValidation", BOOLEAN, TABLE_BOOLEAN, "`0`",
            "Every handle the application passes is checked against the handles the driver made."},
        {"DRIVERMANAGERENCODING", TEXT, "UTF-8, UTF-16, UTF-32", "the detected driver manager's",
            "Encoding of the wide-character calls of the driver manager."},
        {"ANSIENCODING", TEXT, "", "the platform's",
            "Encoding of the narrow-character calls; the environment variable ORVEX_APP_ANSI_ENCODING comes first."},
        {"OverrideDM", TEXT, "iODBC, UnixODBC, UnixODBC-Old, Orvex, DDDM (any case)", "the loading driver manager",
            "The driver manager that the driver takes itself to be loaded by."},
        {"ODBCInstLib", PATH, "", "the driver manager's", "The odbcinst library that reads odbc.ini for the driver."},
        {"DisableOptimizedEncodingConverter", BOOLEAN, TABLE_BOOLEAN, "`0`",
            "On: text is converted with the platform's converters in place of the driver's own."},
        {"TRACETOSTDERR", TEXT, "`1` turns it on", "off", "The internal trace goes to standard error."},
        {"TR4CE", TEXT, "", "", "Settings of the internal trace (levels and file)."},
    };
    return s_keys;
}

// Turns the Variant type of a declared default into the word for the Type column, so the reference
// cannot contradict the tables.
std::string TypeOf(const Variant& in_default)
{
    switch (in_default.GetValueType())
    {
    // The width of a number is dropped on purpose of the column: a 16-bit and a 64-bit default
    // both read "unsigned integer". A narrower range has to be told in the allowed values, as
    // MaxThreads does with "1 to 32767".
    case Variant::TYPE_BOOL:
        return BOOLEAN;
    case Variant::TYPE_UINT16:
    case Variant::TYPE_UINT32:
    case Variant::TYPE_UINT64:
        return UNSIGNED;
    case Variant::TYPE_INT16:
    case Variant::TYPE_INT32:
    case Variant::TYPE_INT64:
        return INTEGER;
    // Takes in the text types and also whatever other type a Variant may hold. A new kind of
    // default therefore prints as "text" without a problem being raised, until it gets a case of
    // its own.
    default:
        return TEXT;
    }
}

// Sets a value as Markdown code. An empty text stays empty, so that a key whose default is the
// empty text gets a blank cell and not a stray pair of backticks.
std::string Code(const std::string& in_text)
{
    return in_text.empty() ? std::string() : "`" + in_text + "`";
}

// The Aliases cell: the names A and B become `A`, `B`, and an empty list becomes an empty cell.
std::string Joined(const std::vector<std::string>& in_names)
{
    std::string text;
    for (const std::string& name : in_names)
    {
        // The separator depends on what has been gathered so far, so the first name gets none. The
        // parentheses keep the choice apart from the addition.
        text += (text.empty() ? "" : ", ") + Code(name);
    }
    return text;
}

// The problems found, each on a line; nothing is printed while there is one.
typedef std::vector<std::string> Problems;

// Row writes its seven cells in this order, so a column added or moved here has to change there as
// well. The closing line break lets the first row follow directly, as a Markdown table needs.
const char* const HEADER = "| Key | Aliases | Type | Default | Allowed values | Secret | What it does |\n"
                           "|---|---|---|---|---|---|---|\n";

// One row; the default and type come from the key table when it holds a default.
std::string Row(const std::vector<std::string>& in_names, const Reference& in_reference, const Variant* in_default,
    bool in_isSecret, Problems& io_problems)
{
    // The pointer in_default decides between two sources: not null, the table gives type and
    // default and the reference must give neither; null, the reference must give the type and may
    // give a default. A breach is noted and the row is still built, so that one run gathers all
    // the problems. in_names needs at least one name, the main one first.
    std::string type;
    std::string defaultText;
    if (nullptr != in_default)
    {
        if (nullptr != in_reference.m_type)
        {
            // A type written in both places could drift apart, so a second one is refused even
            // when the two agree.
            io_problems.push_back(in_names[0] + ": its default declares its type; the reference must not");
        }
        type = TypeOf(*in_default);
        defaultText = Code(in_default->GetStringValue());
        // Tests the first character: an empty text passes, any other is a second statement of the
        // default.
        if (*in_reference.m_defaultText)
        {
            io_problems.push_back(in_names[0] + ": its default is declared; the reference must not give one");
        }
    }
    else
    {
        if (nullptr == in_reference.m_type)
        {
            io_problems.push_back(in_names[0] + ": no default declares its type; the reference must");
        }
        // The test for null is needed although the problem is already noted: assigning a null
        // pointer to a std::string is undefined, and the run goes on to look for further problems.
        type = in_reference.m_type ? in_reference.m_type : "";
        // Taken as written, without Code(), since it may be a phrase such as "the driver-wide
        // `LogLevel`" in which only a part is a literal value.
        defaultText = in_reference.m_defaultText;
    }
    // Leaves out the main name, which has its own column. With a single name the range is empty
    // and so is the cell.
    const std::vector<std::string> aliases(in_names.begin() + 1, in_names.end());
    return "| " + Code(in_names[0]) + " | " + Joined(aliases) + " | " + type + " | " + defaultText + " | " +
           in_reference.m_allowed + " | " + (in_isSecret ? "yes" : "no") + " | " + in_reference.m_description + " |\n";
}

// Keys without a default in the tables, none of them secret.
void PrintNamedKeys(std::ostream& io_out, const char* in_heading, const std::vector<Reference>& in_keys,
    Problems& io_problems)
{
    // The heading may carry an introductory sentence after it. The blank line that follows it here
    // is what makes Markdown see the header as the start of a table.
    io_out << in_heading << "\n\n" << HEADER;
    for (const Reference& key : in_keys)
    {
        // The braces make a list of one name, so the Aliases cell is empty. The null default makes
        // Row demand a type, and the fixed false prints "no" under Secret: a secret key must not
        // be put into a list printed this way.
        io_out << Row({key.m_name}, key, nullptr, false, io_problems);
    }
}

// Builds the whole reference in memory and compares the lists above with the driver's tables on
// the way. It does not stop at a problem, so the returned text may be incomplete, and the caller
// must look at io_problems before using it. The text must depend on nothing but the tables and
// lists, because --check compares it byte for byte.
std::string Print(Problems& io_problems)
{
    std::ostringstream out;
    // Parts of this text rest on the code above: "1 or 0" quotes TABLE_BOOLEAN, and "the first six
    // tables" means those of ConnectionSections(). They have to be changed together, as nothing
    // checks them.
    out << "# Connection keys\n\n"
           "<!-- Printed by the program tools/connection_keys.cpp from the driver's key tables: after a change of\n"
           "     the keys, run `build/plain/tools/connection_keys > docs/connection-keys.md`. The test\n"
           "     Docs.connection_keys fails while this file and the tables disagree. -->\n\n"
           "Connection keys go into the connection string (`Key=value;`, a value with `;` or `}` in braces:\n"
           "`Key={a;b}`) or into the DSN's section of odbc.ini. Aliases are tried after the name, in the order\n"
           "shown. Secret values show as asterisks in the logs; with `SAVEFILE`, the completed connection\n"
           "string that the driver manager saves leaves out the secrets given in the clear (their `_Enc` forms\n"
           "stay).\n"
           "Driver-wide keys go into the section `[Driver]` of the driver's configuration file (see the\n"
           "README's \"Commands\"). Samples of the three files for each authentication mechanism:\n"
           "[samples](samples/).\n\n"
           "Keys match without regard to case. A key given twice in a connection string keeps its first\n"
           "value; a key of the DSN's section counts only where the connection string does not give it.\n"
           "The driver manager finds the driver by its own rules: unixODBC by whichever of `DSN` and `DRIVER`\n"
           "comes first, with the last value of one given twice; iODBC by `DRIVER` wherever it stands, with\n"
           "the first value. A string should name each of them once.\n\n"
           "A boolean whose allowed values read \"1 or 0\" is off for an empty text, `false`, `no` (any case) or\n"
           "a single `0`, `f` or `n` (any case), and on for anything else. An unsigned integer of the first six\n"
           "tables takes 0 to 4294967295 unless its allowed values say otherwise; a value outside its range, or a\n"
           "text that is no number, fails the connect.\n\n";

    const std::map<VConnectionPropertyKey, std::vector<std::string>>& names = V_CONNECTION_PROPERTY_NAMES_MAP();
    const std::map<VConnectionPropertyKey, Variant>& defaults = V_CONNECTION_PROPERTY_DEFAULT_MAP();
    // The tables are keyed by enumerator while the reference goes by name, so this turns the name
    // table round. Being sorted by name, it also reports undescribed keys in alphabetical order.
    std::map<std::string, VConnectionPropertyKey> byName;
    for (const auto& entry : names)
    {
        // The first name is the main one and the rest are aliases. A key declared without a name
        // would make at(0) throw.
        byName.emplace(entry.second.at(0), entry.first);
    }
    // Serves two checks: an insertion that fails shows a key described twice, and a name still
    // absent after the loop shows a key not described.
    std::set<std::string> described;

    out << "## Connection keys\n\n";
    for (const Section& section : ConnectionSections())
    {
        out << "### " << section.m_title << "\n\n" << HEADER;
        for (const Reference& reference : section.m_keys)
        {
            const auto found = byName.find(reference.m_name);
            if (found == byName.end())
            {
                io_problems.push_back(std::string(reference.m_name) + ": described, but no connection key has this name");
                // Without a key there are no aliases, default or secret flag to look up, so no row
                // can be made.
                continue;
            }
            // The second member of the result is false when the name was there already, in this
            // section or an earlier one. The row is still written, which does no harm because a
            // problem keeps the text from being used.
            if (!described.insert(reference.m_name).second)
            {
                io_problems.push_back(std::string(reference.m_name) + ": described twice");
            }
            // Having no default is a regular state of a key, Catalog being one, so a failed search
            // is no problem here. Row gets a null pointer and then insists on a type in the
            // reference.
            const auto defaultValue = defaults.find(found->second);
            // at() cannot throw, since the enumerator came from this very map. The pointer leads
            // into the defaults map, and nothing is copied.
            out << Row(names.at(found->second), reference,
                (defaultValue == defaults.end()) ? nullptr : &defaultValue->second,
                IsSensitiveConnectionKey(found->second), io_problems);
        }
        out << "\n";
    }
    // The opposite direction of the check above: that one finds descriptions without a key, this
    // one finds keys without a description. Both are needed to catch a renamed key, which shows up
    // once in each.
    for (const auto& entry : byName)
    {
        if ((described.count(entry.first) == 0) && (Unlisted().count(entry.first) == 0))
        {
            io_problems.push_back(entry.first + ": a connection key without a description");
        }
    }

    PrintNamedKeys(out, "### TLS and the connection's log\n\nRead by name by the TLS set-up and by the connection's log.",
        NamedConnectionKeys(), io_problems);
    out << "\n";
    PrintNamedKeys(out, "### Name lengths and checks of the set-up\n\nRead by name when the connection is set up.",
        SetupConnectionKeys(), io_problems);

    out << "\n## Driver-wide keys\n\n"
           "### The driver's own\n\n"
        << HEADER;
    // The driver keeps names and properties in two maps with the same enumerators. A name that has
    // no property is a further name of another key and is covered through DriverKeyAliases().
    const std::map<VDriverPropertyKeys, std::string>& driverNames = VDriver::s_customDriverPropertyNames();
    const VDriverPropertyMap& driverProperties = VDriver::s_customDriverProperties();
    std::set<std::string> driverDescribed;
    for (const Reference& reference : DriverKeys())
    {
        // A starting value to have the variable initialised; it is not used unless the search
        // below replaces it and sets found.
        VDriverPropertyKeys key = MAX_THREADS;
        bool found = false;
        for (const auto& entry : driverNames)
        {
            // The second condition refuses a name that has no property behind it, such as a pure
            // alias described as a key of its own. It also ensures that at(key) further down finds
            // an entry.
            if ((entry.second == reference.m_name) && (driverProperties.count(entry.first) > 0))
            {
                key = entry.first;
                found = true;
            }
        }
        if (!found)
        {
            io_problems.push_back(std::string(reference.m_name) + ": described, but no driver-wide key has this name");
            continue;
        }
        driverDescribed.insert(reference.m_name);
        // The main name has to come first: Row prints element 0 as the key and the rest as its
        // aliases.
        std::vector<std::string> keyNames = {reference.m_name};
        for (const auto& alias : DriverKeyAliases())
        {
            if (alias.second == reference.m_name)
            {
                keyNames.push_back(alias.first);
                // Counts the alias as described along with its key, or the loop over all driver
                // names would report it.
                driverDescribed.insert(alias.first);
            }
        }
        const VConfigurationProperty& property = driverProperties.at(key);
        // A named local, so that Row can be given an address that stays valid for the call.
        const Variant defaultValue = property.GetDefaultValue();
        out << Row(keyNames, reference, &defaultValue, property.IsSensitive(), io_problems);
    }
    // Catches a key or further name added to the driver alone. The message appears for an alias
    // too, and the cure there is a pair in DriverKeyAliases().
    for (const auto& entry : driverNames)
    {
        if (driverDescribed.count(entry.second) == 0)
        {
            io_problems.push_back(entry.second + ": a driver-wide name without a description");
        }
    }
    // Catches an alias that the driver has dropped. Without this loop its name would go on being
    // printed, since the alias column is filled from DriverKeyAliases() without a look at the
    // driver's names.
    for (const auto& alias : DriverKeyAliases())
    {
        bool declared = false;
        for (const auto& entry : driverNames)
        {
            // Keeps a match once it is found, whatever names follow.
            declared = declared || (entry.second == alias.first);
        }
        if (!declared)
        {
            io_problems.push_back(alias.first + ": described as a further name, but the driver has no such name");
        }
    }

    out << "\n";
    PrintNamedKeys(out, "### Logs, messages and swap files\n\nRead by name from the configuration file.",
        NamedDriverKeys(), io_problems);
    out << "\n";
    PrintNamedKeys(out, "### Tuning and diagnosis\n\nRead by name from the configuration file by the layers beneath the "
                        "driver.",
        TuningKeys(), io_problems);
    return out.str();
}

} // namespace

// Exit codes: 0 for a printed reference or a matching file, 1 for a file that differs, 2 for wrong
// arguments or for lists that do not fit the tables. A caller can thus tell an outdated document,
// which printing again cures, from a reference that has to be edited first.
int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is not read when it is missing.
    const bool check = (argc == 3) && (0 == std::strcmp(argv[1], "--check"));
    if ((argc != 1) && !check)
    {
        std::cerr << "usage: connection_keys [--check <file>]\n";
        return 2;
    }
    Problems problems;
    const std::string text = Print(problems);
    // Comes before both modes, so --check fails as well while the lists and the tables disagree,
    // even if the file happens to match. The problems go to standard error and standard output
    // stays empty, which keeps half a reference out of a redirected file.
    if (!problems.empty())
    {
        for (const std::string& line : problems)
        {
            std::cerr << line << "\n";
        }
        return 2;
    }
    if (!check)
    {
        // Written without anything added, because --check compares the file with exactly this
        // text.
        std::cout << text;
        return 0;
    }
    std::ifstream file(argv[2], std::ios::binary);
    // The extra parentheses round the first argument are needed: without them the line would
    // declare a function and not a string.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The whole texts decide the result; the comparison by lines below only finds the place to
    // name.
    if (written == text)
    {
        return 0;
    }
    // The first line that differs, so that the failure says where.
    std::istringstream a(written);
    std::istringstream b(text);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number)
    {
        // Both streams are read before either result is tested, so they stay on the same line
        // number. Reading the second one only after a success of the first would lose that step.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Reached when no line differs although the texts do, as with a line break missing at the
        // very end: getline gives the same lines with or without it.
        if (!moreA && !moreB)
        {
            break;
        }
        if (!moreA || !moreB || (lineA != lineB))
        {
            std::cerr << argv[2] << ":" << number << " differs from the key tables.\n  file:    "
                      << (moreA ? lineA : "(end)") << "\n  printed: " << (moreB ? lineB : "(end)") << "\n"
                      << "Print it again: connection_keys > " << argv[2] << "\n";
            // Stops at the first difference, since a single inserted line would make nearly all
            // the later ones differ too.
            break;
        }
    }
    // Both ways out of the loop lead here, since the texts are already known to be unequal.
    return 1;
}
