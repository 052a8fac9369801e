/*
 * Drives the common connection base with small sets of key and value pairs and checks what reaches
 * the recording subclass, what is logged and which error is raised. Most tests build a Connection,
 * connect it, then read the stored settings, the counters and the memory log. The file DSN merge
 * and the configuration check take effect before the subclass is handed the settings, so the
 * connect counter shows whether a connect got through. Later tests cover the secret keys, the
 * browse reply, the file logger and the semantics object.
 */
#include "CommonConnectionTestSupport.h"

#include "DriverSupport/Core/DSODBCSemantics.h"
#include "DSI/DSIConnPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/ConnectionSetting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace DsCoreTest;
using Orvex::DSI::DSIConnPropertyKey;
using Orvex::Support::orvex_wstring;

namespace {

// A missing key gives the marker "<absent>", so it can't be mistaken for a key that is present
// with an empty value. The expectation tables below spell absence the same way.
std::string Value(const Orvex::DSI::DSIConnSettingRequestMap& in_settings, const std::string& in_key)
{
    auto found = in_settings.find(W(in_key));
    return found == in_settings.end() ? "<absent>" : found->second.GetStringValue();
}

// The stream is a temporary, so it is flushed and closed at the end of this statement and the text
// is on disk before the caller goes on to read it.
void WriteFile(const std::filesystem::path& in_path, const std::string& in_text)
{
    std::ofstream(in_path) << in_text;
}

// Keeps the current directory for the life of a test.
struct CurrentDirectory
{
    // The old directory is read in the initializer list, before the body changes it; the other way
    // round m_saved would hold the new one.
    explicit CurrentDirectory(const std::filesystem::path& in_dir) : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(in_dir);
    }
    // The current directory belongs to the whole process, so it has to be put back for tests that
    // run later.
    ~CurrentDirectory() { std::filesystem::current_path(m_saved); }
    std::filesystem::path m_saved;
};

TEST(DSCommonConnectionTest, FileDsnMerge)
{
    const std::filesystem::path dir = ScratchDir("filedsn");
    const std::string file = (dir / "merge.dsn").string();
    // Retries sits outside [ODBC] on purpose: a name counts as found only in that section. Other
    // is in the section but no case asks for it, so it must not be copied.
    WriteFile(file, "[ODBC]\nTimeout=30\nUseQueryCache=1\nOther=9\n[Elsewhere]\nRetries=4\n");

    struct Case
    {
        const char* m_name;
        std::vector<std::pair<std::string, std::string>> m_settings;
        std::vector<std::pair<std::string, std::string>> m_expected;
        // Only the tail of the expected message; the loop puts the level and the function name in
        // front.
        const char* m_debugLine;
    };
    // In the first case Timeout goes from 5 to 30 because the file has it under [ODBC], while
    // Retries keeps the 2 that was passed in. The last three cases show that a list or file that
    // can't be used changes no setting and only leaves a debug line.
    const std::vector<Case> cases = {
        {"one of two names in the file",
         {{"ConfigsFromFileDSN", "Timeout,Retries"}, {"FILEDSN", file}, {"Timeout", "5"}, {"Retries", "2"}},
         {{"Timeout", "30"}, {"Retries", "2"}, {"Other", "<absent>"}},
         "The configuration, Retries, cannot be found in the file DSN."},
        {"names are trimmed and matched in any case",
         {{"ConfigsFromFileDSN", " timeout , USEQUERYCACHE"}, {"FILEDSNPATH", file}},
         {{"timeout", "30"}, {"UseQueryCache", "1"}},
         "The configuration, USEQUERYCACHE, can be found in the file DSN."},
        {"a blank FILEDSN does not fall back to FILEDSNPATH",
         {{"ConfigsFromFileDSN", "Timeout"}, {"FILEDSN", "  "}, {"FILEDSNPATH", file}, {"Timeout", "5"}},
         {{"Timeout", "5"}},
         "Unable to read a valid value for FILEDSN"},
        {"no names", {{"ConfigsFromFileDSN", " "}, {"FILEDSN", file}}, {{"Timeout", "<absent>"}},
         "Unable to read a valid value for ConfigsFromFileDSN"},
        {"missing file", {{"ConfigsFromFileDSN", "Timeout"}, {"FILEDSN", (dir / "none.dsn").string()}},
         {{"Timeout", "<absent>"}}, "Unable to open the file DSN "},
    };
    for (const Case& c : cases)
    {
        // A new connection for each case keeps the connect count at one and the log free of lines
        // from the case before.
        Connection connection;
        // The request starts empty and is filled in a loop because Connection::Connect takes an
        // initializer list, which can't be made from the vector in the table.
        Request request(Settings({}));
        for (const auto& entry : c.m_settings)
        {
            request.AddOrUpdateConnectionSetting(W(entry.first), Orvex::Support::Variant(W(entry.second)));
        }
        connection.m_connection.Connect(request);
        // Even the missing file must not stop the connect. The assertion ends the test here, since
        // without a connect the recorded settings would say nothing about the merge.
        ASSERT_EQ(1, connection.m_connection.m_connects) << c.m_name;
        for (const auto& expected : c.m_expected)
        {
            EXPECT_EQ(expected.second, Value(connection.m_connection.m_connectSettings, expected.first))
                << c.m_name << ": " << expected.first;
        }
        EXPECT_TRUE(connection.m_connection.m_log.Has(std::string("DEBUG ReadSettingsValuesFromFileDSN: ") + c.m_debugLine))
            << c.m_name << "\n" << connection.m_connection.m_log.All();
    }
}

TEST(DSCommonConnectionTest, FileDsnWithoutSlashIsLookedForInTheCurrentDirectory)
{
    const std::filesystem::path dir = ScratchDir("filedsn-cwd");
    WriteFile(dir / "local.dsn", "[ODBC]\nTimeout=31\n");
    // This has to come before the connect, because the bare name local.dsn is resolved against the
    // directory that is current at that time.
    CurrentDirectory cwd(dir);
    Connection connection;
    connection.Connect({{"ConfigsFromFileDSN", "Timeout"}, {"FILEDSN", "local.dsn"}});
    // No Timeout was passed in, so 31 can only have come from the file.
    EXPECT_EQ("31", Value(connection.m_connection.m_connectSettings, "Timeout"));
}

TEST(DSCommonConnectionTest, IdentifierLengthLimits)
{
    Connection connection;
    // Reads the property anew on each call, so the same helper serves before and after a connect
    // or reset.
    auto limit = [&](DSIConnPropertyKey in_key) {
        return connection.m_connection.GetProperty(in_key)->GetUInt16Value();
    };
    // The defaults are taken from the fresh connection instead of being written as numbers, so the
    // test doesn't depend on what the base chooses.
    const std::uint16_t catalogDefault = limit(Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN);
    const std::uint16_t schemaDefault = limit(Orvex::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN);

    // 70000 is above 65535, the largest 16-bit value, and "12 8" is not one number. Both are
    // refused with a log line and leave the default in place, while 100 and 64 from the same
    // connect still take effect.
    connection.Connect({{"MaxCatalogNameLen", "70000"}, {"MaxSchemaNameLen", "12 8"}, {"MaxTableNameLen", "100"},
                        {"MaxColumnNameLen", "64"}});
    EXPECT_EQ(catalogDefault, limit(Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN));
    EXPECT_EQ(schemaDefault, limit(Orvex::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN));
    EXPECT_EQ(100, limit(Orvex::DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
    EXPECT_EQ(64, limit(Orvex::DSI::DSI_CONN_MAX_COLUMN_NAME_LEN));
    EXPECT_TRUE(connection.m_connection.m_log.Has("WARNING MaxCatalogNameLen: Invalid max catalog name length value 70000. Error:"));
    EXPECT_TRUE(connection.m_connection.m_log.Has("Invalid max schema name length value 12 8. Error:"));

    // A later connect keeps what it does not name; the limits survive a reset.
    connection.Connect({{"MaxCatalogNameLen", "128"}});
    EXPECT_EQ(128, limit(Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN));
    EXPECT_EQ(100, limit(Orvex::DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
    // The reset reaches the subclass hook once, and the three limits read afterwards, two set and
    // one default, are as they were.
    connection.m_connection.Reset();
    EXPECT_EQ(1, connection.m_connection.m_resets);
    EXPECT_EQ(128, limit(Orvex::DSI::DSI_CONN_MAX_CATALOG_NAME_LEN));
    EXPECT_EQ(64, limit(Orvex::DSI::DSI_CONN_MAX_COLUMN_NAME_LEN));
    EXPECT_EQ(schemaDefault, limit(Orvex::DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN));
}

TEST(DSCommonConnectionTest, IgnoredTransactions)
{
    Connection connection;
    Orvex::DriverSupport::DSODBCSemantics semantics;
    // Calls the operation through the interface and returns the key of the error it raised; an
    // empty key means that it raised none.
    auto refused = [&](void (Orvex::DSI::IConnection::*in_operation)()) {
        return Catch([&] { (connection.m_connection.*in_operation)(); }).m_key;
    };
    // Before any connect the switch is off, so the operation is refused and the semantics object
    // does not offer fake transactions.
    EXPECT_EQ("FuncNotSupported", refused(&Orvex::DSI::IConnection::BeginTransaction));
    EXPECT_FALSE(semantics.AllowFakeTransactions(&connection.m_connection));

    connection.Connect({{"IgnoreTransactions", "1"}});
    EXPECT_TRUE(connection.m_connection.IsTransactionIgnored());
    EXPECT_EQ("", refused(&Orvex::DSI::IConnection::BeginTransaction));
    EXPECT_EQ("", refused(&Orvex::DSI::IConnection::Commit));
    EXPECT_EQ("", refused(&Orvex::DSI::IConnection::Rollback));
    EXPECT_TRUE(semantics.AllowFakeTransactions(&connection.m_connection));

    // Absent keeps the switch; "yes" is not a true value for this reader.
    connection.Connect({});
    EXPECT_TRUE(connection.m_connection.IsTransactionIgnored());
    connection.Connect({{"IgnoreTransactions", "yes"}});
    EXPECT_FALSE(connection.m_connection.IsTransactionIgnored());
    EXPECT_EQ("FuncNotSupported", refused(&Orvex::DSI::IConnection::Commit));
    EXPECT_FALSE(semantics.AllowFakeTransactions(&connection.m_connection));
}

// Naming a setting in ConfigValToTest turns the connect into a lookup that ends in an error by
// design, even when the setting is found. The outcome is told by the error key and its parameters.
TEST(DSCommonConnectionTest, ConfigurationTestHook)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> m_settings;
        const char* m_key;
        std::vector<std::string> m_parameters;
    };
    // The second case shows that the name is trimmed and matched in any case, and that an empty
    // value still counts as passed in. For secret settings the error carries the name alone,
    // spelled as in ConfigValToTest: "pwd" stays "pwd" although the key given was "PWD".
    const std::vector<Case> cases = {
        {{{"ConfigValToTest", "Timeout"}, {"Timeout", "30"}}, "DSConfigValTest", {"Timeout", "30"}},
        {{{"ConfigValToTest", " Timeout "}, {"timeout", ""}}, "DSConfigValTest", {"Timeout", ""}},
        {{{"ConfigValToTest", "Timeout"}}, "DSTestConfigNotPassedInError", {"Timeout"}},
        {{{"ConfigValToTest", "pwd"}, {"PWD", "s3cret"}}, "DSSensitiveConfigUsedInTestError", {"pwd"}},
        {{{"ConfigValToTest", "KerberosPassword"}, {"KerberosPassword", "s3cret"}}, "DSSensitiveConfigUsedInTestError",
         {"KerberosPassword"}},
        {{{"ConfigValToTest", "AccessToken"}, {"AccessToken", "s3cret"}}, "DSSensitiveConfigUsedInTestError",
         {"AccessToken"}},
    };
    for (const Case& c : cases)
    {
        Connection connection;
        Request request(Settings({}));
        for (const auto& entry : c.m_settings)
        {
            request.AddOrUpdateConnectionSetting(W(entry.first), Orvex::Support::Variant(W(entry.second)));
        }
        const Raised raised = Catch([&] { connection.m_connection.Connect(request); });
        EXPECT_EQ(c.m_key, raised.m_key);
        EXPECT_EQ(c.m_parameters, raised.m_parameters);
        EXPECT_EQ(110, raised.m_component);
        // The error is raised before the subclass is handed the settings.
        EXPECT_EQ(0, connection.m_connection.m_connects);
        EXPECT_TRUE(connection.m_connection.m_log.Has("WARNING TestConfigValue: The configuration, "));
        // The value of a secret setting must stay out of the log as well as out of the error.
        EXPECT_FALSE(connection.m_connection.m_log.Has("s3cret"));
    }

    Connection blank;
    // A blank name switches the check off: the connect goes through and only a trace line is left.
    blank.Connect({{"ConfigValToTest", "  "}});
    EXPECT_EQ(1, blank.m_connection.m_connects);
    EXPECT_TRUE(blank.m_connection.m_log.Has("TRACE TestConfigValue: An empty string was passed in via the ConfigValToTest"));

    Connection absent;
    absent.Connect({{"Timeout", "1"}});
    EXPECT_EQ(1, absent.m_connection.m_connects);
    EXPECT_FALSE(absent.m_connection.m_log.Has("ConfigValToTest configuration"));
}

TEST(DSCommonConnectionTest, SecretKeys)
{
    Connection connection;
    // The keys are compared without regard to case, and the user name counts as sensitive along
    // with the passwords.
    const std::pair<const char*, bool> cases[] = {
        {"kerberospassword", true}, {"uid", true},  {"PWD", true},  {"proxypwd", true}, {"ClientPrivateKeyPWD", true},
        {"password", true},        {"Host", false}, {"Port", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, connection.m_connection.IsSensitiveAttribute(W(c.first))) << c.first;
    }
}

TEST(DSCommonConnectionTest, BrowseConnectReportsTheOptionalKeys)
{
    Connection connection;
    // Only MaxTableNameLen is supplied, so it is the one that must not be reported as missing
    // further down.
    Request request(Settings({{"MaxTableNameLen", "10"}}));
    Orvex::DSI::DSIConnSettingResponseMap missing;
    connection.m_connection.UpdateConnectionSettings(request, missing);
    EXPECT_EQ(1, connection.m_connection.m_updates);
    for (const char* key : {"MaxCatalogNameLen", "MaxColumnNameLen", "MaxSchemaNameLen", "IgnoreTransactions"})
    {
        auto found = missing.find(W(key));
        // Stops the test when the key is missing, because the iterator is dereferenced on the next
        // line.
        ASSERT_NE(missing.end(), found) << key;
        EXPECT_FALSE(found->second->IsRequired()) << key;
    }
    EXPECT_EQ(missing.end(), missing.find(W("MaxTableNameLen")));
    // The map holds plain pointers that it does not free, so the test deletes the reported
    // settings itself.
    for (auto& entry : missing)
    {
        delete entry.second;
    }
}

TEST(DSCommonConnectionTest, TheFileLoggerTakesTheConnectionSettingsFirst)
{
    const std::filesystem::path dir = ScratchDir("connlog");
    // Declared before the connection, so it is destroyed after it and the pointer handed over
    // below stays valid for the connection's whole life.
    Orvex::DriverSupport::DSLogger logger(W("conn_connection_0.log"));
    Connection connection;
    // Must be set before the connect, which is when the level and the path are passed on to the
    // logger.
    connection.m_connection.m_dsLogger = &logger;
    connection.Connect({{"LogLevel", "debug"}, {"LogPath", dir.string()}});
    EXPECT_EQ(Orvex::Support::LOG_DEBUG, logger.GetLogLevel());
    EXPECT_EQ(W((dir / "conn_connection_0.log").string()), logger.GetLogFilePath());
}

TEST(DSCommonConnectionTest, DriverHandsOutTheSemantics)
{
    // The cast gives null for an empty pointer as well as for another type, so the one check below
    // covers both.
    TestDriver driver;
    Orvex::Support::AutoPtr<Orvex::DSI::ODBCSemantics> semantics = driver.CreateODBCSemantics();
    EXPECT_NE(nullptr, dynamic_cast<Orvex::DriverSupport::DSODBCSemantics*>(semantics.Get()));
}

} // namespace
