/*
 * Turns ODBC connection settings into a working session with the warehouse service and serves the
 * data-store calls made on it. Construction fills the property map and the fixed driver
 * properties; the settings check reports missing keys; HandleConnect then parses the settings into
 * m_settings, builds the authenticator, puts the client manager and the transaction client on top
 * of it and asks for the first token. Statements are given the connection's settings, session
 * context and client manager. Disconnect and a handle reset drop the session id under the
 * context's lock, so the next job starts a new session.
 */
#include "VConnection.h"

#include "Source/Core/ConnectionPropertyKeyNames.h"
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSLogger.h"
#include "DriverSupport/Core/DSLoggerFactory.h"
#include "DriverSupport/Core/ITranslatableException.h"
#include "Source/Core/ProxyBuilder.h"
#include "Source/Core/VConnectionPropertyTables.h"
#include "Source/Core/VDriver.h"
#include "Source/Core/VStatement.h"
#include "Source/Core/VantuErrorComponents.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IStatement.h"
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Support/AttributeData.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IWarningListener.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/StringHelpers.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VUtilities.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VTransactionClient.h"
#include "Source/DataEngine/VDataEngine.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/Authentication/IncompleteJsonError.h"
#include "Source/VantuAPI/Authentication/JsonParsingException.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VApplicationDefaultCredentialsAuth.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"
#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"

#include <boost/algorithm/string/predicate.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Orvex::Support;
using namespace Orvex::DSI;
using namespace Orvex::DriverSupport;
using Orvex::Vantu::Authentication::VAuthFailException;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {

namespace {

const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VConnection";

// A plain-text error: the ODBC layer reports it as a general error with this message.
[[noreturn]] void ThrowText(const char* in_text)
{
    ORVEX_TRACE(1, "Throwing: %s", in_text);
    // The thrown object is the bare pointer, so the text has to outlive the unwinding; callers
    // pass string literals and must go on doing so.
    throw in_text;
}

// Decodes explicitly as UTF-8. It is used for text that comes from settings, such as a catalog or
// a property name, which may hold characters outside ASCII.
orvex_wstring Wide(const std::string& in_utf8)
{
    orvex_wstring text;
    text.SetFromUTF8(in_utf8);
    return text;
}

// What CONVERT turns each type into (SQL_CVT_ bits), with SQL_VARCHAR (0x100) standing for the one
// character type it takes: SQL_WVARCHAR (0x800000) in its place when text is reported wide.
const std::uint32_t CVT_VARCHAR = 0x100;
const std::uint32_t CVT_WVARCHAR = 0x800000;
// The rows hold the narrow-text form and ApplyConvertClaims derives the wide one. The BIGINT row
// 0x5180 loses 0x100, which leaves 0x5080, and gains 0x800000, which makes 0x805080. Source types
// missing from this table are reported with 0 by SetConnectionPropertyValues, apart from the two
// character types, which ApplyConvertClaims sets.
const std::pair<DSIConnPropertyKey, std::uint32_t> CONVERT_TARGETS[] = {
    {DSI_CONN_SUPPORTED_SQL_BIGINT_CONVERSIONS, 0x5180},    // DOUBLE, VARCHAR, BIT, BIGINT
    {DSI_CONN_SUPPORTED_SQL_BIT_CONVERSIONS, 0x5100},       // VARCHAR, BIT, BIGINT
    {DSI_CONN_SUPPORTED_SQL_DOUBLE_CONVERSIONS, 0x4180},    // DOUBLE, VARCHAR, BIGINT
    {DSI_CONN_SUPPORTED_SQL_DATE_CONVERSIONS, 0x28100},     // VARCHAR, DATE, TIMESTAMP
    {DSI_CONN_SUPPORTED_SQL_TIME_CONVERSIONS, 0x10100},     // VARCHAR, TIME
    {DSI_CONN_SUPPORTED_SQL_TIMESTAMP_CONVERSIONS, 0x8100}, // VARCHAR, DATE
    {DSI_CONN_SUPPORTED_SQL_VARBINARY_CONVERSIONS, 0x900},  // VARCHAR, VARBINARY
};
// The character type's own row: DOUBLE, VARCHAR, VARBINARY, BIT, BIGINT, DATE, TIME, TIMESTAMP.
const std::uint32_t CONVERT_TEXT_TARGETS = 0x3D980;
// SQL_FN_CVT_CONVERT and SQL_FN_CVT_CAST.
const std::uint32_t FN_CVT_CONVERT = 0x1;
const std::uint32_t FN_CVT_CAST = 0x2;

const char* EnabledText(bool in_flag)
{
    return in_flag ? "enabled" : "disabled";
}

// Turkish and Azerbaijani pair the dotted and the dotless i differently from other languages,
// which changes what a case-insensitive comparison of key names finds. The answer picks the
// comparison mode for the settings dump; without a platform object the ordinary mode is used.
bool IsTurkic()
{
    Platform* const platform = Platform::GetPlatform();
    if (!platform)
    {
        return false;
    }
    const std::string language = platform->GetLocaleLanguage().GetAsUTF8();
    return language == "tr" || language == "az";
}

// The names of every connection key marked secret.
const std::vector<std::string>& SecretKeyNames()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The language makes this initialization run once even with several connections
    // opening in parallel. A secret property adds its whole list of names, aliases included.
    static const std::vector<std::string> s_names = [] {
        std::vector<std::string> names;
        for (const auto& entry : V_CONNECTION_PROPERTY_NAMES_MAP())
        {
            if (IsSensitiveConnectionKey(entry.first))
            {
                names.insert(names.end(), entry.second.begin(), entry.second.end());
            }
        }
        return names;
    }();
    return s_names;
}

[[noreturn]] void ThrowAuthenticatorMissing(const Authentication::VAuthType& in_type, const char* in_what)
{
    std::string name;
    // GetDisplayName raises for a value it has no name for. The handler keeps that from replacing
    // the real error: an unnamed value 42 is reported as "mechanism 42".
    try
    {
        name = in_type.GetDisplayName().GetAsUTF8();
    }
    catch (const std::out_of_range&)
    {
        name = "mechanism " + std::to_string(in_type.GetValue());
    }
    ORVEX_THROW(VAuthFailException(
        "No authenticator for " + name + " (OAuthMechanism=" + std::to_string(in_type.GetValue()) +
        "): " + in_what + " is not available in this build of the driver, so the connection cannot authenticate."));
}

// A builder from the key text as JSON, else from the text as a file path. When the file cannot be opened
// either, an absolute path reports the file's error with its path, any other text the JSON error (a
// key text is a secret, a path is not); both attempts are logged.
template <typename Builder>
std::shared_ptr<Builder> FromJsonOrPath(ILogger* in_log, const VantuSettings& in_settings, const std::string& in_text,
    const char* in_jsonFailure, const char* in_retry)
{
    try
    {
        return Builder::FromJson(in_log, in_settings, in_text);
    }
    catch (const JsonParsingException& e)
    {
        // Kept now because a bare throw inside the nested handler below would raise the file
        // error, not this one.
        const std::exception_ptr first = std::current_exception();
        const std::string message = e.GetErrorMessage();
        // The two texts work in one of two ways. With in_retry given, in_jsonFailure is logged as
        // plain text and in_retry is a format taking the JSON message. With in_retry null,
        // in_jsonFailure is itself the format and must contain exactly one %s for that message.
        if (in_retry)
        {
            ERROR_LOG(in_log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", "%s", in_jsonFailure);
            ERROR_LOG(in_log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", in_retry, message.c_str());
        }
        else
        {
            ERROR_LOG(in_log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", in_jsonFailure, message.c_str());
        }
        try
        {
            // The path type selects the overload that opens a file. Only a failure to open it is
            // handled below; an error raised for the contents of a file that did open goes
            // straight to the caller.
            return Builder::FromJson(in_log, in_settings, boost::filesystem::path(in_text));
        }
        catch (const VantuOAuthExceptions::VOAuthKeyOpenFailException& open)
        {
            ERROR_LOG(in_log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication",
                "Encountered error when trying to parse as a JSON file. Last error message: %s",
                open.GetMessageParams().empty() ? "" : open.GetMessageParams().back().GetAsUTF8().c_str());
            // "/keys/a.json" therefore reports that the file could not be opened, while a damaged
            // text starting with "{" reports the JSON error and does not appear as a path in the
            // message.
            if (!in_text.empty() && '/' == in_text.front())
            {
                throw;
            }
            std::rethrow_exception(first);
        }
    }
}

} // namespace

// Shared by the connections of the process and atomic, so two connections opened at once get
// different log numbers.
std::atomic<std::uint32_t> VConnection::s_counter(0);

// The context receives the address of the session flag, not its value, because the flag is settled
// later, in ReadSessionSettings. Properties go into the map first, then the TLS defaults, the
// factories and the driver properties; the settings themselves are applied at connect.
VConnection::VConnection(IEnvironment* in_environment, bool in_odbc3Behavior) :
    DSCommonConnection(in_environment),
    m_propertyMap(new VConnectionPropertyMap()),
    m_authType(Authentication::SERVICE_ACCOUNT_JWT),
    m_context(&m_settings.m_enableSession),
    m_isConnected(false)
{
    // Every connection key with its secret flag; 17, 19 and 41 get their defaults here.
    const std::map<VConnectionPropertyKey, Variant>& defaults = V_CONNECTION_PROPERTY_DEFAULT_MAP();
    for (const auto& names : V_CONNECTION_PROPERTY_NAMES_MAP())
    {
        const VConnectionPropertyKey key = names.first;
        AutoPtr<Variant> defaultValue;
        // These two defaults belong to the product's identity and are fetched by name instead of
        // coming from the default table. BuildUserAccountAuth falls back to them when the
        // application gives no client id or secret.
        if (CLIENT_ID == key || CLIENT_SECRET == key)
        {
            const orvex_wstring& identity = DSProductHelper::GetDriverIDValue(
                orvex_wstring(CLIENT_ID == key ? L"default_client_id" : L"default_client_secret"));
            defaultValue.Reset(new Variant(identity.GetAsUTF8()));
        }
        else if (LARGE_RESULTS_DATASET_ID == key)
        {
            // The default is deliberately an empty text: ReadLargeResultsSettings has to tell "no
            // dataset given" from a given one before it may put in the default dataset.
            defaultValue.Reset(new Variant(std::string()));
        }
        else
        {
            // A key without an entry in the table keeps a null default pointer, and is inserted
            // all the same.
            const auto found = defaults.find(key);
            if (found != defaults.end())
            {
                defaultValue.Reset(new Variant(found->second));
            }
        }
        // Every named key gets an entry, whether or not it has a default. ValueOrDefault looks
        // keys up with at() and counts on finding them.
        m_propertyMap->Insert(key, VConnectionProperty(key, IsSensitiveConnectionKey(key), std::move(defaultValue)));
    }

    m_settings.m_odbc3Behavior = in_odbc3Behavior;
    DSSSLSettings& ssl = m_settings.m_sslSettings;
    // The starting value only; SetupSSLCertification lets Min_TLS replace it on connect.
    ssl.m_minTlsVersion = DSMinTLSVersion::TLS_1_2;
    ssl.m_ssl = true;
    ssl.m_enableCRLCache = true;
    ssl.m_useWincrypt = true;
    ssl.m_enableErrorMessageStandardization = true;
    ssl.m_useSystemTrustStore = DSProductHelper::GetUseSystemTrustStoreDefaultSetting();
    ssl.m_checkCertRevocation = DSProductHelper::GetCheckCertRevocationDefaultSetting();

    // GetLog() creates the connection's log on its first call, which happens here, before anything
    // below writes to it.
    m_sqlConverterFactory.Reset(new VSqlConverterFactory(GetLog()));
    m_sqlDataFactory.Reset(new VSqlDataFactory(GetLog()));

    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "VConnection");
    // Runs through this class's own SetProperty. No authenticator exists yet and m_isConnected is
    // false, so the refresh-model entry is just stored and triggers no token request.
    SetConnectionPropertyValues();
    VUtilities::MarkSensitiveConnKeys(m_sensitiveKeys);
    m_sqlConverterFactory->AssociateConversionFlagsSource(this);
}

VConnection::~VConnection()
{
    // Destroying a connection that had this flag on holds the calling thread for half a second
    // (500000 microseconds). Code that closes many such connections in a row pays that wait for
    // each one.
    if (m_settings.m_allowHtapiForLargeResults)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(500000));
    }
    // Released from the top down: the transaction client was made over the client manager, and the
    // client manager over the authenticator. Doing it in the body means that m_settings and the
    // log still exist while these go. They are shared pointers, so an object that a statement
    // still holds lives on until the statement lets go.
    m_codec.reset();
    m_transactionClient.reset();
    m_clientManager.reset();
    m_auth.reset();
    m_propertyReader.reset();
}

// ---- data-store properties -----------------------------------------------------------------

void VConnection::SetNumericProperty(DSIConnPropertyKey in_key, std::int64_t in_value)
{
    AttributeData* value = nullptr;
    // The property's declared type decides the width, since an attribute stored with another type
    // would not match what readers of the key expect. Callers pass values that fit: 70000 for a
    // 16-bit unsigned key would be stored as 4464. Types without a case of their own are stored as
    // unsigned 32-bit numbers.
    switch (DSIConnProperties::GetPropertyType(in_key))
    {
    case ATTR_UINT16:
        value = AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(in_value));
        break;
    case ATTR_INT16:
        value = AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(in_value));
        break;
    case ATTR_INT32:
        value = AttributeData::MakeNewInt32AttributeData(static_cast<std::int32_t>(in_value));
        break;
    default:
        value = AttributeData::MakeNewUInt32AttributeData(static_cast<std::uint32_t>(in_value));
        break;
    }
    // Ownership of the new attribute passes to SetProperty, which frees it even when it rejects
    // the value.
    SetProperty(in_key, value);
}

void VConnection::SetTextProperty(DSIConnPropertyKey in_key, const orvex_wstring& in_value)
{
    SetProperty(in_key, AttributeData::MakeNewWStringAttributeData(in_value));
}

void VConnection::SetConnectionPropertyValues()
{
    // Called by the constructor and again by HandleDoReset, so it holds only values that do not
    // depend on the settings. Whatever a connect derives from them must be applied again after
    // this method, or a reset would lose it.
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetConnectionPropertyValues");
    DSIPropertyUtilities::SetReadOnly(this, false);

    // Two of these are starting values: ApplyCatalogProperties fills in the current catalog on
    // connect and empties the quote character for the legacy dialect.
    const std::pair<DSIConnPropertyKey, const wchar_t*> texts[] = {
        {DSI_CONN_SCHEMA_TERM, L"dataset"},
        {DSI_CONN_CATALOG_TERM, L"project"},
        {DSI_CONN_TABLE_TERM, L"table"},
        {DSI_CONN_CATALOG_NAME_SEPARATOR, L"."},
        {DSI_CONN_IDENTIFIER_QUOTE_CHAR, L"`"},
        {DSI_CONN_DBMS_NAME, L"Corvanta"},
        {DSI_CONN_DBMS_VER, L"2"},
        {DSI_CONN_SERVER_NAME, L"Yondar"},
        {DSI_CONN_CURRENT_CATALOG, L""},
        {DSI_CONN_KEYWORDS, L""},
        {DSI_CONN_SPECIAL_CHARACTERS, L""},
        {DSI_CONN_ACCESSIBLE_TABLES, L"Y"},
        {DSI_CONN_CATALOG_NAME, L"Y"},
        {DSI_CONN_COLUMN_ALIAS, L"Y"},
        {DSI_CONN_EXPRESSIONS_IN_ORDERBY, L"Y"},
        {DSI_CONN_OUTER_JOINS, L"Y"},
        {DSI_CONN_PROCEDURES, L"Y"},
        {DSI_CONN_ACCESSIBLE_PROCEDURES, L"N"},
        {DSI_CONN_INTEGRITY, L"N"},
        {DSI_CONN_LIKE_ESCAPE_CLAUSE, L"N"},
        {DSI_CONN_MAX_ROW_SIZE_INCLUDES_LONG, L"N"},
        {DSI_CONN_MULT_RESULT_SETS, L"N"},
        {DSI_CONN_ORDER_BY_COLUMNS_IN_SELECT, L"N"},
        {DSI_CONN_ROW_UPDATES, L"N"},
    };
    for (const auto& entry : texts)
    {
        SetTextProperty(entry.first, orvex_wstring(entry.second));
    }

    // These go through SetNumericProperty, which picks the stored width, and then through
    // SetProperty with its checks. The transaction isolation is 8 because that is the one level
    // SetProperty stores; 1, 2 or 4 in this table would be dropped with a warning and another
    // number would raise from the constructor.
    const std::pair<DSIConnPropertyKey, std::int64_t> numbers[] = {
        {DSI_CONN_MAX_SCHEMA_NAME_LEN, 1024},
        {DSI_CONN_MAX_TABLE_NAME_LEN, 1024},
        {DSI_CONN_MAX_CATALOG_NAME_LEN, 128},
        {DSI_CONN_MAX_COLUMN_NAME_LEN, 128},
        {DSI_CONN_MAX_IDENTIFIER_LEN, 255},
        {DSI_CONN_MAX_COLUMNS_IN_TABLE, 10000},
        {DSI_CONN_MAX_TABLES_IN_SELECT, 1000},
        {DSI_CONN_CONCAT_NULL_BEHAVIOR, 0},
        {DSI_CONN_CORRELATION_NAME, 2},
        {DSI_CONN_IDENTIFIER_CASE, 3},
        {DSI_CONN_QUOTED_IDENTIFIER_CASE, 3},
        {DSI_CONN_NON_NULLABLE_COLUMNS, 0},
        {DSI_CONN_NULL_COLLATION, 1},
        {DSI_CONN_TXN_CAPABLE, 1},
        {DSI_CONN_REFRESH_MODEL, 0},
        {DSI_CONN_ANSI_APP, 0},
        {DSI_CONN_ALTER_DOMAIN, 0},
        {DSI_CONN_ALTER_TABLE, 0},
        {DSI_CONN_CATALOG_USAGE, 1},
        {DSI_CONN_AUTO_IPD, 1},
        {DSI_CONN_AUTOCOMMIT, 1},
        {DSI_CONN_CONNECTION_DEAD, 0},
        {DSI_CONN_PACKET_SIZE, 1024},
        {DSI_CONN_DATETIME_LITERALS, 4},
        {DSI_CONN_INSERT_STATEMENT, 0},
        // One row count for a parameter array, the total over its sets (SQL_PARC_NO_BATCH).
        {DSI_CONN_PARAM_ARRAY_ROW_COUNTS, 2},
        // One result set for each set of a parameter array that returns rows (SQL_PAS_NO_BATCH).
        {DSI_CONN_PARAM_ARRAY_SELECTS, 2},
        // Forward-only cursors: SQLFetchScroll with SQL_FETCH_NEXT (SQL_CA1_NEXT), read-only
        // concurrency, and SQL_ATTR_MAX_ROWS bounding query and catalog results
        // (SQL_CA2_READ_ONLY_CONCURRENCY | SQL_CA2_MAX_ROWS_SELECT | SQL_CA2_MAX_ROWS_CATALOG).
        {DSI_CONN_FORWARD_ONLY_CURSOR_ATTRIBUTES1, 0x1},
        {DSI_CONN_FORWARD_ONLY_CURSOR_ATTRIBUTES2, 0x881},
        {DSI_CONN_STOP_ON_ERROR, 2},
        {DSI_CONN_SQL_CONFORMANCE, 1},
        {DSI_CONN_SYSTEM_FUNCTIONS, 4},
        {DSI_CONN_UNION, 0},
        {DSI_CONN_SQL92_DATETIME_FUNCTIONS, 7},
        {DSI_CONN_SQL92_GRANT, 0},
        {DSI_CONN_SQL92_REVOKE, 0},
        {DSI_CONN_SQL92_STRING_FUNCTIONS, 207},
        {DSI_CONN_SQL92_VALUE_EXPRESSIONS, 2},
        {DSI_CONN_TRANSACTION_ISOLATION, 8},
        {DSI_CONN_DEFAULT_TXN_ISOLATION, 8},
        {DSI_CONN_TXN_ISOLATION_OPTION, 8},
        {DSI_CONN_SUPPORTED_SQL_BINARY_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_CHAR_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_GUID_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_DECIMAL_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_FLOAT_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_INTEGER_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_INTERVAL_YEAR_MONTH_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_INTERVAL_DAY_TIME_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_LONGVARBINARY_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_LONGVARCHAR_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_NUMERIC_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_REAL_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_SMALLINT_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_TINYINT_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_WCHAR_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_WLONGVARCHAR_CONVERSIONS, 0},
        {DSI_CONN_SUPPORTED_SQL_WVARCHAR_CONVERSIONS, 0},
    };
    for (const auto& entry : numbers)
    {
        SetNumericProperty(entry.first, entry.second);
    }
    // Claims for the standard dialect with narrow text, to have defined values before the settings
    // are known. ApplyTextTypeSettings replaces them on connect, and HandleDoReset does so after a
    // reset.
    ApplyConvertClaims(true, false);
    // Otherwise the driver name is left as the base class has it.
    if (DSProductHelper::GetUseFileNameForSqlDriverName())
    {
        SetTextProperty(DSI_CONN_DRIVER_NAME, DSDirectoryUtils::GetDriverLibFileName());
    }
}

// ---- logging -------------------------------------------------------------------------------

ILogger* VConnection::GetLog()
{
    // Created on demand and then reused, so later calls return the same logger. The constructor
    // already makes the first call, which means that the creation does not race with threads using
    // a finished connection.
    if (!m_log)
    {
        // fetch_add returns the value before the increment, so the first connection of the process
        // gets the number 0.
        const std::uint32_t number = s_counter.fetch_add(1);
        AutoPtr<DSLogger> logger = DSLoggerFactory::CreateLogger(
            DSProductHelper::GetStandardizedConnectionLogFileName(static_cast<std::uint64_t>(number)));
        m_log.reset(logger.Detach());
    }
    return m_log.get();
}

DSLogger* VConnection::GetDSLogger()
{
    // Unlike GetLog, this creates nothing and would give null before the first GetLog call.
    return m_log.get();
}

// ---- connect -------------------------------------------------------------------------------

std::uint32_t VConnection::PropertyUInt32(DSIConnPropertyKey in_key)
{
    // Used for the login and connection timeouts, where a null attribute and a property that was
    // never set both mean the same as 0. The handler keeps an unset property from failing the
    // connect.
    try
    {
        const AttributeData* const value = GetProperty(in_key);
        return (nullptr == value) ? 0 : value->GetUInt32Value();
    }
    catch (const ErrorException&)
    {
        // Never set: no limit.
        return 0;
    }
}

Variant VConnection::ValueOrDefault(VConnectionPropertyKey in_key) const
{
    // Returns the property's value without asking HasValue first, in contrast to the reader's
    // GetOptionalSetting. The key must be one the constructor put into the map.
    return m_propertyMap->at(in_key).GetValue();
}

void VConnection::HandleConnect(const DSIConnSettingRequestMap& in_settings)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "HandleConnect");
    // Handled before the rest of the connect, so that the lines logged from here on can carry the
    // activity id.
    const auto activity = in_settings.find(orvex_wstring(L"ActivityId"));
    if (activity != in_settings.end())
    {
        DSLoggerFactory::SetActivityId(activity->second.GetWStringValue(), GetDSLogger());
    }
    // The test spares the platform lookup when the line would not be written. A missing platform
    // object gives an empty application name, not an error.
    if (GetLog()->GetLogLevel() > LOG_WARNING)
    {
        Platform* const platform = Platform::GetPlatform();
        const std::string application = platform ? platform->GetApplicationName().GetAsUTF8() : std::string();
        INFO_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "HandleConnect", "%s loaded the 32-bit driver.",
            application.c_str());
    }
    // SQL_ATTR_LOGIN_TIMEOUT bounds the whole connect, token requests included.
    const CorvantaApi::V3::VTransferDeadline::Scope loginLimit(
        CorvantaApi::V3::VTransferDeadline::LOGIN, PropertyUInt32(DSI_CONN_LOGIN_TIMEOUT));
    // Widened to 64 bits before the multiplication: 4294968 seconds make 4294968000 milliseconds,
    // which no longer fits into 32 bits. SetProperty keeps the field current when the application
    // changes the timeout later.
    m_settings.m_connectionTimeoutMs = static_cast<std::int64_t>(PropertyUInt32(DSI_CONN_CONNECTION_TIMEOUT)) * 1000;
    // Just the translatable errors are converted here. Errors that already are ErrorException, and
    // the plain texts of ThrowText, pass through unchanged.
    try
    {
        SetupConnection(in_settings);
    }
    catch (const ITranslatableException& e)
    {
        // URI and proxy errors reach the application as diagnostics.
        e.ThrowAsErrorException();
    }
    // The client manager asks the authenticator for the first token.
    if (!m_clientManager)
    {
        // MakeClients leaves the pointer empty when there is no authenticator, and the call below
        // would then go through a null pointer.
        ORVEX_THROW(ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring("VAuthFailGeneral")));
    }
    // The first token; an empty one fails the connect.
    if (!m_clientManager->Authenticate())
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring("VAuthFailGeneral")));
    }
    // Set last, after the first token has arrived. SetProperty and HandleDoReset rely on it: a
    // refresh request or a reapplied dialect makes sense only for a connect that went through.
    m_isConnected = true;
}

template <typename Read>
auto VConnection::NumberOfSetting(VConnectionPropertyKey in_key, const Variant& in_value, Read in_read) const
    -> decltype(in_read())
{
    // Runs the given conversion and makes its error useful. A bare conversion error does not say
    // which setting was wrong, so one whose message key begins with "StrToNumConv" is replaced by
    // an error with the setting's name and the text given. Other errors are raised again
    // untouched.
    try
    {
        return in_read();
    }
    catch (const ErrorException& e)
    {
        if (!e.GetMessageKeyOrText().StartsWith(orvex_wstring("StrToNumConv")))
        {
            ORVEX_RETHROW;
        }
        std::vector<orvex_wstring> params;
        // The first name in the property's list stands for the setting, even if the application
        // used an alias. The list must not be empty.
        params.push_back(Wide(m_propertyMap->at(in_key).GetKeyAliases().front()));
        params.push_back(in_value.GetWStringValue());
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VSettingNotANumber"), params));
    }
}

template <typename T>
void VConnection::ReadNumberSetting(VConnectionPropertyKey in_key, T& io_target, T in_scale) const
{
    const Variant value = ValueOrDefault(in_key);
    // An empty value leaves the target as it was, so the field keeps its default or the value of
    // an earlier connect.
    if (value.GetWStringValue().GetLength() > 0)
    {
        // The number is read as unsigned 32-bit, then cast to the target type before scaling. With
        // a 64-bit target, 5000000 seconds become 5000000000 milliseconds without overflow.
        io_target = static_cast<T>(NumberOfSetting(in_key, value, [&value] { return value.GetUInt32Value(); })) * in_scale;
    }
}

void VConnection::LogAndKeepSettings(const DSIConnSettingRequestMap& in_settings)
{
    ILogger* const log = GetLog();
    // Every secret key is masked in the dump, not only the names of the sensitive list.
    std::vector<std::string> masked = m_sensitiveKeys;
    masked.insert(masked.end(), SecretKeyNames().begin(), SecretKeyNames().end());
    // The settings are dumped with the joined list of names masked, before they are parsed, so a
    // connect that fails further on still leaves its input in the log.
    DSConnectionUtils::LogConnectionSettings(log, in_settings, &masked,
        IsTurkic() ? orvex_wstring::CaseInsensitiveBehaviour(1) : orvex_wstring::CaseInsensitiveBehaviour(0), true);

    SetConnectionSettings(in_settings);
    // Made once and kept for later connects on the same handle, together with the codec it was
    // given.
    if (!m_propertyReader)
    {
        m_propertyReader.reset(new VConnectionPropertyReader(log, m_codec));
    }
    // Everything after this reads from the property map, so it has to come before the first
    // ValueOrDefault or reader lookup. Keys missing from the new settings keep their earlier
    // values.
    m_propertyReader->ReadSettings(in_settings, m_propertyMap);
    // Each connect starts with no query properties: a reconnect reads them afresh.
    m_settings.m_queryProperties.clear();
}

void VConnection::ReadHighThroughputSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // This flag also makes the destructor wait before it releases the clients.
    m_settings.m_allowHtapiForLargeResults = ValueOrDefault(ALLOW_HTAPI_FOR_LARGE_RESULTS).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "HTAPI Enabled: %u",
        static_cast<unsigned>(m_settings.m_allowHtapiForLargeResults));
    const Variant threshold = ValueOrDefault(HTAPI_ACTIVATION_THRESHOLD);
    if (threshold.GetWStringValue().GetLength() > 0)
    {
        // A ratio beyond 32 bits keeps results on pages as the largest does, not its low bits.
        const std::uint64_t ratio =
            NumberOfSetting(HTAPI_ACTIVATION_THRESHOLD, threshold, [&threshold] { return threshold.GetUInt64Value(); });
        // For example 4294967296 would become 0 through a plain cast, the opposite of what such a
        // large ratio asks for; the minimum turns it into 4294967295.
        m_settings.m_htapiActivationThreshold = static_cast<std::uint32_t>(std::min<std::uint64_t>(ratio, UINT32_MAX));
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Ratio of table rows to rows per page to activate HTAPI: %u",
        m_settings.m_htapiActivationThreshold);
    // The retry timeout stays in seconds, unlike the transport timeouts that ReadTimeouts converts
    // to milliseconds.
    ReadNumberSetting(HTAPI_SESSION_RETRY_TIMEOUT, m_settings.m_htapiSessionRetryTimeout);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "HTAPI Session Retry Timeout (s): %u",
        static_cast<unsigned>(m_settings.m_htapiSessionRetryTimeout));
    ReadNumberSetting(ROWS_FETCHED_PER_BLOCK, m_settings.m_rowsFetchedPerBlock);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Rows fetched per block: %u", m_settings.m_rowsFetchedPerBlock);
}

bool VConnection::ApplyDialect()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // Has to run before ApplyTextTypeSettings, which reads the stored dialect, and its result is
    // passed on to ApplyCatalog.
    const Variant dialect = ValueOrDefault(SQL_DIALECT);
    if (dialect.GetWStringValue().GetLength() > 0)
    {
        // Reduced to 0 or 1, because later code compares with 1: a setting of 2 or -1 is stored as
        // 1 and means the standard dialect. An empty value leaves the field alone.
        m_settings.m_sqlDialect = (0 != NumberOfSetting(SQL_DIALECT, dialect, [&dialect] { return dialect.GetInt16Value(); })) ? 1 : 0;
    }
    const bool standard = (1 == m_settings.m_sqlDialect);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "SQL Dialect %s", standard ? "Standard SQL" : "Legacy SQL");
    // With the standard dialect large results are always allowed and the AllowLargeResults setting
    // is not looked at; it counts for the legacy dialect.
    m_settings.m_allowLargeResults = standard ? true : ValueOrDefault(ALLOW_LARGE_RESULTS).GetBoolValue();
    ApplyDialectFunctions(standard);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Allow Large Results %s", EnabledText(m_settings.m_allowLargeResults));
    return standard;
}

void VConnection::ApplyDialectFunctions(bool in_standard)
{
    // In each pair the legacy mask is a subset of the standard one, so the legacy dialect claims
    // fewer functions and none of its own. For the numeric functions the difference is the single
    // bit 0x1000. An application builds its escape sequences from these masks, so a bit may be set
    // only if the dialect can run the function. HandleDoReset calls this again, since a reset
    // wipes the values.
    SetNumericProperty(DSI_CONN_NUMERIC_FUNCTIONS, in_standard ? 0x7FFFFF : 0x7FEFFF);
    SetNumericProperty(DSI_CONN_TIMEDATE_FUNCTIONS, in_standard ? 0x1FFFFF : 0xFE3FF);
    SetNumericProperty(DSI_CONN_STRING_FUNCTIONS, in_standard ? 0x5D7FDF : 0x51FDF);
    SetNumericProperty(DSI_CONN_TIMEDATE_ADD_INTERVALS, 0x1FE);
    SetNumericProperty(DSI_CONN_TIMEDATE_DIFF_INTERVALS, in_standard ? 0x1DE : 0x10);
}

void VConnection::ReadLargeResultsSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    const bool useDefaultDataset = ValueOrDefault(USE_DEFAULT_LARGE_RESULTS_DATASET).GetBoolValue();
    m_settings.m_largeResultsDatasetId = ValueOrDefault(LARGE_RESULTS_DATASET_ID).GetStringValue();
    // A dataset named by the application wins. The default one comes in when none is named and
    // UseDefaultLargeResultsDataset is on; with neither, the id stays empty.
    if (m_settings.m_largeResultsDatasetId.empty() && useDefaultDataset)
    {
        m_settings.m_largeResultsDatasetId = ConnectionPropertyDefaults::DatasourceDefaults::LARGE_RESULTS_DATASET_ID;
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Large Results Dataset ID: %s",
        m_settings.m_largeResultsDatasetId.empty() ? "No Large Results Dataset ID provided."
                                                   : m_settings.m_largeResultsDatasetId.c_str());
    ReadNumberSetting(LARGE_RESULTS_TEMP_TABLE_EXPIRATION_TIME, m_settings.m_largeResultsTempTableExpirationTime);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Large Results Temporary Table Expiration Time %u",
        m_settings.m_largeResultsTempTableExpirationTime);
}

void VConnection::ApplyTextTypeSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    m_settings.m_useWVarChar = ValueOrDefault(USE_WVARCHAR).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Use SQL_WVARCHAR: %s", EnabledText(m_settings.m_useWVarChar));
    m_settings.m_extendedRemarksMetadata = ValueOrDefault(EXTENDED_REMARKS_METADATA).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Extended REMARKS metadata: %s",
        EnabledText(m_settings.m_extendedRemarksMetadata));
    // Needs the dialect that ApplyDialect stored and the text type read above. It replaces the
    // claims made in the constructor.
    ApplyConvertClaims(1 == m_settings.m_sqlDialect, m_settings.m_useWVarChar);
}

void VConnection::ApplyConvertClaims(bool in_standardDialect, bool in_wide)
{
    // The legacy dialect passes CONVERT through untranslated: only CAST is offered there.
    SetNumericProperty(DSI_CONN_CONVERT_FUNCTIONS, in_standardDialect ? (FN_CVT_CONVERT | FN_CVT_CAST) : FN_CVT_CAST);
    // For the legacy dialect each claim becomes 0. For the standard dialect with wide text the
    // character bit changes places: 0x900 turns into 0x800800. A mask without the VARCHAR bit, or
    // narrow text, passes unchanged.
    const auto claimed = [&](std::uint32_t in_targets) -> std::uint32_t {
        if (!in_standardDialect)
        {
            return 0;
        }
        return ((in_targets & CVT_VARCHAR) && in_wide) ? ((in_targets & ~CVT_VARCHAR) | CVT_WVARCHAR) : in_targets;
    };
    // Each row is written on every call, including the zeros of the legacy dialect, so a reconnect
    // with another dialect leaves no old claim standing.
    for (const auto& entry : CONVERT_TARGETS)
    {
        SetNumericProperty(entry.first, claimed(entry.second));
    }
    // The character type the driver reports text as converts; the other one is not a type of its.
    SetNumericProperty(in_wide ? DSI_CONN_SUPPORTED_SQL_WVARCHAR_CONVERSIONS : DSI_CONN_SUPPORTED_SQL_VARCHAR_CONVERSIONS,
        claimed(CONVERT_TEXT_TARGETS));
    // The other character type is set to 0 explicitly. Otherwise a connect that switches from
    // narrow to wide text would go on offering conversions for both.
    SetNumericProperty(in_wide ? DSI_CONN_SUPPORTED_SQL_VARCHAR_CONVERSIONS : DSI_CONN_SUPPORTED_SQL_WVARCHAR_CONVERSIONS, 0);
}

bool VConnection::BuildServiceUris()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    const VConnectionPropertyReader& reader = *m_propertyReader;
    const std::string connectUris = reader.GetOptionalSetting(PRIVATE_SERVICE_CONNECT_URIS).GetStringValue();
    Variant ycd = reader.GetOptionalSetting(ENABLE_YCD);
    // The connection's own key decides; the driver-wide property fills in when the connection says
    // nothing.
    if (ycd.GetWStringValue().GetLength() == 0)
    {
        ycd = VDriver::s_customDriverProperties().at(DRIVER_ENABLE_YCD).GetValue();
    }
    const bool isYcd = ycd.GetBoolValue();
    ServiceUris::Builder builder;
    // The private service and the universe domain are read only with YCD on. Without it they are
    // ignored, and no message says so.
    if (isYcd)
    {
        const std::string privateService = reader.GetOptionalSetting(PRIVATE_SERVICE).GetStringValue();
        if (!privateService.empty())
        {
            builder.SetPrivateService(privateService);
        }
        std::string universe = reader.GetOptionalSetting(UNIVERSE_DOMAIN).GetStringValue();
        // An absent universe is replaced by the default domain and logged, so the builder always
        // gets a non-empty name in this branch.
        if (universe.empty())
        {
            universe = VantuApi::DEFAULT_UNIVERSE_DOMAIN;
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn,
                "No universe domain specified in connection property. Defaulting to: %s", universe.c_str());
        }
        builder.SetUniverseDomain(universe);
    }
    // The older key still works and is handled independently of YCD. It is a comma-separated list,
    // and it is given to the builder after the private service and the universe.
    if (!connectUris.empty())
    {
        WARNING_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "%s",
            "WARNING: `PrivateServiceConnectUris` is deprecated. Consider switching to use `PrivateService` "
            "(and `UniverseDomain` if applicable).");
        builder.ParseUris(Support::SplitAll(connectUris, ','));
    }
    // Must be in place before authentication is set up, because the authenticator builders
    // dereference m_serviceUris without a null test.
    m_settings.m_serviceUris = builder.Build();
    return isYcd;
}

void VConnection::ReadJobSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    const VConnectionPropertyReader& reader = *m_propertyReader;
    // The additional projects and the key name are optional; an absent one is stored as an empty
    // text, which also clears the value of an earlier connect.
    m_settings.m_additionalProjects = reader.GetOptionalSetting(ADDITIONAL_PROJECTS).GetStringValue();
    if (!m_settings.m_additionalProjects.empty())
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Additional Projects: %s", m_settings.m_additionalProjects.c_str());
    }
    m_settings.m_kmsKeyName = reader.GetOptionalSetting(KMS_KEY_NAME).GetStringValue();
    if (!m_settings.m_kmsKeyName.empty())
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Path to CMEK: %s", m_settings.m_kmsKeyName.c_str());
    }
    m_settings.m_useQueryCache = ValueOrDefault(USE_QUERY_CACHE).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Use Query Cache: %s", EnabledText(m_settings.m_useQueryCache));
    // A value that cannot be parsed fails the connect with a message naming the key, since the
    // conversion error alone would not tell which setting it came from.
    try
    {
        m_settings.m_jobCreationMode = VJobCreationModeType::Parse(ValueOrDefault(JOB_CREATION_MODE));
    }
    catch (const NumberConversionInvalidDataException&)
    {
        ThrowText("Invalid connection property value given for JobCreationMode.");
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Job creation mode: %s", m_settings.m_jobCreationMode.ToString().c_str());
}

void VConnection::ApplyCatalog(bool in_standardDialect, bool in_isYcd)
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    const VConnectionPropertyReader& reader = *m_propertyReader;
    ApplyCatalogProperties(in_standardDialect);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Catalog: %s", m_settings.m_catalog.c_str());
    // An empty setting keeps the current length. A length of 3000000000 passes the unsigned read
    // and is then cut to 2147483647 by the next statement.
    ReadNumberSetting(DEFAULT_STRING_COLUMN_LENGTH, m_settings.m_defaultStringColumnLength);
    // Column sizes go out as signed 32-bit values: a longer default is reported as the largest.
    m_settings.m_defaultStringColumnLength =
        std::min<std::uint32_t>(m_settings.m_defaultStringColumnLength, 2147483647u);

    // A dataset given without a project is placed in the catalog's project, so m_catalog has to be
    // set before this method runs.
    m_settings.m_defaultDataset = ParseDefaultDataset(
        reader.GetOptionalSetting(DEFAULT_DATASET).GetStringValue(), m_settings.m_catalog, in_isYcd);
    // The filter has a meaning only with a dataset to filter on. For "proj:" the dataset part is
    // empty, so the filter setting is not read.
    if (m_settings.m_defaultDataset && !m_settings.m_defaultDataset->GetDatasetId().empty())
    {
        m_settings.m_filterTablesOnDefaultDataset = reader.GetOptionalSetting(FILTER_TABLES_ON_DEFAULT_DATASET).GetBoolValue();
    }
}

void VConnection::ApplyCatalogProperties(bool in_standardDialect)
{
    SetTextProperty(DSI_CONN_CURRENT_CATALOG, Wide(m_settings.m_catalog));
    // The backtick set by SetConnectionPropertyValues is valid for the standard dialect; the
    // legacy one reports no quote character. For that reason this runs after that method on a
    // reset too.
    if (!in_standardDialect)
    {
        SetTextProperty(DSI_CONN_IDENTIFIER_QUOTE_CHAR, orvex_wstring(L""));
    }
}

void VConnection::ReadTimeouts()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // Typed as a 64-bit number because ReadNumberSetting deduces one type from the target field
    // and the scale together. With it a Timeout of 30 is stored as 30000.
    const std::int64_t milliseconds = 1000;
    ReadNumberSetting(TIMEOUT, m_settings.m_timeoutMs, milliseconds);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Timeout (ms): %lld", static_cast<long long>(m_settings.m_timeoutMs));
    ReadNumberSetting(CONNECT_TIMEOUT, m_settings.m_connectTimeoutMs, milliseconds);
    ReadNumberSetting(STALL_TIMEOUT, m_settings.m_stallTimeoutMs, milliseconds);
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Connect timeout (ms): %lld, stall timeout (ms): %lld",
        static_cast<long long>(m_settings.m_connectTimeoutMs), static_cast<long long>(m_settings.m_stallTimeoutMs));
}

void VConnection::ReadSchemaMode()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    const Variant value = ValueOrDefault(SCHEMA_MODE);
    // An empty setting keeps the mode that m_settings already has.
    if (value.GetWStringValue().GetLength() == 0)
    {
        return;
    }
    // The number is tried first and the name second, so "1" is taken as a mode number while a word
    // goes to the VSchemaMode constructor. The failed conversion is a normal path here and is
    // logged as information.
    try
    {
        m_settings.m_schemaMode = static_cast<SchemaModeEnum>(value.GetInt16Value());
    }
    catch (const NumberConversionInvalidDataException&)
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "%s", "Failed to parse numeric value for schema mode. Parsing string.");
        // An error raised for an unknown name is not caught in this method and fails the connect.
        m_settings.m_schemaMode = VSchemaMode(value.GetStringValue());
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Schema mode: %s (%lli)", m_settings.m_schemaMode.ToString().c_str(),
        static_cast<long long>(m_settings.m_schemaMode.GetValue()));
}

void VConnection::ReadSessionSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // The session context holds the address of this field, which is why the flag is written in
    // place here. RunsStatementsInTurn reports it as well.
    m_settings.m_enableSession = ValueOrDefault(ENABLE_SESSION).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Session: %s", EnabledText(m_settings.m_enableSession));
    // With sessions off a given location is neither checked nor stored.
    if (!m_settings.m_enableSession)
    {
        return;
    }
    const std::string location = m_propertyReader->GetOptionalSetting(SESSION_LOCATION).GetStringValue();
    if (location.empty())
    {
        return;
    }
    // Checked before it is stored, so an overlong location fails the connect and never reaches
    // m_settings.
    if (!ValidateSessionLocation(location))
    {
        ThrowText("Session location size should be less that 50 characters.");
    }
    m_settings.m_sessionLocation = location;
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Session Location: %s", location.c_str());
}

void VConnection::ReadValueTypeSettings()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // Both flags concern how values of certain types are fetched. They are settled before
    // MakeClients hands m_settings to the clients.
    m_settings.m_enableTimestampPicos = ValueOrDefault(ENABLE_TIMESTAMP_PICOS).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Timestamp picoseconds precision: %s",
        EnabledText(m_settings.m_enableTimestampPicos));
    m_settings.m_unsupportedHtapiFallback = ValueOrDefault(UNSUPPORTED_HTAPI_FALLBACK).GetBoolValue();
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Disable HTAPI for Interval Type: %s",
        EnabledText(m_settings.m_unsupportedHtapiFallback));
}

void VConnection::ValidateAuthenticatorDomain()
{
    // Nothing to compare without an authenticator; HandleConnect turns that state into an error
    // later.
    if (!m_auth)
    {
        return;
    }
    const DriverSupport::Uri base = VantuApi::UriFactory::ParseUri(m_auth->GetBaseUrl());
    ServiceUris::ValidateDomains(base, m_settings.m_serviceUris->GetRestApiUri());
    DriverSupport::Uri read;
    // The read endpoint is kept as an authority alone, so it is wrapped in an otherwise empty URI
    // to go through the same domain check as the REST endpoint.
    read.SetAuthority(m_settings.m_serviceUris->GetReadApiAuthority());
    ServiceUris::ValidateDomains(base, read);
}

void VConnection::MakeClients()
{
    ILogger* const log = GetLog();
    const char* const fn = "SetupConnection";
    // The clients of an earlier connect are dropped first, the transaction client before the
    // manager it was made over. If no authenticator exists, both pointers stay empty instead of
    // keeping old clients with old credentials.
    m_transactionClient.reset();
    m_clientManager.reset();
    if (m_auth)
    {
        m_clientManager = std::make_shared<CorvantaApi::V3::VClientManager>(m_auth, m_settings, log);
        // With transactions ignored no client is made. BeginTransaction, Commit and Rollback read
        // the missing client together with this flag to tell "ignore silently" from "not
        // supported".
        if (!IsTransactionIgnored())
        {
            m_transactionClient =
                std::make_shared<QueryEngine::V2::VTransactionClient>(log, m_settings, m_context, m_clientManager);
        }
    }
    INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "Ignore transactions: %s", IsTransactionIgnored() ? "ON" : "OFF");
    if (IsTransactionIgnored())
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, fn, "%s",
            "Transactions are being ignored. Attempts to begin, commit, or roll back a transaction will be treated "
            "as no-op calls.");
    }
}

void VConnection::SetupConnection(const DSIConnSettingRequestMap& in_settings)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetupConnection");
    // The order of the calls matters. This one fills the property map for the rest, the dialect
    // comes before the text types and the catalog, and the service URIs, TLS and proxy come before
    // authentication, whose builders take m_settings.
    LogAndKeepSettings(in_settings);
    ReadHighThroughputSettings();
    const bool standardDialect = ApplyDialect();
    ReadLargeResultsSettings();
    ApplyTextTypeSettings();
    ParseQueryProperties(m_propertyReader->GetOptionalSetting(QUERY_PROPERTIES).GetStringValue());
    const bool isYcd = BuildServiceUris();
    // A missing catalog ends the connect here with an error naming the key. The value is needed by
    // ApplyCatalog below.
    m_settings.m_catalog = m_propertyReader->GetRequiredSetting(CATALOG).GetStringValue();
    SetupSSLCertification(in_settings);
    SetupProxy(in_settings);
    ReadJobSettings();
    ApplyCatalog(standardDialect, isYcd);
    ReadTimeouts();
    ReadSchemaMode();
    ReadSessionSettings();
    ReadValueTypeSettings();
    // The authenticator's URI and proxy errors are turned into diagnostics before the domain check
    // and the clients are reached.
    try
    {
        SetupAuthentication(in_settings);
    }
    catch (const ITranslatableException& e)
    {
        e.ThrowAsErrorException();
    }
    // The authenticator's endpoint must lie in the endpoints' domain.
    ValidateAuthenticatorDomain();
    // The REST client manager over the authenticator, and the transaction client over it.
    MakeClients();
}

void VConnection::ParseQueryProperties(const std::string& in_text)
{
    if (in_text.empty())
    {
        return;
    }
    const auto malformed = [](const char* in_reason) {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VQueryPropertiesMalformed"),
            std::vector<orvex_wstring>{orvex_wstring(in_reason)}));
    };
    // A text with no equals sign at all gets a message that explains the whole format, which helps
    // more than the message for a single bad piece further down.
    if (in_text.find('=') == std::string::npos)
    {
        malformed("Each property must be of the form key=value, and properties must be separated by commas (,)");
    }
    for (const std::string& item : Support::SplitAll(in_text, ','))
    {
        std::vector<std::string> parts;
        // An empty piece leaves the list of parts empty and so fails the count test: "a=1," is
        // rejected because of its trailing comma.
        if (!item.empty())
        {
            parts = Support::SplitAll(item, '=');
        }
        // Tested before the number of parts, so in "a=1,a=2" the second piece reports the
        // duplicate key "a" and does not overwrite the first value. LogAndKeepSettings empties the
        // map before each connect; without that a reconnect would see its own keys as duplicates.
        if (!parts.empty() && m_settings.m_queryProperties.count(parts[0]) > 0)
        {
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VQueryPropertyKeyDuplicate"),
                std::vector<orvex_wstring>{Wide(parts[0])}));
        }
        // "a=1 b=2" splits at the equals signs into "a", "1 b" and "2", which points to a missing
        // comma. It also means that a value cannot contain an equals sign.
        if (parts.size() > 2)
        {
            malformed("Multiple properties not separated by a comma (,).");
        }
        if (parts.size() < 2)
        {
            malformed("Property not separated by an equals sign (=).");
        }
        // Pieces before a bad one are already stored when the error is raised; the failed connect
        // never uses them and the next one clears them.
        m_settings.m_queryProperties[parts[0]] = parts[1];
    }
}

std::shared_ptr<CorvantaApi::V3::VDatasetReference> VConnection::ParseDefaultDataset(
    const std::string& in_text,
    const std::string& in_project,
    bool in_isUniverseEnabled)
{
    // No default dataset is a valid choice and is reported as a null pointer, which callers have
    // to test.
    if (in_text.empty())
    {
        return std::shared_ptr<CorvantaApi::V3::VDatasetReference>();
    }
    const std::size_t colons = static_cast<std::size_t>(std::count(in_text.begin(), in_text.end(), ':'));
    const std::string::size_type first = in_text.find(':');
    const std::string::size_type last = in_text.rfind(':');
    switch (colons)
    {
    case 0:
        // No colon: the whole text is the dataset and the project is the one passed in, the
        // connection's catalog.
        return std::make_shared<CorvantaApi::V3::VDatasetReference>(in_project, in_text);
    case 1:
        // For "proj:data" the colon is at 4, so the project is "proj" and the dataset is the rest
        // from 5, "data".
        return std::make_shared<CorvantaApi::V3::VDatasetReference>(in_text.substr(0, first), in_text.substr(first + 1));
    case 2:
        if (!in_isUniverseEnabled)
        {
            ThrowText("The DefaultDataset property specifies a universe (universe:project:dataset), which is only "
                      "supported when YCD is enabled.");
        }
        // For "uni:proj:data" the colons are at 3 and 8: the project is the 8 - 3 - 1 = 4
        // characters from 4, "proj", and the dataset starts at 9, "data". The universe part is not
        // carried into the reference.
        return std::make_shared<CorvantaApi::V3::VDatasetReference>(
            in_text.substr(first + 1, last - first - 1), in_text.substr(last + 1));
    default:
        // Three or more colons. ThrowText does not return, so the switch needs no value after it.
        ThrowText("Invalid format for DefaultDataset property was provided.");
    }
}

bool VConnection::ValidateSessionLocation(const std::string& in_text)
{
    // Counts bytes of the UTF-8 text, not characters; 50 is accepted and 51 is not. An empty text
    // would pass, but the caller handles that case before.
    return in_text.size() <= 50;
}

// ---- authentication ------------------------------------------------------------------------

void VConnection::SetupAuthentication(const DSIConnSettingRequestMap&)
{
    ILogger* const log = GetLog();
    ENTRANCE_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication");
    // Settles m_authType, on which the switch depends. The settings argument has no name because
    // everything is read through the property reader.
    ReadAuthMechanism();
    const VConnectionPropertyReader& reader = *m_propertyReader;
    switch (m_authType.GetValue())
    {
    case Authentication::SERVICE_ACCOUNT_JWT:
    {
        const std::string email = reader.GetOptionalSetting(EMAIL).GetStringValue();
        std::string key = reader.GetOptionalSetting(KEY_FILE).GetStringValue();
        // The key text has precedence over the path. With a codec, an empty KeyFilePath makes
        // KeyFilePath_Enc required, so giving none of the three raises here.
        if (key.empty())
        {
            key = reader.GetSensitiveSetting(KEY_FILE_PATH, KEY_FILE_PATH_ENC).GetStringValue();
        }
        // Stored before the build, since BuildServiceAccountAuth reads the flag to decide on the
        // extra scope.
        m_settings.m_requestYondarDepotScope = reader.GetOptionalSetting(REQUEST_YONDAR_DEPOT_SCOPE).GetBoolValue();
        m_auth = BuildServiceAccountAuth(key, email);
        break;
    }
    case Authentication::USER_ACCOUNT:
    case Authentication::USER_ACCOUNT_INTERACTIVE:
        m_auth = BuildUserAccountAuth();
        break;
    case Authentication::APPLICATION_DEFAULT_CREDENTIALS:
        m_auth = BuildApplicationDefaultAuth();
        break;
    case Authentication::EXTERNAL_ACCOUNT:
    {
        // Reading comes first because it also settles the scope flag that the builder looks at. An
        // empty key tells the builder to use the BYOID settings.
        const std::string key = ReadExternalAccountSettings();
        m_auth = BuildExternalAccountAuth(reader, key);
        break;
    }
    case Authentication::IMPERSONATED_SERVICE_ACCOUNT:
        // Refused with a hint at the flow that does accept such a key file, which is more helpful
        // than the general error of the default case.
        ORVEX_THROW(VAuthFailException(
            "Impersonated service account keyfiles are not accepted as a connection string OAuth mechanism. When "
            "using service account impersonation keyfiles, do so through the Application Default Credentials flow."));
    default:
        // No builder takes this mechanism: the connect must not go on without an authenticator.
        ThrowAuthenticatorMissing(m_authType, "an authenticator of this mechanism");
    }
    // Comes after the switch because it takes the authenticator built there as its source of
    // credentials and may replace it.
    WrapInImpersonation();
}

void VConnection::ReadAuthMechanism()
{
    const orvex_wstring mechanismText = m_propertyReader->GetOptionalSetting(OAUTH_MECHANISM).GetWStringValue();
    // An empty mechanism is raised as a conversion error, so it looks the same to the application
    // as a text that is no number.
    if (mechanismText.GetLength() == 0)
    {
        ORVEX_THROW(NumberConversionInvalidDataException(orvex_wstring("StrToNumConvFailed"), {mechanismText}));
    }
    const std::int64_t mechanism = NumberConverter::ConvertWStringToInt64(mechanismText, true);
    // A number without a matching mechanism is accepted here; the switch in SetupAuthentication
    // rejects it.
    m_authType = mechanism;
    std::string displayName;
    // The name is wanted just for the log line. An unnamed mechanism is logged by its number, and
    // the failed name lookup must not end the connect at this point.
    try
    {
        displayName = m_authType.GetDisplayName().GetAsUTF8();
    }
    catch (const std::out_of_range&)
    {
        displayName = std::to_string(m_authType.GetValue());
    }
    INFO_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", "OAuth Mech: %s", displayName.c_str());
}

std::shared_ptr<Authentication::IAuth> VConnection::BuildUserAccountAuth()
{
    const VConnectionPropertyReader& reader = *m_propertyReader;
    const ServiceUris& uris = *m_settings.m_serviceUris;
    // Checked before credentials are read: the OAuth2 service for user accounts exists in the
    // default universe only, so no client id could help elsewhere.
    if (uris.GetUniverseDomain() != VantuApi::DEFAULT_UNIVERSE_DOMAIN)
    {
        ORVEX_THROW(VAuthFailException(
            "Cannot authenticate with a User Account configuration when connecting to universe domain `" +
            uris.GetUniverseDomain() + "`: the OAuth2 service is disabled for YCD. Reconnect with a "
            "Service Account configuration or connect to universe domain `" + VantuApi::DEFAULT_UNIVERSE_DOMAIN +
            "`."));
    }
    std::string clientId = reader.GetSensitiveSetting(CLIENT_ID, CLIENT_ID_ENC).GetStringValue();
    std::string clientSecret = reader.GetSensitiveSetting(CLIENT_SECRET, CLIENT_SECRET_ENC).GetStringValue();
    // The result is dropped on purpose of the check alone: with a codec this raises when neither
    // form of the refresh token is given, ahead of the messages about client id and secret. The
    // value is read again below.
    reader.GetSensitiveSetting(REFRESH_TOKEN, REFRESH_TOKEN_ENC);
    if (clientId.empty())
    {
        // Reached when the application gave no id or an empty one. The constructor took this
        // default from the product's identity, and it may be empty too, which is then an error.
        clientId = m_propertyMap->at(CLIENT_ID).GetDefaultValue().GetStringValue();
        if (clientId.empty())
        {
            ORVEX_THROW(VAuthFailException("There is no default client id. please specify client id for the user account."));
        }
    }
    if (clientSecret.empty())
    {
        clientSecret = m_propertyMap->at(CLIENT_SECRET).GetDefaultValue().GetStringValue();
        if (clientSecret.empty())
        {
            ORVEX_THROW(VAuthFailException(
                "There is no default client id. please specify client secret for the user account."));
        }
    }
    // The settings are put into the form of a key file held in memory, so that they pass through
    // the same builder as a user account key read from a file.
    Authentication::UserAccount::AuthorizedUserKeyFile keyFile;
    keyFile.type = "authorized_user";
    keyFile.client_id = clientId;
    keyFile.client_secret = clientSecret;
    keyFile.refresh_token = reader.GetSensitiveSetting(REFRESH_TOKEN, REFRESH_TOKEN_ENC).GetStringValue();
    return Authentication::UserAccount::VUserAuth::Builder::FromJson(GetLog(), m_settings, keyFile)->BuildAuth();
}

std::shared_ptr<Authentication::IAuth> VConnection::BuildApplicationDefaultAuth()
{
    // No key is read for this mechanism. Finding the credentials is left to the builder, so the
    // scope flag is the one setting handled here.
    m_settings.m_requestYondarDepotScope =
        m_propertyReader->GetOptionalSetting(REQUEST_YONDAR_DEPOT_SCOPE).GetBoolValue();
    Authentication::VApplicationDefaultCredentialsAuth::Builder builder(GetLog(), m_settings);
    if (m_settings.m_requestYondarDepotScope)
    {
        builder.AddScope(ConnectionPropertyDefaults::AuthDefaults::DEPOT_SCOPE);
    }
    return builder.BuildAuth();
}

std::string VConnection::ReadExternalAccountSettings()
{
    ILogger* const log = GetLog();
    const VConnectionPropertyReader& reader = *m_propertyReader;
    std::string key = reader.GetOptionalSetting(KEY_FILE).GetStringValue();
    if (key.empty())
    {
        // With a codec the lookup raises when the encrypted path is missing. For an external
        // account that is no error, because the BYOID settings can take the place of a key file,
        // so the handler turns it into an empty key.
        try
        {
            key = reader.GetSensitiveSetting(KEY_FILE_PATH, KEY_FILE_PATH_ENC).GetStringValue();
        }
        catch (const ErrorException&)
        {
            key.clear();
        }
    }
    m_settings.m_requestYondarDepotScope = reader.GetOptionalSetting(REQUEST_YONDAR_DEPOT_SCOPE).GetBoolValue();
    if (key.empty())
    {
        WARNING_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", "%s",
            "Usage of the BYOID_* connection properties is deprecated in version 3.1.7. Please switch to the "
            "KeyFile connection property, and provide either a path to a local configuration file or a full "
            "JSON string.");
        // Called for the error it raises when the setting is missing. The value itself is read
        // again by BuildExternalAccountAuth.
        reader.GetRequiredSetting(BYOID_AUDIENCE_URI);
        reader.GetOptionalSetting(BYOID_POOL_USER_PROJECT);
        // One of the two must be there: a credential source to fetch tokens from, or the subject
        // token itself.
        if (reader.GetOptionalSetting(BYOID_CREDENTIAL_SOURCE).GetStringValue().empty())
        {
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetupAuthentication", "Credential source empty. Using %s.",
                "BYOID_SubjectToken");
            reader.GetRequiredSetting(BYOID_SUBJECT_TOKEN);
        }
    }
    return key;
}

void VConnection::WrapInImpersonation()
{
    const VConnectionPropertyReader& reader = *m_propertyReader;
    // Asks the authenticator that was built, not m_authType. The two can differ: the service
    // account mechanism builds a user authenticator when the key file is of type
    // "authorized_user".
    const std::int32_t source = m_auth->GetAuthType().GetValue();
    if ((Authentication::SERVICE_ACCOUNT_JWT != source) && (Authentication::USER_ACCOUNT != source) &&
        (Authentication::USER_ACCOUNT_INTERACTIVE != source) && (Authentication::CLOUD_ENGINE != source))
    {
        // Other kinds of credentials are left as they are, and an impersonation email given with
        // them has no effect.
        return;
    }
    const std::string email = reader.GetOptionalSetting(SERVICE_ACCOUNT_IMPERSONATION_EMAIL).GetStringValue();
    // The email is the switch for impersonation; without it the lifetime and the scopes are not
    // read.
    if (email.empty())
    {
        return;
    }
    // The present authenticator becomes the source for the impersonated one. Replacing m_auth at
    // the end means that the domain check and the clients work with the wrapper.
    Authentication::ImpersonatedCredentialsAuth::Builder builder(GetLog(), m_settings, m_auth);
    builder.SetEmail(email);
    builder.SetTokenLifetime(ValueOrDefault(SERVICE_ACCOUNT_IMPERSONATION_LIFETIME).GetInt64Value());
    // Every piece as given, blanks and empty pieces included; an empty text gives no scope.
    const std::string scopes = ValueOrDefault(SERVICE_ACCOUNT_IMPERSONATION_SCOPES).GetStringValue();
    // The test is needed because splitting an empty text would still hand over one empty scope.
    if (!scopes.empty())
    {
        for (const std::string& scope : Support::SplitAll(scopes, ','))
        {
            builder.AddScope(scope);
        }
    }
    m_auth = builder.BuildAuth();
}

std::shared_ptr<Authentication::IAuth> VConnection::BuildExternalAccountAuth(
    const VConnectionPropertyReader& in_reader, const std::string& in_key)
{
    using Authentication::ExternalAccount::VExternalAuth;
    namespace External = Authentication::ExternalAccount;
    ILogger* const log = GetLog();
    std::shared_ptr<VExternalAuth::Builder> builder;
    // A key text or path describes the whole configuration, so the BYOID settings are not read in
    // that case.
    if (!in_key.empty())
    {
        builder = FromJsonOrPath<VExternalAuth::Builder>(log, m_settings, in_key, "Encountered error when trying to "
            "parse as a JSON string.", "Re-trying as a filepath. Last error message: %s");
    }
    else
    {
        // Builds in memory what a configuration file would hold. The audience is required; the
        // token address and the token type come from ValueOrDefault, which covers applications
        // that do not give them.
        External::DefaultConfigurationFile config;
        config.audience = in_reader.GetRequiredSetting(BYOID_AUDIENCE_URI).GetStringValue();
        config.token_url = ValueOrDefault(BYOID_TOKEN_URI).GetStringValue();
        config.subject_token_type = ValueOrDefault(BYOID_SUBJECT_TOKEN_TYPE).GetStringValue();
        config.workforce_pool_user_project = in_reader.GetOptionalSetting(BYOID_POOL_USER_PROJECT).GetStringValue();
        const std::string sourceText = in_reader.GetOptionalSetting(BYOID_CREDENTIAL_SOURCE).GetStringValue();
        if (!sourceText.empty())
        {
            VJsonDocument document;
            Authentication::VCredentialFile::ParseText(sourceText, document);
            auto source = std::make_shared<External::FileCredentialSource>();
            source->ParseJson(document);
            // A source that does not say how its file is laid out is read as plain text, the token
            // being the file's content.
            if (!source->format)
            {
                source->format = std::make_shared<External::FileCredentialSource::PlainTextFileFormat>();
                source->format->type = "text";
            }
            config.credential_source = source;
        }
        builder = VExternalAuth::Builder::FromJson(log, m_settings, config, nullptr);
        // Without a credential source the token has to come from the settings.
        // ReadExternalAccountSettings has already raised if it was missing.
        if (!config.credential_source)
        {
            builder->SetSubjectToken(in_reader.GetOptionalSetting(BYOID_SUBJECT_TOKEN).GetStringValue());
        }
    }
    if (m_settings.m_requestYondarDepotScope)
    {
        builder->AddScope(ConnectionPropertyDefaults::AuthDefaults::DEPOT_SCOPE);
    }
    return builder->BuildAuth();
}

std::shared_ptr<Authentication::IAuth> VConnection::BuildServiceAccountAuth(const std::string& in_key,
    const std::string& in_email)
{
    using Authentication::ServiceAccount::VServiceAuth;
    ILogger* const log = GetLog();
    // Worked out before the key is parsed and used when the key turns out to belong to a user
    // account.
    const bool defaultUniverse =
        m_settings.m_serviceUris->GetUniverseDomain() == ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN;
    // The text as JSON first, then as a file path.
    const auto start = [this, log](const std::string& in_text) {
        return FromJsonOrPath<VServiceAuth::Builder>(log, m_settings, in_text, "Encountered error when trying to "
            "parse as a JSON string.", "Re-trying as a filepath. Last error message: %s");
    };
    std::shared_ptr<VServiceAuth::Builder> builder;
    // The outer try surrounds the completion step as well, so a wrong account type is handled the
    // same way whether the first attempt or the second one finds it.
    try
    {
        try
        {
            builder = start(in_key);
        }
        catch (const IncompleteJsonError& e)
        {
            const std::vector<std::string>& missing = e.GetMissingFields();
            // These three cannot be supplied from the settings, so a key lacking one of them fails
            // with the original error. Other missing fields lead on to the completion below.
            for (const char* vital : {"type", "private_key", "private_key_id"})
            {
                if (missing.end() != std::find(missing.begin(), missing.end(), vital))
                {
                    throw;
                }
            }
            // Complete the key from the settings and start again.
            VJsonDocument& document = *e.GetDocument();
            // The token address is derived from the service URIs, so a completed key asks for
            // tokens in the universe the connection uses.
            const std::string tokenUri = m_settings.m_serviceUris->GetOAuth2Uri().ToString(false);
            for (const auto& member : {std::make_pair("client_email", in_email), std::make_pair("token_uri", tokenUri)})
            {
                // Only absent members are added; an email or token address in the key itself wins
                // over the settings.
                if (!document.HasMember(member.first))
                {
                    // Name and value are copied with the document's allocator, because the strings
                    // they come from belong to the loop's temporary list.
                    document.AddMember(VJsonValue(member.first, document.GetAllocator()),
                        VJsonValue(member.second.c_str(), static_cast<rapidjson::SizeType>(member.second.size()),
                            document.GetAllocator()),
                        document.GetAllocator());
                }
            }
            // The completed document goes back to text and through the normal parser, so it is
            // checked in full once more. There is no path retry this time: the text is known to be
            // JSON.
            builder = VServiceAuth::Builder::FromJson(log, m_settings, DSRapidJSONUtils::StringifyValue(document));
        }
    }
    catch (const Authentication::KeyFileInvalidAccountTypeException& e)
    {
        // Reached when the key is not a service account's. Outside the default universe user
        // accounts cannot authenticate at all, so that is reported ahead of the type test.
        if (!defaultUniverse)
        {
            ORVEX_THROW(VAuthFailException(
                "Cannot authenticate with a User Account keyfile when connecting to universe domain `" +
                m_settings.m_serviceUris->GetUniverseDomain() + "`: the OAuth2 service is disabled for YCD. Reconnect "
                "with a Service Account keyfile or connect to universe domain `" +
                ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN + "`."));
        }
        // Compared without regard to case. A user account key is accepted under this mechanism;
        // another type is reported as an incorrect key type.
        if (!boost::iequals(e.GetType(), "authorized_user"))
        {
            ORVEX_THROW(VantuOAuthExceptions::VOAuthJSONKeyIncorrectTypeException());
        }
        using Authentication::UserAccount::VUserAuth;
        // Starts again from the text as given, JSON first and path second. The null last argument
        // selects the one-line log form of FromJsonOrPath. This return skips the email and the
        // scopes below, which are meant for service accounts.
        return FromJsonOrPath<VUserAuth::Builder>(log, m_settings, in_key, "Encountered error when trying to parse "
            "as a JSON string. Re-trying as a filepath. Last error message: %s", nullptr)->BuildAuth();
    }
    // The email setting serves as a default for the builder. The depot scope is added on request,
    // on top of the platform scope.
    builder->SetDefaultEmail(in_email);
    builder->AddScope(ConnectionPropertyDefaults::AuthDefaults::CLOUD_PLATFORM_SCOPE);
    if (m_settings.m_requestYondarDepotScope)
    {
        builder->AddScope(ConnectionPropertyDefaults::AuthDefaults::DEPOT_SCOPE);
    }
    return builder->BuildAuth();
}

// ---- TLS and proxy -------------------------------------------------------------------------

void VConnection::SetupSSLCertification(const DSIConnSettingRequestMap& in_settings)
{
    DSSSLSettings& ssl = m_settings.m_sslSettings;
    // An absent Min_TLS goes through the same parser as a given one, as the value 2.
    const Variant minTls =
        DSIConnection::GetOptionalSettingOrDefault(orvex_wstring(L"Min_TLS"), in_settings, Variant(2));
    DSCommonSSLUtils::ParseMinTlsVersion(minTls.GetWStringValue(), ssl.m_minTlsVersion);
    // "1" or "true" turns either on: the system's trusted certificates in place of the file, and
    // a server certificate whose chain is trusted but that names another host.
    const DSConnectionSettingProperties properties;
    DSConnectionUtils::ReadBooleanSetting(
        orvex_wstring(L"UseSystemTrustStore"), in_settings, ssl.m_useSystemTrustStore, false, GetLog(), properties);
    DSConnectionUtils::ReadBooleanSetting(orvex_wstring(L"AllowHostNameCNMismatch"), in_settings,
        ssl.m_allowHostNameCNMismatch, false, GetLog(), properties);
    // With the system store in use a TrustedCerts setting is not even looked at, so a wrong path
    // in it does not fail the connect.
    if (!ssl.m_useSystemTrustStore)
    {
        const Variant* trusted = nullptr;
        if (DSIConnection::GetOptionalSetting(orvex_wstring(L"TrustedCerts"), in_settings, &trusted) && trusted &&
            trusted->GetWStringValue().GetLength() > 0)
        {
            const std::string path = trusted->GetStringValue();
            VUtilities::ValidateFilePath(boost::filesystem::path(path));
            // A FIFO or a device under the name would hold the first handshake that reads it.
            struct stat status;
            // A path that cannot be examined passes this test, and so does a directory. Since stat
            // follows symbolic links, the kind of the target is what counts.
            if ((0 == stat(path.c_str(), &status)) && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            {
                ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, DS_ERROR, orvex_wstring("DSCaCertsFileLoadError")));
            }
            ssl.m_trustedCerts = path;
        }
        else
        {
            // An absent or empty setting means the cacerts.pem file next to the product's own
            // files.
            ssl.m_trustedCerts =
                (DSProductHelper::GetDirectoryPath() + orvex_wstring(L"cacerts.pem")).GetAsAnsiString(ENC_UTF8);
        }
    }
    INFO_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetupSSLCertification", "Getting certification from: %s",
        ssl.m_useSystemTrustStore ? "System Trust Store" : "CA pem file");
}

void VConnection::SetupProxy(const DSIConnSettingRequestMap& in_settings)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetupProxy");
    ProxyBuilder builder;
    // The driver-wide properties are passed along as the second choice, after the connection's
    // keys; the codec serves an encrypted proxy password.
    builder.ReadProxySettings(in_settings, VDriver::s_customDriverProperties(), m_codec, GetLog());
    m_settings.m_proxy = builder.BuildProxy();
    // REST calls and the TLS layer share one proxy object. Null means a direct connection, and
    // assigning it in both places also removes the proxy of an earlier connect.
    m_settings.m_sslSettings.m_proxy = m_settings.m_proxy;
}

// ---- operations ----------------------------------------------------------------------------

AutoPtr<IStatement> VConnection::CreateStatement()
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "CreateStatement");
    // The statement is given the same session context and client manager as the connection's other
    // statements. The manager is empty until a connect has succeeded in building one.
    return AutoPtr<IStatement>(new VStatement(this, m_settings, m_context, m_clientManager, m_codec));
}

void VConnection::Disconnect()
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "Disconnect");
    // The authenticator and the clients are kept; the next connect replaces them in MakeClients,
    // or the destructor releases them.
    m_isConnected = false;
    // A later connect on this handle starts a session of its own.
    CriticalSectionLock lock(m_context.m_criticalSection);
    // Changed under the context's lock because statements of this connection are handed the same
    // context.
    m_context.m_sessionId.clear();
}

void VConnection::BeginTransaction()
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "BeginTransaction");
    // Three outcomes: with a client the transaction really begins; without one the call does
    // nothing when transactions are ignored, and otherwise reports the feature as unsupported.
    // Commit and Rollback follow the same pattern, so a change to one belongs in the other two.
    if (m_transactionClient)
    {
        m_transactionClient->BeginTransaction();
        return;
    }
    if (!IsTransactionIgnored())
    {
        ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("TransNotSupported")));
    }
}

void VConnection::Commit()
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "Commit");
    if (m_transactionClient)
    {
        m_transactionClient->CommitTransaction();
        return;
    }
    // No client and not ignored, for instance before a connect: raising keeps the application from
    // believing that its work was committed.
    if (!IsTransactionIgnored())
    {
        ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("TransNotSupported")));
    }
}

void VConnection::ToNativeSQL(const orvex_wstring& in_string, orvex_wstring& out_string)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "ToNativeSQL");
    // The rewriter takes the wide text and returns UTF-8, which is why the result is decoded
    // explicitly. It also takes m_settings, so the answer belongs to this connection's
    // configuration.
    out_string.SetFromUTF8(VDataEngine::RewriteEscapes(m_settings, in_string));
}

void VConnection::Rollback()
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "Rollback");
    if (m_transactionClient)
    {
        m_transactionClient->RollbackTransaction();
        return;
    }
    // As in Commit, silence here means that transactions are ignored by choice; in that mode
    // nothing that ran before is undone.
    if (!IsTransactionIgnored())
    {
        ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("TransNotSupported")));
    }
}

void VConnection::SetProperty(DSIConnPropertyKey in_key, AttributeData* in_value)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetProperty");
    // Ownership is taken at once, so the attribute is freed on the early return and on each raise
    // below.
    AutoPtr<AttributeData> value(in_value);
    // The special cases need a value to look at; a null one goes straight to the base class.
    if (DSI_CONN_REFRESH_MODEL == in_key && value)
    {
        const std::int16_t model = value->GetInt16Value();
        if (-1 == model)
        {
            // The value -1 asks for a new token now, which takes a finished connect. Before that
            // it is stored without further effect.
            if (m_isConnected && m_clientManager)
            {
                // Through the credential gate of the connection's other requests.
                m_clientManager->ShareAuth()->GetAuthCredentials(true);
                if (IWarningListener* const listener = GetWarningListener())
                {
                    // Tells the application that its request was carried out in changed form.
                    // There may be no listener, hence the test.
                    listener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("AutoRefreshChanged"), -1, -1);
                }
            }
        }
        else if ((0 == model || 1 == model) && m_auth)
        {
            // 0 turns the automatic refresh on and 1 turns it off. Without an authenticator the
            // value is just stored.
            m_auth->SetAutoRefresh(0 == model);
        }
    }
    else if (DSI_CONN_CONNECTION_TIMEOUT == in_key && value)
    {
        // Mirrors the attribute into m_settings in milliseconds, as HandleConnect does; 30 seconds
        // become 30000.
        m_settings.m_connectionTimeoutMs = static_cast<std::int64_t>(value->GetUInt32Value()) * 1000;
    }
    else if (DSI_CONN_TRANSACTION_ISOLATION == in_key && value)
    {
        const std::uint32_t level = value->GetUInt32Value();
        // The levels below 8 are not offered. They are answered with a warning and not stored, so
        // the property goes on reporting the level in force and the application's call still
        // succeeds.
        if (1 == level || 2 == level || 4 == level)
        {
            // The data store's default, which a reset offers, is no request of the application's.
            IWarningListener* const listener = IsBeingReset() ? nullptr : GetWarningListener();
            if (nullptr != listener)
            {
                listener->PostWarning(DIAG_OPT_VAL_CHANGED, V_ERROR, orvex_wstring("VTxnLimited"), -1, -1);
            }
            return;
        }
        // Anything that is not one of the four single levels, such as 3 or 0, is an error.
        if (8 != level)
        {
            ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, orvex_wstring("InvalidAttrVal")));
        }
    }
    // Detach hands the attribute over to the base class; without it the local owner would free a
    // value still in use.
    DSCommonConnection::SetProperty(in_key, value.Detach());
}

bool VConnection::RunsStatementsInTurn()
{
    // Statements of one session share its temporary tables and variables, so they are to run one
    // after another when sessions are on.
    return m_settings.m_enableSession;
}

bool VConnection::IsSensitiveAttribute(const orvex_wstring& in_key)
{
    // Beyond the list of sensitive names, every key whose value is a secret (the encrypted
    // companions included) and the data store's UID and PWD: none may reach a message or a log.
    return VUtilities::IsSensitiveAttribute(in_key, m_sensitiveKeys) ||
        VUtilities::IsSensitiveAttribute(in_key, SecretKeyNames()) || DSCommonConnection::IsSensitiveAttribute(in_key);
}

void VConnection::UpdateResultConnectionString(DSIConnSettingRequestMap& io_connectionSettings)
{
    // The keys are filtered just for a request that saves the connection to a file; otherwise the
    // caller gets the settings back unchanged.
    if (io_connectionSettings.end() == io_connectionSettings.find(orvex_wstring("SAVEFILE")))
    {
        return;
    }
    static const orvex_wstring s_encryptedSuffix("_ENC");
    for (auto it = io_connectionSettings.begin(); it != io_connectionSettings.end();)
    {
        // Upper-cased by fixed US rules, so the suffix test gives the same answer in every user
        // locale.
        orvex_wstring upper = it->first;
        upper.ToUpper(orvex_wstring::LOCALE_US);
        // Secrets in plain text are left out of the saved settings, while their encrypted
        // companions stay: RefreshToken goes and RefreshToken_Enc is kept, if both are marked
        // secret.
        if (IsSensitiveAttribute(it->first) && !upper.EndsWith(s_encryptedSuffix))
        {
            // Erasing invalidates the iterator, so the loop continues from the one that erase
            // returns and advances by itself only in the other branch.
            it = io_connectionSettings.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool VConnection::CanPrompt(const ConnectionSettingsRequest&)
{
    // There is no dialog, so missing settings must come from the connection string or the data
    // source; PromptDialog answers the same way.
    return false;
}

bool VConnection::PromptDialog(DSIConnSettingResponseMap&, ConnectionSettingsRequest&, void*, PromptType)
{
    return false;
}

SqlConverterFactory* VConnection::GetSqlConverterFactory()
{
    // The connection keeps ownership of the factory, and callers must not delete it or use it
    // after the connection is gone. The data factory below is lent in the same way.
    return m_sqlConverterFactory.Get();
}

SqlDataFactory* VConnection::GetSqlDataFactory()
{
    return m_sqlDataFactory.Get();
}

void VConnection::HandleDoReset()
{
    // The reset gave every property the data store's default: the driver's own values come back,
    // and, on a connection, those of the settings it was opened with.
    SetConnectionPropertyValues();
    // Repeats what a connect derived from its settings, working from m_settings instead of parsing
    // again. It has to follow SetConnectionPropertyValues, which would otherwise overwrite the
    // dialect's functions, conversions and quote character.
    if (m_isConnected)
    {
        const bool standard = (1 == m_settings.m_sqlDialect);
        ApplyDialectFunctions(standard);
        ApplyConvertClaims(standard, m_settings.m_useWVarChar);
        ApplyCatalogProperties(standard);
    }
    // The session, with its temporary tables and variables, was the previous user's: the next job
    // opens a new one.
    CriticalSectionLock lock(m_context.m_criticalSection);
    // Cleared whether or not the connection is open, under the lock that Disconnect uses too.
    m_context.m_sessionId.clear();
}

void VConnection::HandleUpdateConnectionSettings(
    const DSIConnSettingRequestMap& in_settings,
    DSIConnSettingResponseMap& io_missingSettings)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "HandleUpdateConnectionSettings");
    // Only reports which settings are known or missing. The values are parsed later, by
    // HandleConnect, so a key that passes here can still fail the connect with a bad value.
    VerifyConnSettings(in_settings, io_missingSettings);
}

// ---- verification --------------------------------------------------------------------------

namespace {

bool Optional(const char* in_key, const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& io_missing,
    bool in_allowEmpty = true)
{
    // The result says whether the setting counts as given, and the Verify methods use it to decide
    // which dependent keys to ask for next. The last argument is passed through to the base check
    // and defaults to true.
    return DSIConnection::VerifyOptionalSetting(orvex_wstring(in_key), in_settings, io_missing, in_allowEmpty);
}

bool Required(const char* in_key, const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& io_missing,
    bool in_allowEmpty = true)
{
    return DSIConnection::VerifyRequiredSetting(orvex_wstring(in_key), in_settings, io_missing, in_allowEmpty);
}

} // namespace

void VConnection::VerifyConnSettings(const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& io_missing)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "VerifyConnSettings");
    // Each group adds to the same io_missing map, so the application learns about the missing keys
    // of all groups in one round.
    VerifyOdbcSettings(in_settings, io_missing);
    VerifyAuthSettings(in_settings, io_missing);
    VerifyCorvantaSettings(in_settings, io_missing);
    VerifyHighThroughputApiConnSettings(in_settings, io_missing);
    Optional("Timeout", in_settings, io_missing);
    Optional("ConnectTimeout", in_settings, io_missing);
    Optional("StallTimeout", in_settings, io_missing);
    Optional("IgnoreTransactions", in_settings, io_missing);
}

void VConnection::VerifyOdbcSettings(const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& io_missing)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "VerifyOdbcSettings");
    Required("Catalog", in_settings, io_missing);
    for (const char* key : {"Driver", "IgnoreTransactions", "DefaultStringColumnLength", "UseWVarChar"})
    {
        Optional(key, in_settings, io_missing);
    }
    // The keys depend on each other in a chain: the port matters with a host, the user name with a
    // host, and a password with a user name. Asking for them without the earlier key would demand
    // settings that are never used.
    if (Optional("ProxyHost", in_settings, io_missing))
    {
        Required("ProxyPort", in_settings, io_missing);
        if (Optional("ProxyUid", in_settings, io_missing))
        {
            // The encrypted password becomes required only if the plain one is not given, which
            // matches the order in which ProxyBuilder reads them.
            if (!Optional("ProxyPwd", in_settings, io_missing))
            {
                Required("ProxyPwd_Enc", in_settings, io_missing);
            }
        }
    }
}

void VConnection::VerifyAuthSettings(const DSIConnSettingRequestMap& in_settings, DSIConnSettingResponseMap& io_missing)
{
    ENTRANCE_LOG(GetLog(), LOG_NAMESPACE, LOG_CLASS, "VerifyAuthSettings");
    // Which other keys are needed depends on the mechanism, so without one the rest cannot be
    // judged.
    if (!Required("OAuthMechanism", in_settings, io_missing))
    {
        return;
    }
    const Variant& mechanismText = DSIConnection::GetRequiredSetting(orvex_wstring(L"OAuthMechanism"), in_settings);
    switch (VUtilities::ConvertAuthTypeStrToAuthType(mechanismText.GetWStringValue()).GetValue())
    {
    case Authentication::SERVICE_ACCOUNT_JWT:
        Optional("Email", in_settings, io_missing);
        // The && stops at the first key given: KeyFilePath is asked for when KeyFile is absent,
        // and the encrypted path is required when both are.
        if (!Optional("KeyFile", in_settings, io_missing) && !Optional("KeyFilePath", in_settings, io_missing))
        {
            Required("KeyFilePath_Enc", in_settings, io_missing);
        }
        Optional("P12CustomPwd", in_settings, io_missing);
        break;
    case Authentication::USER_ACCOUNT:
    case Authentication::USER_ACCOUNT_INTERACTIVE:
        Optional("ClientId", in_settings, io_missing);
        Optional("ClientSecret", in_settings, io_missing);
        // The refresh token is needed in one form or the other, while client id and secret stay
        // optional because the product has defaults for them.
        if (!Optional("RefreshToken", in_settings, io_missing))
        {
            Required("RefreshToken_Enc", in_settings, io_missing);
        }
        break;
    case Authentication::EXTERNAL_ACCOUNT:
        // This branch passes false for the last argument throughout, unlike the other mechanisms.
        // One of the three key forms is enough, and the BYOID keys are asked for when none of them
        // is given.
        if (!Optional("KeyFile", in_settings, io_missing, false) &&
            !Optional("KeyFilePath", in_settings, io_missing, false) &&
            !Optional("KeyFilePath_Enc", in_settings, io_missing, false))
        {
            Required("BYOID_AudienceUri", in_settings, io_missing, false);
            Required("BYOID_PoolUserProject", in_settings, io_missing, false);
            Optional("BYOID_SubjectTokenType", in_settings, io_missing, false);
            Optional("BYOID_TokenUri", in_settings, io_missing, false);
            // A credential source makes the subject token optional; without one the token itself
            // is required. ReadExternalAccountSettings applies the same choice on connect.
            if (Optional("BYOID_CredentialSource", in_settings, io_missing, false))
            {
                Optional("BYOID_SubjectToken", in_settings, io_missing, false);
            }
            else
            {
                Required("BYOID_SubjectToken", in_settings, io_missing, false);
            }
        }
        break;
    default:
        // No further keys are asked for here. A mechanism that cannot be used is rejected on
        // connect, in SetupAuthentication.
        break;
    }
}

void VConnection::VerifyCorvantaSettings(
    const DSIConnSettingRequestMap& in_settings,
    DSIConnSettingResponseMap& io_missing)
{
    for (const char* key : {"AdditionalProjects", "DefaultDataset", "EnableSession", "FilterTablesOnDefaultDataset",
             "KMSKeyName", "PrivateServiceConnectUris", "QueryProperties", "RowsFetchedPerBlock", "UseQueryCache",
             "JobCreationMode", "EnableTimestampPicos", "SessionLocation", "SQLDialect"})
    {
        Optional(key, in_settings, io_missing);
    }
    // Points into in_settings when the key is found, so nothing is to be freed.
    const Variant* dialect = nullptr;
    bool standard = false;
    if (DSIConnection::GetOptionalSetting(orvex_wstring(L"SQLDialect"), in_settings, &dialect) && dialect)
    {
        // A dialect that is no number must not break the check. It is treated as not standard
        // here, and the connect reports it with the setting's name.
        try
        {
            standard = dialect->GetInt16Value() > 0;
        }
        catch (const ErrorException&)
        {
            standard = false;
        }
    }
    if (standard)
    {
        if (Optional("AllowLargeResults", in_settings, io_missing))
        {
            const Variant& allow = DSIConnection::GetRequiredSetting(orvex_wstring(L"AllowLargeResults"), in_settings);
            if (!allow.GetBoolValue())
            {
                return;
            }
        }
        // The expiration time is asked for when a dataset for large results is in play, whether
        // named by the application or chosen through the default-dataset key.
        if (Optional("LargeResultsDatasetId", in_settings, io_missing))
        {
            Optional("LargeResultsTempTableExpirationTime", in_settings, io_missing);
        }
        else if (Optional("UseDefaultLargeResultsDataset", in_settings, io_missing))
        {
            Optional("LargeResultsTempTableExpirationTime", in_settings, io_missing);
        }
    }
    Optional("AllowHtapiForLargeResults", in_settings, io_missing);
    Optional("PrivateService", in_settings, io_missing);
    Optional("UniverseDomain", in_settings, io_missing);
}

void VConnection::VerifyHighThroughputApiConnSettings(
    const DSIConnSettingRequestMap& in_settings,
    DSIConnSettingResponseMap& io_missing)
{
    // All three are optional, since the connect keeps its defaults when they are empty.
    for (const char* key : {"HTAPI_ActivationThreshold", "UnsupportedHTAPIFallback", "HTAPI_SessionRetryTimeout"})
    {
        Optional(key, in_settings, io_missing);
    }
}

} // namespace Vantu
} // namespace Orvex
