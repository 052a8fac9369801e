/*
 * Drives a DSIConnection through its life as a data store sees it: defaults at construction,
 * property changes, the catalog check, reset, settings and locale, helper objects, connect and
 * prompt requests, and logging. DataStore supplies a driver, an environment and a ready
 * TestConnection, while BareConnection shows what the base does when nothing optional is
 * overridden. Much of the code concerns state that outlives a call: property values owned by the
 * connection, objects and a locale resolved on first use, and a flag that marks a running reset.
 * Order therefore matters within a test, since an early getter can fix a value that later setters
 * no longer change.
 */
#include "DSIConnectionTestSupport.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIConnSettingMapUtilities.h"
#include "DSI/IStatement.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/DSIDefaultMetadataFilterFactory.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/Client/DSISqlToCBulkConverterFactory.h"
#include "DSI/InvalidCatalogException.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace ConnTest;

namespace {

std::string Utf8(const orvex_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// The value as text: numbers in decimal, whatever their type.
std::string ValueText(const AttributeData& in_value)
{
    return Utf8(in_value.ToString());
}

// Runs the call and compares state, component, message key and the complete parameter list, so
// passing {} asserts that there are no parameters. An exception of an unrelated type is not caught
// here and fails the test on its own. A missing exception is recorded without ending the test, so
// the remaining checks still run.
void ExpectError(const std::function<void()>& in_call, DiagState in_state, const std::string& in_key,
    const std::vector<std::string>& in_parameters)
{
    try
    {
        in_call();
        ADD_FAILURE() << "expected " << in_key;
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(in_state, e.GetStateKey());
        EXPECT_EQ(DSI_ERROR, e.GetComponentId());
        EXPECT_EQ(in_key, Utf8(e.GetMessageKeyOrText()));
        std::vector<std::string> parameters;
        for (const orvex_wstring& parameter : e.GetMessageParams())
        {
            parameters.push_back(Utf8(parameter));
        }
        EXPECT_EQ(in_parameters, parameters);
        EXPECT_EQ(-1, e.GetRowNumber());
        EXPECT_EQ(-1, e.GetColumnNumber());
    }
}

// Returns the message of the failed assertion, or an empty string when the call returns normally.
// Callers look for a non-empty part in it, so a call that does not throw fails their check too.
std::string AssertionText(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}

bool Contains(const std::string& in_text, const std::string& in_part)
{
    return std::string::npos != in_text.find(in_part);
}

// A connection that keeps every default body of the base.
struct BareConnection : DSIConnection
{
    explicit BareConnection(IEnvironment* in_environment) : DSIConnection(in_environment, true) {}
    // Returns an empty pointer, so tests on this type must not go on to use a statement.
    AutoPtr<IStatement> CreateStatement() override { return AutoPtr<IStatement>(); }
    void Disconnect() override {}
    void DoReset() override {}
};

// Keeps the settings in memory and counts the writes that go through the interface. Tests fill
// m_settings directly, which leaves m_updates at 0 until the connection itself writes something
// back.
struct Request : ConnectionSettingsRequest
{
    void AddOrUpdateConnectionSetting(const orvex_wstring& in_key, const Variant& in_value) override
    {
        m_settings[in_key] = in_value;
        ++m_updates;
    }
    const DSIConnSettingRequestMap& GetSettings() const override { return m_settings; }
    bool IsUserInputSetting(const orvex_wstring&) const override { return false; }
    void RemoveConnectionSetting(const orvex_wstring& in_key) override { m_settings.erase(in_key); }
    bool AreSettingsModifiable() const override { return true; }
    DSIConnSettingRequestMap m_settings;
    int m_updates = 0;
};

} // namespace

// Every property has, right after construction, the default and the type of its catalogue row.
TEST(DSIConnectionDefaults, EveryKeyHasItsCatalogueDefault)
{
    DataStore store;
    TestConnection& connection = store.m_connection;

    orvex_wstring collation;
    connection.FindDefaultCollationSeq(collation);
    // The default collation name is the encoding's name with _BINARY appended, and it is built
    // from UTF-16 little-endian here. The COLLATION rows below are compared with this text.
    EXPECT_EQ(std::string(orvex_wstring::GetEncodingName(ENC_UTF16_LE)) + "_BINARY", Utf8(collation));

    for (DSIConnPropertyKey key : DSIConnProperties::GetPropertyList())
    {
        const DSIConnPropertyDefinition& row = DSIConnProperties::GetDefinition(key);
        SCOPED_TRACE(row.m_name);
        const AttributeData* value = connection.GetProperty(key);
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(row.m_type, value->GetType());
        // The default kind of a row decides where its expected value comes from: the row itself,
        // the driver, or something worked out at run time.
        switch (row.m_defaultKind)
        {
            case DSIConnPropertyDefault::NUMBER:
                EXPECT_EQ(std::to_string(row.m_number), ValueText(*value));
                break;
            case DSIConnPropertyDefault::TEXT:
                EXPECT_EQ(row.m_text, ValueText(*value));
                break;
            case DSIConnPropertyDefault::UTILITY:
                // A utility default uses the row's text when there is one and its number
                // otherwise. The null test has to come first, because a std::string cannot be made
                // from a null pointer.
                EXPECT_EQ(row.m_text ? std::string(row.m_text) : std::to_string(row.m_number), ValueText(*value));
                break;
            case DSIConnPropertyDefault::DRIVER:
                // For these rows m_number is the key of a driver property and not a value. The two
                // objects are compared by content, since the connection holds its own copy.
                EXPECT_EQ(*store.m_driver.GetProperty(static_cast<DSIDriverPropertyKey>(row.m_number)), *value);
                break;
            case DSIConnPropertyDefault::COLLATION:
                EXPECT_EQ(Utf8(collation), ValueText(*value));
                break;
            case DSIConnPropertyDefault::APP_ENCODING:
                EXPECT_EQ(orvex_wstring::s_appCharEncoding, value->GetInt16Value());
                break;
        }
    }

    // Rows that say the most about the defaults.
    const std::pair<DSIConnPropertyKey, const char*> telling[] = {
        {DSI_CONN_IDENTIFIER_QUOTE_CHAR, "\""},
        {DSI_CONN_SEARCH_PATTERN_ESCAPE, "\\"},
        {DSI_CONN_MAX_IDENTIFIER_LEN, "255"},
        {DSI_CONN_MAX_SCHEMA_NAME_LEN, "256"},
        {DSI_CONN_MAX_CATALOG_NAME_LEN, "0"},
        {DSI_CONN_TXN_CAPABLE, "0"},
        {DSI_CONN_OUTER_JOINS, "F"},
        {DSI_CONN_AUTOCOMMIT, "1"},
        {DSI_CONN_ACCESS_MODE, "0"},
        {DSI_CONN_DATA_SOURCE_READ_ONLY, "Y"},
        {DSI_CONN_CATALOG_TERM, "catalog"},
        {DSI_CONN_SCHEMA_TERM, "schema"},
        {DSI_CONN_PROCEDURES, "N"},
        {DSI_CONN_PROCEDURE_TERM, ""},
        {DSI_CONN_DRIVER_NAME, "conntest"},
        {DSI_CONN_DRIVER_VER, "07.08.0009"},
        {DSI_CONN_STRING_DATA_ENCODING, "5"},
        {DSI_CONN_WIDE_STRING_DATA_ENCODING, "1"},
        {DSI_CONN_SUPPORTED_SQL_CHAR_CONVERSIONS, "33554431"},
        {DSI_CONN_TRANSACTION_ISOLATION, "1"},
    };
    // The loop above takes its expectations from the catalogue and would accept a wrong row. These
    // literals tie the most important defaults to fixed values, among them 255 for the identifier
    // length and 256 for the schema name length.
    for (const auto& row : telling)
    {
        EXPECT_EQ(row.second, ValueText(*connection.GetProperty(row.first))) << row.first;
    }

    // The answers follow from the defaults just checked: catalog and schema have a term,
    // procedures are "N", the transaction level is 0 and the data source is marked read-only.
    EXPECT_TRUE(DSIPropertyUtilities::HasCatalogSupport(&connection));
    EXPECT_TRUE(DSIPropertyUtilities::HasSchemaSupport(&connection));
    EXPECT_FALSE(DSIPropertyUtilities::HasStoredProcedureSupport(&connection));
    EXPECT_FALSE(DSIPropertyUtilities::HasTransactionSupport(&connection));
    EXPECT_TRUE(DSIPropertyUtilities::IsReadOnly(&connection));

    // The conversion flags read the copies of the driver's switches: only 1 is true.
    IConversionFlagsSource& flags = connection;
    EXPECT_TRUE(flags.ShouldNumericToStringKeepLeadingZero());
    EXPECT_FALSE(flags.IsPaddingIntervalLeadingField());
    EXPECT_TRUE(flags.IsKeepTimestampZeroFraction());
    EXPECT_FALSE(flags.IsKeepTimeZeroFraction());
    EXPECT_FALSE(flags.ShouldNumericToStringTruncateZero());
    // A value set after construction is seen by the very next call, so the flag is read from the
    // property each time and not remembered.
    connection.SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO, AttributeData::MakeNewUInt32AttributeData(1));
    EXPECT_TRUE(flags.ShouldNumericToStringTruncateZero());
}

TEST(DSIConnectionDefaults, PropertyUtilitiesSwitches)
{
    DataStore store;
    TestConnection& connection = store.m_connection;

    DSIPropertyUtilities::SetReadOnly(&connection, false);
    EXPECT_FALSE(DSIPropertyUtilities::IsReadOnly(&connection));
    EXPECT_EQ("N", ValueText(*connection.GetProperty(DSI_CONN_DATA_SOURCE_READ_ONLY)));
    // Either property is enough to make the connection read-only. With "N" and access mode 0 the
    // answer was false; with "N" and access mode 1 it is true.
    connection.SetProperty(DSI_CONN_ACCESS_MODE, AttributeData::MakeNewUInt32AttributeData(1));
    EXPECT_TRUE(DSIPropertyUtilities::IsReadOnly(&connection));

    DSIPropertyUtilities::SetCatalogSupport(&connection, false);
    EXPECT_EQ("N", ValueText(*connection.GetProperty(DSI_CONN_CATALOG_NAME)));
    // Restoring the name flag and the usage mask does not undo SetCatalogSupport(false), which
    // also emptied the term. Code that switches support back on by hand has to restore all three.
    connection.SetProperty(DSI_CONN_CATALOG_NAME, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"Y")));
    connection.SetProperty(DSI_CONN_CATALOG_USAGE, AttributeData::MakeNewUInt32AttributeData(31));
    EXPECT_FALSE(DSIPropertyUtilities::HasCatalogSupport(&connection)); // the term is still empty

    DSIPropertyUtilities::SetSchemaSupport(&connection, false);
    EXPECT_FALSE(DSIPropertyUtilities::HasSchemaSupport(&connection));
    // The type is checked as well as the value, because the replacement has to keep the 16-bit
    // type the catalogue gives this key.
    EXPECT_EQ(ATTR_UINT16, connection.GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetType());
    EXPECT_EQ(0, connection.GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetUInt16Value());

    DSIPropertyUtilities::SetStoredProcedureSupport(&connection, true);
    EXPECT_TRUE(DSIPropertyUtilities::HasStoredProcedureSupport(&connection));
    // The default term is empty, so switching support on has to supply a term as well as the flag.
    EXPECT_EQ("procedure", ValueText(*connection.GetProperty(DSI_CONN_PROCEDURE_TERM)));

    DSIPropertyUtilities::SetTransactionSupport(&connection, DSI_TC_DDL_IGNORE);
    EXPECT_TRUE(DSIPropertyUtilities::HasTransactionSupport(&connection));
    EXPECT_EQ(ATTR_UINT16, connection.GetProperty(DSI_CONN_TXN_CAPABLE)->GetType());
    EXPECT_EQ(4, connection.GetProperty(DSI_CONN_TXN_CAPABLE)->GetUInt16Value());
    // 5 is none of the accepted levels. The check runs before anything is stored, which is why the
    // level is still 4 afterwards.
    EXPECT_TRUE(Contains(AssertionText([&] { DSIPropertyUtilities::SetTransactionSupport(&connection, 5); }),
        "(DSI_TC_NONE == in_txnLevel) || (DSI_TC_DML == in_txnLevel) || (DSI_TC_DDL_COMMIT == in_txnLevel) || "
        "(DSI_TC_DDL_IGNORE == in_txnLevel) || (DSI_TC_ALL == in_txnLevel)"));
    EXPECT_EQ(4, connection.GetProperty(DSI_CONN_TXN_CAPABLE)->GetUInt16Value());

    // The colon in front pins the start of the asserted condition, so the reading and the writing
    // function are told apart by how each one words its null check.
    EXPECT_TRUE(Contains(AssertionText([] { DSIPropertyUtilities::IsReadOnly(nullptr); }), ": in_connection"));
    EXPECT_TRUE(Contains(
        AssertionText([] { DSIPropertyUtilities::SetReadOnly(nullptr, true); }), ": NULL != in_connection"));
}

TEST(DSIConnectionProperties, StoreReplaceCloneAndMissingKeys)
{
    DataStore store;
    TestConnection& connection = store.m_connection;

    // The connection stores this very object, as the pointer comparison shows, and takes over its
    // ownership. Callers hand in a new value and do not delete it.
    AttributeData* first = AttributeData::MakeNewUInt32AttributeData(30);
    connection.SetProperty(DSI_CONN_LOGIN_TIMEOUT, first);
    EXPECT_EQ(first, connection.GetProperty(DSI_CONN_LOGIN_TIMEOUT));
    connection.SetProperty(DSI_CONN_LOGIN_TIMEOUT, AttributeData::MakeNewUInt32AttributeData(60));
    EXPECT_EQ(60u, connection.GetProperty(DSI_CONN_LOGIN_TIMEOUT)->GetUInt32Value());

    // Cloning into a map that holds values frees them first (the leak checker watches).
    DSIConnPropertyValueMap copies;
    copies[DSI_CONN_USER_NAME] = AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"stale"));
    // Key 500 is outside the catalogue. The clone ends with exactly 186 entries, so it clears the
    // target map instead of merely overwriting the keys it knows.
    copies[static_cast<DSIConnPropertyKey>(500)] = AttributeData::MakeNewUInt32AttributeData(1);
    connection.ClonePropertyMap(copies);
    EXPECT_EQ(186u, copies.size());
    EXPECT_EQ(60u, copies[DSI_CONN_LOGIN_TIMEOUT]->GetUInt32Value());
    EXPECT_NE(connection.GetProperty(DSI_CONN_LOGIN_TIMEOUT), copies[DSI_CONN_LOGIN_TIMEOUT]);
    // The copies are separate objects that belong to the caller, so they are deleted here while
    // the connection keeps its own values.
    for (auto& entry : copies)
    {
        delete entry.second;
    }

    EXPECT_TRUE(Contains(AssertionText([&] { connection.SetProperty(DSI_CONN_USER_NAME, nullptr); }), ": in_value"));

    // A connection made without defaults holds nothing.
    TestConnection bare(&store.m_environment, false);
    ExpectError([&] { bare.GetProperty(DSI_CONN_USER_NAME); }, DIAG_GENERAL_ERROR, "DSIConnPropNotFound",
        {"DSI_CONN_USER_NAME"});
    // From here on the connection has no values, and reading even a catalogue key throws. Checks
    // that need the defaults must come before this line.
    connection.ClearPropertyValues();
    ExpectError([&] { connection.GetProperty(DSI_CONN_MAX); }, DIAG_GENERAL_ERROR, "DSIConnPropNotFound",
        {"DSI_CONN_WIDE_STRING_DATA_ENCODING"});

    // Custom properties do not exist in the base; a value given is freed all the same.
    EXPECT_FALSE(connection.IsCustomProperty(7));
    ExpectError([&] { connection.GetCustomProperty(7); }, DIAG_GENERAL_ERROR, "CustomPropNotFound", {"7"});
    // Custom keys are signed, and the number goes into the message as it is, minus sign included.
    ExpectError([&] { connection.GetCustomPropertyType(-3); }, DIAG_GENERAL_ERROR, "CustomPropNotFound", {"-3"});
    ExpectError([&] { connection.SetCustomProperty(12, AttributeData::MakeNewUInt32AttributeData(1)); },
        DIAG_GENERAL_ERROR, "CustomPropNotFound", {"12"});

    // The base offers no transactions: all three calls throw the same error without parameters, so
    // a data store that raises the transaction level has to override them.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { connection.BeginTransaction(); }, [&] { connection.Commit(); }, [&] { connection.Rollback(); }})
    {
        ExpectError(call, DIAG_GENERAL_ERROR, "FuncNotSupported", {});
    }
}

TEST(DSIConnectionProperties, ValueRules)
{
    DataStore store;
    TestConnection& connection = store.m_connection;
    struct
    {
        // Autocommit and access mode refuse values beyond their two settings, such as 2 or
        // 4294967295. The login timeout and packet size listed here are accepted without a range
        // check, even at the largest 32-bit value.
        DSIConnPropertyKey m_key;
        std::uint32_t m_value;
        bool m_supported;
    } cases[] = {
        {DSI_CONN_AUTOCOMMIT, 0, true},
        {DSI_CONN_AUTOCOMMIT, 1, true},
        {DSI_CONN_AUTOCOMMIT, 2, false},
        {DSI_CONN_ACCESS_MODE, 1, true},
        {DSI_CONN_ACCESS_MODE, 4294967295u, false},
        {DSI_CONN_LOGIN_TIMEOUT, 4294967295u, true},
        {DSI_CONN_PACKET_SIZE, 7, true},
    };
    for (const auto& c : cases)
    {
        AutoPtr<AttributeData> value(AttributeData::MakeNewUInt32AttributeData(c.m_value));
        EXPECT_EQ(c.m_supported, connection.IsValueSupported(c.m_key, *value)) << c.m_key << " " << c.m_value;
        // The base offers no substitute value: it returns false and leaves the argument as it was,
        // which the next line confirms.
        EXPECT_FALSE(connection.GetNewSimilarValue(c.m_key, *value));
        EXPECT_EQ(c.m_value, value->GetUInt32Value());
    }

    // UID and PWD are both credentials and sensitive, in any letter case. The next group is
    // sensitive without being a credential, so code must not use one test in place of the other.
    for (const char* key : {"UID", "uid", "PwD", "pwd"})
    {
        EXPECT_TRUE(connection.IsSensitiveAttribute(orvex_wstring(key))) << key;
        EXPECT_TRUE(connection.IsCredentialAttribute(orvex_wstring(key))) << key;
    }
    for (const char* key : {"AccessToken", "ApiKey", "Password", "ClientSecret"})
    {
        EXPECT_TRUE(connection.IsSensitiveAttribute(orvex_wstring(key))) << key;
        EXPECT_FALSE(connection.IsCredentialAttribute(orvex_wstring(key))) << key;
    }
    // UIDX contains UID and PW is the start of PWD, yet neither counts, so these names have to
    // match in full. An empty name is accepted and answers false.
    for (const char* key : {"UIDX", "PW", "", "DSN"})
    {
        EXPECT_FALSE(connection.IsSensitiveAttribute(orvex_wstring(key))) << key;
        EXPECT_FALSE(connection.IsCredentialAttribute(orvex_wstring(key))) << key;
    }

    orvex_wstring native;
    // The base passes the statement through unchanged, with the ODBC escape clause still in it.
    connection.ToNativeSQL(orvex_wstring(L"SELECT {fn NOW()}"), native);
    EXPECT_EQ("SELECT {fn NOW()}", Utf8(native));
    ASSERT_EQ(1u, connection.GetDefaultConnStrBehaviour().size());
    EXPECT_EQ("LOCALE", Utf8(connection.GetDefaultConnStrBehaviour().at(DSI_CONN_STR_LOCALE)));
}

TEST(DSIConnectionCatalog, RejectedNameKeepsTheCatalogAndResetSkipsTheCheck)
{
    DataStore store;
    TestConnection& connection = store.m_connection;

    connection.SetProperty(DSI_CONN_CURRENT_CATALOG, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"sales")));
    // Setting the current catalog triggers exactly one check of the name. The counter is read
    // again around the reset to show that this check is skipped there.
    EXPECT_EQ(1, connection.m_catalogChecks);
    // Caught by its own type instead of through ExpectError, because callers rely on telling a
    // refused catalog from other errors.
    try
    {
        connection.SetProperty(
            DSI_CONN_CURRENT_CATALOG, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"bad_db")));
        FAIL() << "the name is refused";
    }
    catch (const InvalidCatalogException& e)
    {
        EXPECT_EQ(DIAG_INVALID_CATALOG_NAME, e.GetStateKey());
        EXPECT_EQ("InvalidCurrentCatalog", Utf8(e.GetMessageKeyOrText()));
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("bad_db", Utf8(e.GetMessageParams()[0]));
    }
    // The name is checked before the stored value is replaced, so a refusal leaves the previous
    // catalog in force.
    EXPECT_EQ("sales", ValueText(*connection.GetProperty(DSI_CONN_CURRENT_CATALOG)));

    // A catalog function without a catalog filters on the current catalog.
    AutoPtr<IStatement> statement = connection.CreateStatement();
    ODBCSemantics semantics;
    // The filter is reached through the statement, which leads back to the connection and its
    // current catalog. This works only while the catalog set above is still in place, so it has to
    // come before the reset.
    EXPECT_EQ("sales", Utf8(semantics.GetFilterForNullCatalog(DSI_TABLES_METADATA, statement.Get())));

    // Reset puts the defaults back before the data store's part runs, without the catalog check.
    connection.SetProperty(DSI_CONN_PACKET_SIZE, AttributeData::MakeNewUInt32AttributeData(1));
    const int checks = connection.m_catalogChecks;
    connection.Reset();
    EXPECT_EQ(checks, connection.m_catalogChecks);
    EXPECT_EQ(1, connection.m_doResets);
    // Recorded while the data store's part of the reset was running. The empty text shows that
    // "sales" had already been replaced by the default at that moment.
    EXPECT_EQ("", connection.m_catalogAtDoReset);
    EXPECT_EQ(4096u, connection.GetProperty(DSI_CONN_PACKET_SIZE)->GetUInt32Value());

    // A reset inside a reset is refused; a failing data-store part leaves no reset running.
    connection.m_onDoReset = [&] { connection.Reset(); };
    EXPECT_TRUE(Contains(AssertionText([&] { connection.Reset(); }), ": !m_isBeingReset"));
    connection.m_onDoReset = nullptr;
    connection.Reset();
    // Counts the plain reset, the one whose hook failed and the last one. The nested call adds
    // nothing because it is refused before it reaches DoReset.
    EXPECT_EQ(3, connection.m_doResets);
    // The check is skipped while a reset runs, so a flag left behind by the failed reset would let
    // this name through.
    try
    {
        connection.SetProperty(
            DSI_CONN_CURRENT_CATALOG, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"bad")));
        FAIL() << "checked again after the reset";
    }
    catch (const InvalidCatalogException&)
    {
    }
}

TEST(DSIConnectionSettings, DataSourceNameAndLocale)
{
    DataStore store;
    TestConnection& connection = store.m_connection;
    // This call resolves the locale and fixes it for the connection. It is the reason why the
    // settings given below do not change the locale until Reset() is called.
    const std::string driverLocale = connection.GetLocale();
    EXPECT_EQ("", Utf8(connection.GetDataSourceName()));

    DSIConnSettingRequestMap settings;
    settings[orvex_wstring(L"dsn")] = Variant(orvex_wstring(L"Sales DSN"));
    settings[orvex_wstring(L"locale")] = Variant(orvex_wstring(L"de-DE"));
    settings[orvex_wstring(L"PWD")] = Variant(orvex_wstring(L"secret"));
    connection.SetConnectionSettings(settings);
    EXPECT_EQ("Sales DSN", Utf8(connection.GetDataSourceName()));
    // Resolved already: new settings change the locale only after a reset.
    EXPECT_EQ(driverLocale, connection.GetLocale());
    connection.Reset();
    EXPECT_EQ("de-DE", connection.GetLocale());
    // Replaces the entry stored as "locale", because the map treats both spellings as one key.
    settings[orvex_wstring(L"LOCALE")] = Variant(orvex_wstring(L"fr-FR"));
    connection.SetConnectionSettings(settings);
    EXPECT_EQ("de-DE", connection.GetLocale());

    // A locale that is not a locale name never becomes part of a message-file path.
    TestConnection other(&store.m_environment);
    // Uses a connection whose locale has not been resolved yet, so the name really is considered
    // and turned down. The driver's locale takes its place and no error is raised.
    settings[orvex_wstring(L"LOCALE")] = Variant(orvex_wstring(L"../../etc/x"));
    other.SetConnectionSettings(settings);
    EXPECT_EQ(driverLocale, other.GetLocale());

    TestConnection third(&store.m_environment);
    // Resolves the locale from settings that still hold the refused name, so the driver's locale
    // is chosen here. The empty map set next leaves that choice alone and gives an empty data
    // source name.
    third.SetLocaleIfNeeded(settings);
    third.SetConnectionSettings(DSIConnSettingRequestMap());
    EXPECT_EQ(driverLocale, third.GetLocale());
    EXPECT_EQ("", Utf8(third.GetDataSourceName()));
}

TEST(DSIConnectionObjects, TypeObjectsAndFactories)
{
    DataStore store;
    TestConnection& connection = store.m_connection;
    // Converted to the interface once, so the comparisons below are between pointers to the same
    // base part of the connection.
    IConversionFlagsSource* flags = &connection;

    ASSERT_NE(nullptr, connection.GetSqlConverterFactory());
    EXPECT_EQ(flags, connection.GetSqlConverterFactory()->GetConversionFlagsSource());
    // The helper objects refer to one another: each accessor returns the same instance that the
    // other factories hold. Replacing one of them alone would leave the others working with a
    // different object.
    EXPECT_EQ(connection.GetTypeConversionInfo(), &connection.GetSqlConverterFactory()->GetTypeConversionInfo());
    ASSERT_NE(nullptr, connection.GetSqlTypeMetadataFactory());
    EXPECT_EQ(flags, connection.GetSqlTypeMetadataFactory()->GetConversionFlagsSource());
    EXPECT_EQ(connection.GetSqlDataTypeUtilities(), connection.GetSqlTypeMetadataFactory()->GetSqlDataTypeUtilities());
    EXPECT_NE(nullptr, connection.GetSqlDataFactory());
    EXPECT_NE(nullptr, connection.GetSqlCDataPool());
    ASSERT_NE(nullptr, connection.GetTypeConversionInfo());
    EXPECT_EQ(connection.GetSqlConverterFactory(), connection.GetTypeConversionInfo()->GetConverterFactory());
    EXPECT_EQ(connection.GetSqlCDataTypeUtilities(), connection.GetTypeConversionInfo()->GetCTypeUtilities());
    EXPECT_EQ(connection.GetSqlDataTypeUtilities(), connection.GetTypeConversionInfo()->GetSqlTypeUtilities());

    // The C type factory takes the application encoding of the property on first use, and again
    // after a reset.
    connection.SetProperty(DSI_CONN_APP_CHAR_ENCODING, AttributeData::MakeNewInt16AttributeData(ENC_CP1252));
    SqlCTypeMetadataFactory* cFactory = connection.GetSqlCTypeMetadataFactory();
    EXPECT_EQ(ENC_CP1252, cFactory->GetCCharEncoding());
    EXPECT_EQ(connection.GetSqlCDataTypeUtilities(), cFactory->GetSqlCDataTypeUtilities());
    connection.SetProperty(DSI_CONN_APP_CHAR_ENCODING, AttributeData::MakeNewInt16AttributeData(ENC_LATIN1));
    // Still the first encoding, because the factory was built when it was first asked for.
    // Changing the property has no effect on it until a reset discards the factory.
    EXPECT_EQ(ENC_CP1252, connection.GetSqlCTypeMetadataFactory()->GetCCharEncoding());
    connection.Reset();
    EXPECT_EQ(orvex_wstring::s_appCharEncoding, connection.GetSqlCTypeMetadataFactory()->GetCCharEncoding());

    IMetadataFilterFactory* filters = connection.GetMetadataFilterFactory();
    ASSERT_NE(nullptr, filters);
    EXPECT_EQ(filters, connection.GetMetadataFilterFactory());
    // The cast to a reference throws when the factory has another type, which fails the test. The
    // pointer cast used for the bulk factory gives null instead and is checked for that.
    EXPECT_EQ(&connection, dynamic_cast<DSIDefaultMetadataFilterFactory&>(*filters).GetConnection());
    ISqlToCBulkConverterFactory* bulk = connection.GetSqlToCBulkConverterFactory();
    EXPECT_EQ(bulk, connection.GetSqlToCBulkConverterFactory());
    EXPECT_NE(nullptr,
        dynamic_cast<DSIMultiPartDefaultSqlToCBulkConverterFactory<Orvex::DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator>*>(bulk));

    EXPECT_EQ(&store.m_environment, connection.GetParentEnvironment());
    EXPECT_EQ(store.m_driver.GetDriverLog(), connection.GetLog());
    EXPECT_EQ(store.m_driver.GetMessageSource().Get(), connection.GetMessageSource().Get());
}

TEST(DSIConnectionObjects, NullFilterFactoryFailsEveryTime)
{
    struct NoFilters : TestConnection
    {
        using TestConnection::TestConnection;
        AutoPtr<IMetadataFilterFactory> CreateMetadataFilterFactory() override
        {
            ++m_made;
            return AutoPtr<IMetadataFilterFactory>();
        }
        int m_made = 0;
    };
    DataStore store;
    NoFilters connection(&store.m_environment);
    // Two rounds are needed to show that a null result is not remembered: the override is asked
    // again each time, so m_made ends at 2 and the second call reports the same error.
    for (int i = 0; i < 2; ++i)
    {
        ExpectError([&] { connection.GetMetadataFilterFactory(); }, DIAG_GENERAL_ERROR, "GenErr1",
            {"Orvex::DSI::DSIConnection::GetMetadataFilterFactory returned NULL"});
    }
    EXPECT_EQ(2, connection.m_made);
}

TEST(DSIConnectionObjects, DataAccessContextIsSetOnce)
{
    struct Context : IConnection::OdbcContext
    {
        EncodingType GetSqlCCharEncoding() const override { return ENC_UTF8; }
        EncodingType GetSqlCWCharEncoding() const override { return ENC_UTF16_LE; }
    };
    // Records the context passed to the hook, which proves that a data store is told about it when
    // it is set and not just on the next query.
    struct Watching : TestConnection
    {
        using TestConnection::TestConnection;
        void OnDataAccessApiContextSet(DataAccessApiContext& io_context) override { m_told = &io_context; }
        DataAccessApiContext* m_told = nullptr;
    };
    DataStore store;
    Watching connection(&store.m_environment);
    // Lives on the stack, so the connection keeps a plain pointer and must not delete it.
    Context context;
    EXPECT_EQ(nullptr, connection.GetDataAccessApiContext());
    connection.SetDataAccessApiContext(&context);
    EXPECT_EQ(&context, connection.GetDataAccessApiContext());
    EXPECT_EQ(&context, connection.m_told);
    Context other;
    // A context can be set once per connection. The second attempt fails before anything changes,
    // so the first pointer is still returned afterwards.
    EXPECT_TRUE(Contains(AssertionText([&] { connection.SetDataAccessApiContext(&other); }), ": !m_dataAccessApiContext"));
    EXPECT_EQ(&context, connection.GetDataAccessApiContext());
}

TEST(DSIConnectionRequests, DefaultConnectUpdateAndPromptBodies)
{
    // Supplies the map form of the prompt only, as a data store may.
    struct MapForms : BareConnection
    {
        using BareConnection::BareConnection;
        // Writes to the settings before reporting the outcome, so a cancelled dialog has already
        // changed the map it was given. Because overriding one overload hides the others, the
        // using declaration below brings back the request form that the test calls.
        bool PromptDialog(DSIConnSettingResponseMap&, DSIConnSettingRequestMap& io_settings, void*, PromptType) override
        {
            io_settings[orvex_wstring(L"UID")] = Variant(orvex_wstring(L"bob"));
            io_settings[orvex_wstring(L"ROLE")] = Variant(orvex_wstring(L"admin"));
            return m_complete;
        }
        using BareConnection::PromptDialog;
        bool m_complete = false;
    };

    DataStore store;
    Request request;
    request.m_settings[orvex_wstring(L"uid")] = Variant(orvex_wstring(L"alice"));
    request.m_settings[orvex_wstring(L"HOST")] = Variant(orvex_wstring(L"h"));
    DSIConnSettingResponseMap response;

    BareConnection bare(&store.m_environment);
    // The message key is itself readable text here. It names the function a data store has to
    // override and is compared word for word.
    ExpectError([&] { bare.Connect(request); }, DIAG_GENERAL_ERROR,
        "Connect(const ConnectionSettingsRequest& in_connSettingsRequest) must be implemented", {});
    ExpectError([&] { bare.UpdateConnectionSettings(request, response); }, DIAG_GENERAL_ERROR,
        "UpdateConnectionSettings(const ConnectionSettingsRequest& in_connectionSettingsHelper, "
        "DSIConnSettingResponseMap& out_connectionSettings) must be implemented",
        {});
    ExpectError([&] { bare.PromptDialog(response, request, nullptr, PROMPT_COMPLETE); }, DIAG_GENERAL_ERROR,
        "Orvex::DSI::IConnection::PromptDialog not implemented", {});
    EXPECT_TRUE(bare.CanPrompt(request));
    EXPECT_FALSE(request.HasOdbcSettings());
    ExpectError([&] { request.GetOdbcSectionSettings(); }, DIAG_GENERAL_ERROR, "FuncNotSupported", {});
    EXPECT_TRUE(response.empty());

    MapForms connection(&store.m_environment);
    // A dialog that was not completed changes nothing in the request.
    EXPECT_FALSE(connection.PromptDialog(response, request, nullptr, PROMPT_REQUIRED));
    // The dialog did write to its map, but that was a copy. The request stays untouched until the
    // dialog reports completion.
    EXPECT_EQ(0, request.m_updates);
    EXPECT_EQ("alice", request.m_settings[orvex_wstring(L"UID")].GetStringValue());
    // A completed one writes every setting of its copy back, the unchanged ones too.
    connection.m_complete = true;
    EXPECT_TRUE(connection.PromptDialog(response, request, nullptr, PROMPT_REQUIRED));
    // The three writes are uid with its new value, HOST unchanged and ROLE added. UID replaces uid
    // instead of adding a fourth entry, since the keys differ only in case.
    EXPECT_EQ(3, request.m_updates);
    EXPECT_EQ("bob", request.m_settings[orvex_wstring(L"uid")].GetStringValue());
    EXPECT_EQ("admin", request.m_settings[orvex_wstring(L"role")].GetStringValue());
    EXPECT_TRUE(response.empty());

    DSIConnSettingRequestMap result = request.m_settings;
    connection.UpdateResultConnectionString(result);
    EXPECT_EQ(request.m_settings.size(), result.size());
}

// A data store's connect through the request forms: what is missing goes to the response map
// (and so to a browse-connect answer), a connect without a required setting fails with 28000.
TEST(DSIConnectionRequests, DataStoreConnectAndMissingSettings)
{
    DataStore store;
    TestConnection& connection = store.m_connection;
    Request request;
    request.m_settings[orvex_wstring(L"uid")] = Variant(orvex_wstring(L"alice"));
    request.m_settings[orvex_wstring(L"dsn")] = Variant(orvex_wstring(L"Sales"));

    DSIConnSettingResponseMap response;
    connection.UpdateConnectionSettings(request, response);
    // PWD is required and has no list, so it asks with a question mark. ROLE is optional, hence
    // the asterisk, and shows its accepted values in braces.
    EXPECT_EQ("PWD:PWD=?;*ROLE:ROLE={admin,reader};",
        Utf8(ConnectionSettingParser::BuildConnectionString(DSIConnSettingMapUtilities::ToSettingMap(response))));
    // This plain map does not free its settings, so every filling is deleted by hand before the
    // map is used again.
    DSIConnSettingMapUtilities::DeleteSettings(response);

    ExpectError([&] { connection.Connect(request); }, DIAG_INVALID_AUTH_SPEC, "DSIReqSettingNotFound", {"PWD"});
    // The missing password is found before the connection is marked as open, so a failed attempt
    // leaves it unconnected and the same object can be used for the next try.
    EXPECT_FALSE(connection.m_connected);

    request.m_settings[orvex_wstring(L"PWD")] = Variant(orvex_wstring(L"pw"));
    connection.UpdateConnectionSettings(request, response);
    ASSERT_EQ(1u, response.size());
    // With a password present, only the optional ROLE is still reported. An optional entry does
    // not hinder the connect that follows.
    EXPECT_TRUE(response.begin()->second->IsOptional());
    DSIConnSettingMapUtilities::DeleteSettings(response);
    connection.Connect(request);
    EXPECT_TRUE(connection.m_connected);
    EXPECT_EQ("Sales", Utf8(connection.GetDataSourceName()));
}

// Nothing this layer logs, even at TRACE, shows a password, a token or the connection string
// given with the credentials attribute.
TEST(DSIConnectionLogging, SecretsStayOutOfTheLog)
{
    // Uses the most detailed log level so that every message this layer can write is produced and
    // examined.
    DataStore store(LOG_TRACE);
    // The last two entries are keywords, not values. They catch a connection string that reaches
    // the log with its values hidden but its structure still readable.
    const std::string secrets[] = {"Sup3rS3cret", "tok-8f2e91", "PWD=", "TOKEN="};

    TestConnection connection(&store.m_environment);
    const orvex_wstring connectionString(L"DRIVER={Corvanta};UID=alice;PWD=Sup3rS3cret;TOKEN=tok-8f2e91");
    connection.SetProperty(DSI_CONN_CONNECTION_STRING, AttributeData::MakeNewWStringAttributeData(connectionString));
    DSIConnSettingRequestMap settings;
    settings[orvex_wstring(L"PWD")] = Variant(orvex_wstring(L"Sup3rS3cret"));
    settings[orvex_wstring(L"TOKEN")] = Variant(orvex_wstring(L"tok-8f2e91"));
    settings[orvex_wstring(L"DSN")] = Variant(orvex_wstring(L"Sales"));
    settings[orvex_wstring(L"LOCALE")] = Variant(orvex_wstring(L"de-DE"));
    connection.SetConnectionSettings(settings);
    // The result is not needed: resolving the locale, cloning the properties and resetting are run
    // for the log lines they may write while secrets are held.
    connection.GetLocale();
    DSIConnPropertyValueMap copies;
    connection.ClonePropertyMap(copies);
    for (auto& entry : copies)
    {
        delete entry.second;
    }
    connection.Reset();
    connection.SetProperty(DSI_CONN_CONNECTION_STRING, AttributeData::MakeNewWStringAttributeData(connectionString));

    const std::vector<std::string> lines = OrvexTest::TestDataStore::GetState().LogLines();
    // Without this, an empty log would pass the search for secrets simply because there was
    // nothing to look through.
    ASSERT_FALSE(lines.empty());
    bool maskedLine = false;
    for (const std::string& line : lines)
    {
        for (const std::string& secret : secrets)
        {
            EXPECT_FALSE(Contains(line, secret)) << line;
        }
        // Requires at least one line that names the property with its value masked. This shows
        // that the property is logged, and not that the log line has disappeared altogether.
        maskedLine = maskedLine || Contains(line, "DSI_CONN_CONNECTION_STRING = ***");
    }
    EXPECT_TRUE(maskedLine);
    // Other values are shown.
    bool catalogLine = false;
    // Guards against masking too much: an ordinary property such as the catalog term still has to
    // appear with its value.
    for (const std::string& line : lines)
    {
        catalogLine = catalogLine || Contains(line, "DSI_CONN_CATALOG_TERM = catalog");
    }
    EXPECT_TRUE(catalogLine);
}
