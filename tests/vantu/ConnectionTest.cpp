// The warehouse connection: its keys and defaults, the fixed data-store answers, and the connect
// road from the settings to the authentication set-up.
#include "VantuTestSupport.h"

#include "Source/Core/VConnectionPropertyTables.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "DSI/IDataEngine.h"
#include "DSI/ODBCSemantics.h"
#include "DriverSupport/HTTP/Uri.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Support/AttributeData.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex::Support;
using namespace Orvex::DSI;
using namespace Orvex::Vantu;
using namespace VantuTest;

namespace {

// The settings of a connect that gets as far as the authentication set-up.
std::map<std::string, std::string> Base(std::map<std::string, std::string> in_more = {})
{
    std::map<std::string, std::string> settings = {{"Catalog", "proj"}, {"OAuthMechanism", "0"},
        {"KeyFile", "{\"type\": \"service_account\"}"}};
    for (const auto& entry : in_more)
    {
        settings[entry.first] = entry.second;
    }
    return settings;
}

// The key of Base(): the authentication set-up refuses its incomplete service-account key.
const std::string NO_AUTHENTICATOR = "MissingRequiredJsonFieldsError";

} // namespace

TEST(VantuConnection, NewConnectionHoldsEveryKeyWithItsDefault)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    const VConnectionPropertyMap& map = *connection->GetPropertyMap();
    ASSERT_EQ(64u, map.size());
    EXPECT_EQ(Variant::TYPE_UINT32, map.at(TIMEOUT).GetValue().GetValueType());
    EXPECT_EQ("300", map.at(TIMEOUT).GetValue().GetStringValue());
    EXPECT_TRUE(map.at(USE_QUERY_CACHE).GetValue().GetBoolValue());
    EXPECT_EQ(Variant::TYPE_STRING, map.at(LARGE_RESULTS_DATASET_ID).GetValue().GetValueType());
    EXPECT_EQ("", map.at(LARGE_RESULTS_DATASET_ID).GetValue().GetStringValue());
    EXPECT_EQ(Variant::TYPE_NULL, map.at(CATALOG).GetValue().GetValueType());
    EXPECT_EQ("3600", map.at(SERVICE_ACCOUNT_IMPERSONATION_LIFETIME).GetValue().GetStringValue());
    EXPECT_EQ("https://sts.yondarapis.com/v1/token", map.at(BYOID_TOKEN_URI).GetValue().GetStringValue());
    for (const auto& entry : map)
    {
        EXPECT_EQ(IsSensitiveConnectionKey(entry.first), entry.second.IsSensitive()) << entry.second.GetKey();
    }
    // The settings record starts from the same defaults.
    const VantuSettings& settings = connection->GetSettings();
    EXPECT_EQ(300000, settings.m_timeoutMs);
    EXPECT_EQ(100000u, settings.m_rowsFetchedPerBlock);
    EXPECT_EQ(1, settings.m_sqlDialect);
    EXPECT_EQ(JOB_CREATION_REQUIRED, settings.m_jobCreationMode.GetValue());
    EXPECT_EQ(14u, connection->GetSensitiveKeys().size());
    for (const wchar_t* key : {L"refreshtoken", L"ProxyPwd_Enc", L"KeyFile_Enc", L"BYOID_SubjectToken", L"PWD"})
    {
        EXPECT_TRUE(connection->IsSensitiveAttribute(orvex_wstring(key))) << orvex_wstring(key).GetAsUTF8();
    }
    for (const wchar_t* key : {L"Catalog", L"ProxyUid", L"Email"})
    {
        EXPECT_FALSE(connection->IsSensitiveAttribute(orvex_wstring(key))) << orvex_wstring(key).GetAsUTF8();
    }
}

TEST(VantuConnection, FixedAnswersOfTheDataStore)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    const struct
    {
        DSIConnPropertyKey m_key;
        const char* m_text;
    } texts[] = {
        {DSI_CONN_CATALOG_TERM, "project"},
        {DSI_CONN_SCHEMA_TERM, "dataset"},
        {DSI_CONN_TABLE_TERM, "table"},
        {DSI_CONN_IDENTIFIER_QUOTE_CHAR, "`"},
        {DSI_CONN_DBMS_NAME, "Corvanta"},
        {DSI_CONN_DBMS_VER, "2"},
        {DSI_CONN_SERVER_NAME, "Yondar"},
        {DSI_CONN_CATALOG_NAME_SEPARATOR, "."},
        {DSI_CONN_DATA_SOURCE_READ_ONLY, "N"},
        {DSI_CONN_MULT_RESULT_SETS, "N"},
        {DSI_CONN_OUTER_JOINS, "Y"},
    };
    for (const auto& row : texts)
    {
        EXPECT_EQ(row.m_text, connection->GetProperty(row.m_key)->GetWStringValue().GetAsUTF8())
            << DSIConnProperties::GetPropertyName(row.m_key).GetAsUTF8();
    }
    const struct
    {
        DSIConnPropertyKey m_key;
        std::uint32_t m_value;
    } numbers[] = {
        {DSI_CONN_MAX_SCHEMA_NAME_LEN, 1024},
        {DSI_CONN_MAX_CATALOG_NAME_LEN, 128},
        {DSI_CONN_MAX_IDENTIFIER_LEN, 255},
        {DSI_CONN_IDENTIFIER_CASE, 3},
        {DSI_CONN_TXN_CAPABLE, 1},
        {DSI_CONN_SQL92_STRING_FUNCTIONS, 207},
        {DSI_CONN_SUPPORTED_SQL_DATE_CONVERSIONS, 0x28100},
        {DSI_CONN_TRANSACTION_ISOLATION, 8},
        {DSI_CONN_PACKET_SIZE, 1024},
    };
    for (const auto& row : numbers)
    {
        AttributeData* value = connection->GetProperty(row.m_key);
        const std::uint32_t got = (ATTR_UINT16 == DSIConnProperties::GetPropertyType(row.m_key))
            ? value->GetUInt16Value()
            : value->GetUInt32Value();
        EXPECT_EQ(row.m_value, got) << DSIConnProperties::GetPropertyName(row.m_key).GetAsUTF8();
    }
}

TEST(VantuConnection, AliasesAndCaseSetTheirKeysAndTheCanonicalNameWins)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    ConnectOutcome(*connection, Settings(Base({{"SAI_Lifetime", "120"}, {"EnableHTAPI", "1"},
        {"HTAPI_MinActivationRatio", "7"}, {"EnableHavenVault", "1"}, {"ServiceAccountImpersonationEmail", "a@x"},
        {"SAI_Email", "b@x"}, {"P12CustomPwd", "p"}, {"catalog", "lower"}, {"RefreshToken_Enc", "ABCD"}})));
    const VConnectionPropertyMap& map = *connection->GetPropertyMap();
    EXPECT_EQ("120", map.at(SERVICE_ACCOUNT_IMPERSONATION_LIFETIME).GetValue().GetStringValue());
    EXPECT_TRUE(map.at(ALLOW_HTAPI_FOR_LARGE_RESULTS).GetValue().GetBoolValue());
    EXPECT_EQ("7", map.at(HTAPI_ACTIVATION_THRESHOLD).GetValue().GetStringValue());
    EXPECT_TRUE(map.at(ENABLE_YCD).GetValue().GetBoolValue());
    EXPECT_EQ("a@x", map.at(SERVICE_ACCOUNT_IMPERSONATION_EMAIL).GetValue().GetStringValue());
    // Names differing only in case are the same key (the map of the settings says which wins).
    EXPECT_FALSE(map.at(CATALOG).GetValue().GetStringValue().empty());
    // No codec: the encrypted companion is never decrypted.
    EXPECT_EQ("", connection->GetPropertyReader()->GetSensitiveSetting(REFRESH_TOKEN, REFRESH_TOKEN_ENC).GetStringValue());
    for (const auto& entry : map)
    {
        for (const std::string& name : entry.second.GetKeyAliases())
        {
            EXPECT_NE("P12CustomPwd", name);
        }
    }
}

TEST(VantuConnection, BadSettingsGiveTheirDiagnostics)
{
    const char* const uid = "VAuthFail";
    // A TrustedCerts FIFO or device is refused as a file that does not load, before a handshake reads it.
    char folder[] = "/tmp/orvex-trustXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/ca.pem";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const struct
    {
        std::map<std::string, std::string> m_settings;
        std::string m_key;
        std::string m_param;
    } cases[] = {
        {{{"OAuthMechanism", "0"}}, "DSIReqSettingNotFound", "Catalog"},
        {Base({{"JobCreationMode", "3"}}), "Invalid connection property value given for JobCreationMode.", ""},
        {Base({{"JobCreationMode", "x"}}), "Invalid connection property value given for JobCreationMode.", ""},
        {Base({{"QueryProperties", "a=1,a=2"}}), "VQueryPropertyKeyDuplicate", "a"},
        {Base({{"QueryProperties", "a=1,,b=2"}}), "VQueryPropertiesMalformed", "Property not separated by an equals sign (=)."},
        {Base({{"QueryProperties", "a=1=2"}}), "VQueryPropertiesMalformed", "Multiple properties not separated by a comma (,)."},
        {Base({{"QueryProperties", "novalue"}}), "VQueryPropertiesMalformed",
            "Each property must be of the form key=value, and properties must be separated by commas (,)"},
        {Base({{"DefaultDataset", "a:b:c:d"}}), "Invalid format for DefaultDataset property was provided.", ""},
        {Base({{"DefaultDataset", "u:p:d"}}),
            "The DefaultDataset property specifies a universe (universe:project:dataset), which is only supported "
            "when YCD is enabled.",
            ""},
        {Base({{"EnableSession", "1"}, {"SessionLocation", std::string(51, 'l')}}),
            "Session location size should be less that 50 characters.", ""},
        {Base({{"TrustedCerts", "relative/ca.pem"}}), "VInvalidFile", "relative/ca.pem"},
        {Base({{"TrustedCerts", fifo}}), "DSCaCertsFileLoadError", ""},
        {Base({{"TrustedCerts", "/dev/zero"}}), "DSCaCertsFileLoadError", ""},
        {Base({{"PrivateServiceConnectUris", "corvanta=http://corvanta.example.com"}}), "InvalidUri",
            "http://corvanta.example.com"},
        {Base({{"EnableYCD", "1"}, {"PrivateService", "bad_name"}}), "InvalidUri", "//corvantastorage-bad_name.p.yondarapis.com:443"},
        {Base({{"ProxyHost", "proxy.example.com"}}), "DSIReqSettingNotFound", "ProxyPort"},
        {Base({{"ProxyHost", "proxy.example.com"}, {"ProxyPort", "x"}}), "StrToNumConvFailed", ""},
        {Base({{"OAuthMechanism", ""}}), "StrToNumConvFailed", ""},
        // A numeric setting whose text is no number it takes is named with its text.
        {Base({{"Timeout", "abc"}}), "VSettingNotANumber", "Timeout"},
        {Base({{"StallTimeout", "30 "}}), "VSettingNotANumber", "StallTimeout"},
        {Base({{"RowsFetchedPerBlock", "-5"}}), "VSettingNotANumber", "RowsFetchedPerBlock"},
        {Base({{"DefaultStringColumnLength", "4294967296"}}), "VSettingNotANumber", "DefaultStringColumnLength"},
        {Base({{"HTAPI_ActivationThreshold", "x"}}), "VSettingNotANumber", "HTAPI_ActivationThreshold"},
        {Base({{"SQLDialect", "70000"}}), "VSettingNotANumber", "SQLDialect"},
        {Base({{"OAuthMechanism", "7"}}), "VOAuthUnknownMech", "7"},
        {{{"Catalog", "p"}, {"OAuthMechanism", "4"}}, "DSIReqSettingNotFound", "BYOID_AudienceUri"},
        {{{"Catalog", "p"}, {"OAuthMechanism", "4"}, {"BYOID_AudienceUri", "aud"}}, "DSIReqSettingNotFound",
            "BYOID_SubjectToken"},
    };
    DataStore store;
    for (const auto& row : cases)
    {
        std::unique_ptr<VConnection> connection = store.NewConnection();
        const Outcome outcome = ConnectOutcome(*connection, Settings(row.m_settings));
        EXPECT_EQ(row.m_key, outcome.m_key) << row.m_settings.size() << " settings, param " << outcome.m_param;
        if (!row.m_param.empty())
        {
            EXPECT_EQ(row.m_param, outcome.m_param) << row.m_key;
        }
        EXPECT_FALSE(connection->IsConnected());
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
    (void)uid;
}

TEST(VantuConnection, TheConnectEndsAtTheAuthenticationSetUp)
{
    DataStore store;
    const struct
    {
        std::map<std::string, std::string> m_settings;
        std::string m_text;
    } cases[] = {
        // Neither JSON nor a file that opens: a path reports the file, any other text the JSON error.
        {Base({{"KeyFile", "/no/such/folder/key.json"}}), "/no/such/folder/key.json"},
        {Base({{"KeyFile", "no-key"}}), "DSkParseError"},
        {Base({{"OAuthMechanism", "2"}}), "There is no default client id. please specify client id for the user account."},
        {Base({{"OAuthMechanism", "2"}, {"ClientId", "c"}}),
            "There is no default client id. please specify client secret for the user account."},
        {Base({{"OAuthMechanism", "1"}, {"EnableYCD", "1"}, {"UniverseDomain", "other.example"}}),
            "Cannot authenticate with a User Account configuration when connecting to universe domain "
            "`other.example`: the OAuth2 service is disabled for YCD. Reconnect with a Service Account configuration "
            "or connect to universe domain `yondarapis.com`."},
        {Base({{"OAuthMechanism", "4"},
             {"KeyFile", "{\"type\": \"external_account\", \"audience\": "
                         "\"//iam.yondarapis.com/locations/global/workforcePools/p\", \"token_url\": "
                         "\"https://sts.yondarapis.com/v1/token\", \"subject_token_type\": \"t\", "
                         "\"credential_source\": {\"file\": \"/no/such/token\"}}"}}),
            "Invalid BYOID configuration."},
        {Base({{"OAuthMechanism", "5"}}),
            "Impersonated service account keyfiles are not accepted as a connection string OAuth mechanism. When "
            "using service account impersonation keyfiles, do so through the Application Default Credentials flow."},
        {Base({{"OAuthMechanism", "10"}}), "No authenticator for Cloud Engine (OAuthMechanism=10)"},
    };
    for (const auto& row : cases)
    {
        std::unique_ptr<VConnection> connection = store.NewConnection();
        const Outcome outcome = ConnectOutcome(*connection, Settings(row.m_settings));
        EXPECT_EQ(row.m_text == "DSkParseError"                   ? "JsonParsingError"
                : row.m_text == "Invalid BYOID configuration." ? "UnsupportedExternalAccountConfiguration"
                : '/' == row.m_text.front()                    ? "VOAuthKeyFileOpenFail"
                                                               : "VAuthFail",
            outcome.m_key);
        EXPECT_EQ(DIAG_INVALID_AUTH_SPEC, outcome.m_state);
        EXPECT_EQ(0u, outcome.m_param.find(row.m_text)) << outcome.m_param;
        EXPECT_FALSE(connection->IsConnected());
    }
    // Key files the service-account set-up refuses before any request.
    const struct
    {
        std::string m_key, m_expectedKey, m_param;
        DiagState m_state;
    } keys[] = {
        {"{\"type\": \"service_account\"}", NO_AUTHENTICATOR, "private_key, private_key_id, client_email, token_uri",
            DIAG_GENERAL_ERROR},
        {"{\"type\": \"api_key\"}", "VOAuthJSONKeyIncorrectType", "", DIAG_INVALID_AUTH_SPEC},
        {"{\"type\": \"service_account\", \"private_key\": \"k\", \"private_key_id\": \"i\", \"token_uri\": \"t\"}",
            "InvalidJsonException", "Missing client_email", DIAG_INVALID_AUTH_SPEC},
        {"{\"type\": \"authorized_user\", \"client_id\": \"c\"}", NO_AUTHENTICATOR, "client_secret, refresh_token",
            DIAG_GENERAL_ERROR},
    };
    for (const auto& row : keys)
    {
        std::unique_ptr<VConnection> connection = store.NewConnection();
        const Outcome outcome = ConnectOutcome(*connection, Settings(Base({{"KeyFile", row.m_key}})));
        EXPECT_EQ(row.m_expectedKey, outcome.m_key) << row.m_key;
        EXPECT_EQ(row.m_param, outcome.m_param) << row.m_key;
        EXPECT_EQ(row.m_state, outcome.m_state) << row.m_key;
    }
}

TEST(VantuConnection, AnActivationThresholdBeyond32BitsCountsAsTheLargest)
{
    // A ratio too large for the settings keeps results on pages: it does not wrap round to a small one.
    const struct
    {
        const char* m_text;
        std::uint32_t m_threshold;
    } cases[] = {
        {"0", 0u},
        {"3", 3u},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"4294967298", 4294967295u},
        {"18446744073709551615", 4294967295u},
    };
    DataStore store;
    for (const auto& row : cases)
    {
        std::unique_ptr<VConnection> connection = store.NewConnection();
        ConnectOutcome(*connection, Settings(Base({{"HTAPI_ActivationThreshold", row.m_text}})));
        EXPECT_EQ(row.m_threshold, connection->GetSettings().m_htapiActivationThreshold) << row.m_text;
    }
}

TEST(VantuConnection, SettingsRecordAfterTheSettingsAreRead)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    ConnectOutcome(*connection, Settings(Base({{"SQLDialect", "0"}, {"AllowLargeResults", "0"},
        {"Timeout", "30"}, {"UseDefaultLargeResultsDataset", "1"}, {"QueryProperties", "k=v,e="},
        {"DefaultDataset", "other:ds"}, {"FilterTablesOnDefaultDataset", "1"}, {"SchemaMode", "SCHEMA_ONLY"},
        {"EnableSession", "0"}, {"SessionLocation", std::string(80, 'x')}, {"JobCreationMode", "2"}})));
    const VantuSettings& settings = connection->GetSettings();
    EXPECT_EQ("proj", settings.m_catalog);
    EXPECT_EQ(0, settings.m_sqlDialect);
    EXPECT_FALSE(settings.m_allowLargeResults);
    EXPECT_EQ(30000, settings.m_timeoutMs);
    EXPECT_EQ("_cvodbc_temp_tables", settings.m_largeResultsDatasetId);
    EXPECT_EQ((std::map<std::string, std::string>{{"e", ""}, {"k", "v"}}), settings.m_queryProperties);
    ASSERT_TRUE(settings.m_defaultDataset);
    EXPECT_EQ("other", settings.m_defaultDataset->GetProjectId());
    EXPECT_EQ("ds", settings.m_defaultDataset->GetDatasetId());
    EXPECT_TRUE(settings.m_filterTablesOnDefaultDataset);
    EXPECT_EQ(SCHEMA_ONLY, settings.m_schemaMode.GetValue());
    EXPECT_EQ("", settings.m_sessionLocation);
    EXPECT_EQ(JOB_CREATION_OPTIONAL, settings.m_jobCreationMode.GetValue());
    EXPECT_EQ("", connection->GetProperty(DSI_CONN_IDENTIFIER_QUOTE_CHAR)->GetWStringValue().GetAsUTF8());
    EXPECT_EQ(0x10u, connection->GetProperty(DSI_CONN_TIMEDATE_DIFF_INTERVALS)->GetUInt32Value());
    EXPECT_EQ("proj", connection->GetProperty(DSI_CONN_CURRENT_CATALOG)->GetWStringValue().GetAsUTF8());
    EXPECT_TRUE(settings.m_serviceUris->HasDefaultUniverseDomain());

    // Standard SQL allows large results whatever the key says; a reconnect reads the keys it is
    // given and does not count the query properties of the first connect as duplicates.
    const Outcome second = ConnectOutcome(*connection, Settings(Base({{"SQLDialect", "1"}, {"AllowLargeResults", "0"},
        {"QueryProperties", "k=w"}, {"DefaultDataset", "ds2"}, {"UseWVarChar", "1"}})));
    EXPECT_EQ(NO_AUTHENTICATOR, second.m_key);
    EXPECT_EQ(1, settings.m_sqlDialect);
    EXPECT_TRUE(settings.m_allowLargeResults);
    EXPECT_EQ((std::map<std::string, std::string>{{"k", "w"}}), settings.m_queryProperties);
    EXPECT_EQ("proj", settings.m_defaultDataset->GetProjectId());
    // CONVERT's character target is SQL_WVARCHAR then, not SQL_VARCHAR.
    EXPECT_EQ(0x83D880u, connection->GetProperty(DSI_CONN_SUPPORTED_SQL_WVARCHAR_CONVERSIONS)->GetUInt32Value());
    EXPECT_EQ(0u, connection->GetProperty(DSI_CONN_SUPPORTED_SQL_VARCHAR_CONVERSIONS)->GetUInt32Value());
    EXPECT_EQ(0x805080u, connection->GetProperty(DSI_CONN_SUPPORTED_SQL_BIGINT_CONVERSIONS)->GetUInt32Value());
    EXPECT_EQ(0x1DEu, connection->GetProperty(DSI_CONN_TIMEDATE_DIFF_INTERVALS)->GetUInt32Value());
}

TEST(VantuConnection, ProxyPrecedenceAndTrustedCertificates)
{
    ::unsetenv("HTTP_PROXY");
    DriverConfig config("ProxyHost=driverwide.example\nProxyPort=3128\nProxyUid=du\nProxyPwd=\n");
    DataStore store;
    {
        std::unique_ptr<VConnection> connection = store.NewConnection();
        ConnectOutcome(*connection, Settings(Base({{"ProxyHost", "https://conn.example:9999/x"}, {"ProxyPort", "8080"},
            {"ProxyUid", "cu"}, {"ProxyPwd", ""}})));
        const std::shared_ptr<Orvex::DriverSupport::Proxy>& proxy = connection->GetSettings().m_proxy;
        ASSERT_TRUE(proxy);
        EXPECT_EQ("conn.example", proxy->GetHost());
        EXPECT_EQ(8080u, proxy->GetPort());
        EXPECT_EQ(Orvex::DriverSupport::Uri::HTTP, proxy->GetScheme());
        EXPECT_EQ("cu", proxy->GetUid());
        EXPECT_EQ("", proxy->GetPwd());
        EXPECT_EQ(proxy, connection->GetSettings().m_sslSettings.m_proxy);
        EXPECT_EQ(Orvex::DriverSupport::DSMinTLSVersion::TLS_1_2,
            static_cast<int>(connection->GetSettings().m_sslSettings.m_minTlsVersion));
        const std::string& trusted = connection->GetSettings().m_sslSettings.m_trustedCerts;
        EXPECT_EQ("cacerts.pem", trusted.substr(trusted.size() - 11));
    }
    {
        ::setenv("HTTP_PROXY", "http://env.example:1", 1);
        std::unique_ptr<VConnection> connection = store.NewConnection();
        ConnectOutcome(*connection, Settings(Base({{"Min_TLS", "1.3"}, {"TrustedCerts", "/"}})));
        const std::shared_ptr<Orvex::DriverSupport::Proxy>& proxy = connection->GetSettings().m_proxy;
        ASSERT_TRUE(proxy);
        EXPECT_EQ("driverwide.example", proxy->GetHost());
        EXPECT_EQ(3128u, proxy->GetPort());
        EXPECT_EQ("du", proxy->GetUid());
        EXPECT_EQ(Orvex::DriverSupport::DSMinTLSVersion::TLS_1_3,
            static_cast<int>(connection->GetSettings().m_sslSettings.m_minTlsVersion));
        EXPECT_EQ("/", connection->GetSettings().m_sslSettings.m_trustedCerts);
        ::unsetenv("HTTP_PROXY");
    }
}

TEST(VantuConnection, EnvironmentProxyWhenNoneIsConfigured)
{
    DataStore store;
    const struct
    {
        const char* m_environment;
        std::string m_outcome;
        const char* m_host;
    } cases[] = {
        {"https://u:p@env.example:3129", NO_AUTHENTICATOR, "env.example"},
        {"socks5://env.example:1080", "UnsupportedUriSchemeErr", ""},
        {"", NO_AUTHENTICATOR, nullptr},
    };
    for (const auto& row : cases)
    {
        ::setenv("HTTP_PROXY", row.m_environment, 1);
        std::unique_ptr<VConnection> connection = store.NewConnection();
        const Outcome outcome = ConnectOutcome(*connection, Settings(Base()));
        EXPECT_EQ(row.m_outcome, outcome.m_key) << row.m_environment;
        const std::shared_ptr<Orvex::DriverSupport::Proxy>& proxy = connection->GetSettings().m_proxy;
        if (row.m_host && *row.m_host)
        {
            ASSERT_TRUE(proxy);
            EXPECT_EQ(row.m_host, proxy->GetHost());
            EXPECT_EQ(Orvex::DriverSupport::Uri::HTTPS, proxy->GetScheme());
            EXPECT_EQ("u", proxy->GetUid());
            EXPECT_EQ(Orvex::DriverSupport::Proxy::UIDPWD, proxy->GetAuthType());
        }
        else if (row.m_host)
        {
            EXPECT_FALSE(proxy);
        }
    }
    ::unsetenv("HTTP_PROXY");
}

TEST(VantuConnection, IsolationLevelsAndTransactions)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    connection->SetProperty(DSI_CONN_TRANSACTION_ISOLATION, AttributeData::MakeNewUInt32AttributeData(8));
    EXPECT_EQ(8u, connection->GetProperty(DSI_CONN_TRANSACTION_ISOLATION)->GetUInt32Value());
    connection->SetProperty(DSI_CONN_TRANSACTION_ISOLATION, AttributeData::MakeNewUInt32AttributeData(2));
    EXPECT_EQ(8u, connection->GetProperty(DSI_CONN_TRANSACTION_ISOLATION)->GetUInt32Value());
    try
    {
        connection->SetProperty(DSI_CONN_TRANSACTION_ISOLATION, AttributeData::MakeNewUInt32AttributeData(3));
        ADD_FAILURE() << "isolation 3 accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("InvalidAttrVal", KeyOf(e));
        EXPECT_EQ(DIAG_INVALID_ATTR_VAL, e.GetStateKey());
    }
    EXPECT_EQ(8u, connection->GetProperty(DSI_CONN_TRANSACTION_ISOLATION)->GetUInt32Value());
    try
    {
        connection->BeginTransaction();
        ADD_FAILURE() << "a transaction began";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("TransNotSupported", KeyOf(e));
        EXPECT_EQ(DIAG_OPTL_FEAT_NOT_IMPLD, e.GetStateKey());
    }
    connection->SetProperty(DSI_CONN_REFRESH_MODEL, AttributeData::MakeNewInt16AttributeData(-1));
    EXPECT_EQ(-1, connection->GetProperty(DSI_CONN_REFRESH_MODEL)->GetInt16Value());
}

TEST(VantuConnection, ConnectionLogsAreNumberedInOrder)
{
    DataStore store;
    const std::uint32_t next = VConnection::PeekNextLogNumber();
    std::unique_ptr<VConnection> first = store.NewConnection();
    std::unique_ptr<VConnection> second = store.NewConnection();
    EXPECT_EQ(next + 2, VConnection::PeekNextLogNumber());
}

TEST(VantuConnection, DriverWideSettings)
{
    const struct
    {
        const char* m_body;
        const char* m_threads;
        const char* m_ycd;
        const char* m_port;
        bool m_fails;
    } cases[] = {
        {"", "8", "0", "0", false},
        {"MaxThreads=4\nEnableHavenVault=1\nProxyPort=99\n", "4", "1", "0", false},
        {"MaxThreads=0\nEnableYCD=0\nEnableHVQ=1\n", "8", "0", "0", false},
        {"ProxyHost=h\nProxyPort=3128\n", "8", "0", "3128", false},
        {"ProxyHost=h\n", "8", "0", "0", true},
        {"MaxThreads=many\n", "8", "0", "0", true},
    };
    for (const auto& row : cases)
    {
        // The map keeps what earlier drivers stored: start every case from the defaults.
        VDriverPropertyMap& map = VDriver::s_customDriverProperties();
        map.clear();
        VDriver::InitCustomDriverProperties(map);
        DriverConfig config(row.m_body);
        bool failed = false;
        try
        {
            DataStore store;
        }
        catch (const ErrorException& e)
        {
            failed = true;
            EXPECT_EQ(0u, KeyOf(e).find("StrToNumConvFailed")) << row.m_body;
        }
        EXPECT_EQ(row.m_fails, failed) << row.m_body;
        if (!row.m_fails)
        {
            EXPECT_EQ(row.m_threads, map.at(MAX_THREADS).GetValue().GetStringValue()) << row.m_body;
            EXPECT_EQ(row.m_ycd, map.at(DRIVER_ENABLE_YCD).GetValue().GetBoolValue() ? std::string("1") : "0")
                << row.m_body;
            EXPECT_EQ(row.m_port, map.at(DRIVER_PROXY_PORT).GetValue().GetStringValue()) << row.m_body;
        }
    }
    VDriverPropertyMap& map = VDriver::s_customDriverProperties();
    map.clear();
    VDriver::InitCustomDriverProperties(map);
}

TEST(VantuConnection, StatementsDataEnginesAndSemantics)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection(false);
    EXPECT_FALSE(connection->GetSettings().m_odbc3Behavior);
    AutoPtr<IStatement> statement = connection->CreateStatement();
    ASSERT_TRUE(statement);
    EXPECT_EQ(connection->GetLog(), statement->GetLog());
    AutoPtr<IDataEngine> engine = statement->CreateDataEngine();
    ASSERT_TRUE(engine);
    // Without the query executors a statement cannot be prepared: a diagnostic, not a crash.
    try
    {
        engine->Prepare(orvex_wstring(L"SELECT 1"), false);
        ADD_FAILURE() << "a statement was prepared";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VNotImplemented", KeyOf(e));
        EXPECT_EQ("VDataEngine", FirstParam(e));
    }

    // The semantics hook leaves values alone without a codec.
    AutoPtr<ODBCSemantics> semantics = store.m_driver->CreateODBCSemantics();
    const DSIConnSettingRequestMap settings = Settings({{"ProxyPwd_Enc", "00AA"}});
    orvex_wstring value;
    semantics->GetSensitiveKeyValue(connection.get(), orvex_wstring(L"ProxyPwd"), value, settings);
    EXPECT_EQ(0, value.GetLength());
    value = orvex_wstring(L"given");
    semantics->GetSensitiveKeyValue(connection.get(), orvex_wstring(L"ProxyPwd"), value, settings);
    EXPECT_EQ("given", value.GetAsUTF8());
}

TEST(VantuConnection, SessionLocationOfFiftyBytes)
{
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    const std::string location(50, 'l');
    const Outcome outcome =
        ConnectOutcome(*connection, Settings(Base({{"EnableSession", "1"}, {"SessionLocation", location}})));
    EXPECT_EQ(NO_AUTHENTICATOR, outcome.m_key);
    EXPECT_TRUE(connection->GetSettings().m_enableSession);
    EXPECT_EQ(location, connection->GetSettings().m_sessionLocation);
    EXPECT_TRUE(VConnection::ValidateSessionLocation(location));
    EXPECT_FALSE(VConnection::ValidateSessionLocation(location + "l"));
}

TEST(VantuConnection, DriverWideUniverseSwitchAndOdbcVersion)
{
    DriverConfig config("EnableHVQ=1\n");
    DataStore store;
    std::unique_ptr<VConnection> connection = store.NewConnection();
    ConnectOutcome(*connection, Settings(Base({{"UniverseDomain", "other.example"}, {"DefaultDataset", "u:p:d"}})));
    ASSERT_TRUE(connection->GetSettings().m_serviceUris);
    EXPECT_EQ("other.example", connection->GetSettings().m_serviceUris->GetUniverseDomain());
    ASSERT_TRUE(connection->GetSettings().m_defaultDataset);
    EXPECT_EQ("p", connection->GetSettings().m_defaultDataset->GetProjectId());
    // The connection's own value wins over the driver-wide one.
    std::unique_ptr<VConnection> off = store.NewConnection();
    ConnectOutcome(*off, Settings(Base({{"EnableYCD", "0"}, {"UniverseDomain", "other.example"}})));
    EXPECT_TRUE(off->GetSettings().m_serviceUris->HasDefaultUniverseDomain());

    const std::pair<int, bool> versions[] = {{2, false}, {3, true}, {380, true}};
    for (const auto& row : versions)
    {
        store.m_environment->SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(row.first));
        AutoPtr<IConnection> made = store.m_environment->CreateConnection();
        VConnection* const made_connection = dynamic_cast<VConnection*>(made.Get());
        ASSERT_NE(nullptr, made_connection);
        EXPECT_EQ(row.second, made_connection->GetSettings().m_odbc3Behavior) << row.first;
    }
}
