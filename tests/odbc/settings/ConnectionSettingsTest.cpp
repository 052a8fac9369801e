// Connection settings over the test data store: connection strings and data-source entries read
// through unixODBC's libodbcinst, negotiation, browse steps, the strings written back, and secrets
// kept out of the logs.

#include "../handles/HandlesTestSupport.h"
#include "SettingsTestSupport.h"

#include "Connection/ODBCIniReader.h"
#include "ConnectionSettings/ConnectionSettings.h"
#include "ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ConnectionSetting.h"
#include "Support/OrvexSettingReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Orvex::Support;
using Orvex::ODBC::ConnectionSettings;
using Orvex::ODBC::ODBCConnectionSettingsRequest;
using Orvex::ODBC::ODBCIniReader;
using SettingsTest::W;

namespace {

// Builds connection settings from connection strings or SQLConnect arguments, merges them with
// data-source entries and the data store's answers, and checks both the resulting maps and the
// strings written back. Two maps matter throughout: the full set of settings, and the user's own
// input, from which the completed string is made. Negotiation runs through UpdateSettings, which
// finds what is still required; browse steps then add values and negotiation runs again. The last
// tests cover the request object that tracks user input, and the masking of passwords in the log.
typedef Orvex::DSI::DSIConnSettingRequestMap Map;

// Each test starts with the shared ini file and libodbcinst.so.2 selected, and the library is
// unloaded at both ends so that one test does not hand its loaded copy to the next.
class ConnectionSettingsTest : public HandlesTest::HandlesFixture
{
protected:
    void SetUp() override
    {
        HandlesTest::HandlesFixture::SetUp();
        SettingsTest::EnsurePlatform();
        ODBCIniReader::UnloadODBCInstLib();
        SettingsTest::UseSharedOdbcIni();
        OrvexSettingReader::SetODBCInstLib("libodbcinst.so.2");
    }

    void TearDown() override
    {
        // The library settings are undone before the base fixture takes down its handles, the
        // reverse of the order in SetUp.
        ODBCIniReader::UnloadODBCInstLib();
        OrvexSettingReader::SetODBCInstLib("");
        HandlesTest::HandlesFixture::TearDown();
    }

    Orvex::ODBC::Connection& NewConnection() { return Conn(AllocConnection()); }

    // "<absent>" keeps a missing key apart from a key with an empty value, a difference the
    // password checks rely on. The tests look up keys in another case than they were written, so
    // the map's comparison must ignore case.
    static std::string Value(const Map& in_map, const std::string& in_key)
    {
        auto found = in_map.find(W(in_key));
        return (found == in_map.end()) ? "<absent>" : found->second.GetWStringValue().GetAsUTF8();
    }

    // Uses the overload that returns a string; it throws while a required setting is still
    // missing, so call it only on complete settings.
    static std::string Completed(ConnectionSettings& io_settings, Orvex::ODBC::Connection& io_connection)
    {
        return io_settings.GetResultConnectionString(io_connection).GetAsUTF8();
    }

    // A response of the data store: key to (status, values).
    static Orvex::DSI::DSIConnSettingResponseMap Response(
        const std::vector<std::pair<std::string, std::pair<ConnectionSettingStatus, std::vector<std::string>>>>& in_entries)
    {
        Orvex::DSI::DSIConnSettingResponseMap response;
        for (const auto& entry : in_entries)
        {
            // The map holds raw pointers to these objects. MergeMapContents takes the entries out
            // of the map it is given, so a response is good for one merge.
            ConnectionSetting* setting = new ConnectionSetting(entry.second.first);
            for (const std::string& value : entry.second.second)
            {
                setting->InsertValue(Variant(W(value)));
            }
            response[W(entry.first)] = setting;
        }
        return response;
    }

};

TEST_F(ConnectionSettingsTest, ConnectionStringWinsOverTheDataSourceEntry)
{
    Orvex::ODBC::Connection& connection = NewConnection();
    // For a repeated key the first one wins, even in another case: uid=me beats UID=ignored. The
    // braces make a;b one value instead of ending it at the semicolon.
    ConnectionSettings settings(W("DSN=Alpha;uid=me;UID=ignored;Extra={a;b}"), connection);
    const Map& master = settings.RetrieveAllSettings();
    EXPECT_EQ("me", Value(master, "UID"));
    // Not in the connection string, so this value can only come from the Alpha entry.
    EXPECT_EQ("alpha.example", Value(master, "Server"));
    EXPECT_EQ("a;b", Value(master, "EXTRA"));
    EXPECT_EQ("Alpha", Value(settings.GetUserInputSettings(), "DSN"));
    EXPECT_FALSE(settings.IsSettingClear());
    // The completed string: DSN first, the keys as first written, the entry's own keys left out.
    EXPECT_EQ("DSN=Alpha;Extra={a;b};uid=me;", Completed(settings, connection));

    // DRIVER first: no entry is read.
    ConnectionSettings driverFirst(W("DRIVER={Test Driver};DSN=Alpha;Port=1"), connection);
    EXPECT_EQ("<absent>", Value(driverFirst.RetrieveAllSettings(), "Server"));
    // DSN after DRIVER is carried along as an ordinary key, and the braces around the driver name
    // are kept.
    EXPECT_EQ("DRIVER={Test Driver};DSN=Alpha;Port=1;", Completed(driverFirst, connection));

    try
    {
        ConnectionSettings neither(W("UID=a;PWD=b"), connection);
        // Parsing happens in the constructor, so a string that names neither a data source nor a
        // driver must not get this far.
        FAIL() << "a string without DSN or DRIVER was accepted";
    }
    catch (const Orvex::ODBC::ODBCInternalException& e)
    {
        EXPECT_EQ("InvalidConnStr", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }
}

TEST_F(ConnectionSettingsTest, SQLConnectArgumentsAndTheirNullForms)
{
    Orvex::ODBC::Connection& connection = NewConnection();
    // The user id is a null string and the password an empty one; the two are treated differently
    // below.
    ConnectionSettings withNull(W("Alpha"), orvex_wstring(), W(""), connection);
    // No user id given: the entry's stays; an empty password is a given one.
    EXPECT_EQ("fromdsn", Value(withNull.RetrieveAllSettings(), "UID"));
    EXPECT_EQ("", Value(withNull.RetrieveAllSettings(), "PWD"));
    // The entry's user id is in the full set but is not user input, which is why the completed
    // string leaves it out while it keeps PWD=.
    EXPECT_EQ("<absent>", Value(withNull.GetUserInputSettings(), "UID"));
    EXPECT_EQ("DSN=Alpha;PWD=;", Completed(withNull, connection));

    ConnectionSettings given(W("Alpha"), W("bob"), W("pw"), connection);
    EXPECT_EQ("bob", Value(given.RetrieveAllSettings(), "uid"));
    // Takes the credentials out of the full set, including a user id that was passed explicitly.
    given.RemoveUidPwdSettings();
    EXPECT_EQ("<absent>", Value(given.RetrieveAllSettings(), "UID"));
}

TEST_F(ConnectionSettingsTest, NegotiationAndBrowseSteps)
{
    Orvex::ODBC::Connection& connection = NewConnection();
    ConnectionSettings settings(W("DRIVER={Test Driver}"), connection);
    // Asks the data store what it needs; the list of missing required settings is read after this
    // call.
    settings.UpdateSettings(connection);
    ASSERT_FALSE(settings.IsRequiredUnknownSettingsEmpty());
    // Keys are listed in sorted order, so PWD comes before UID.
    EXPECT_EQ("{[PWD] [UID]}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());
    EXPECT_EQ("{[PWD] [UID]}", settings.GetMissingCredentialsAsString(connection).GetAsUTF8());
    // With credentials missing there is no completed string to return, so this overload throws.
    EXPECT_THROW(settings.GetResultConnectionString(connection), ErrorException);

    SQLWCHAR out[1024];
    SQLSMALLINT length = 0;
    bool truncated = true;
    // With settings still missing, this overload does not throw: it writes the browse request for
    // the next step and returns false. True means that the text is the completed string.
    EXPECT_FALSE(settings.GetResultConnectionString(connection, truncated, out, 256, &length));
    EXPECT_FALSE(truncated);
    const std::string request = SettingsTest::FromSQLWCHAR(out);
    EXPECT_NE(std::string::npos, request.find("UID")) << request;
    // In a browse request the asterisk marks an optional keyword, so ROLE is offered but need not
    // be answered.
    EXPECT_NE(std::string::npos, request.find("*ROLE")) << request;

    // Refused steps leave the settings as they were.
    EXPECT_FALSE(settings.AddAdditionalSettings(connection, W("")));
    // The password is still missing, so the step is refused as a whole and the user id it did
    // supply is not kept.
    EXPECT_FALSE(settings.AddAdditionalSettings(connection, W("UID=u")));
    // Both credentials are present here; the same keys are accepted further down with reader as
    // the role, so it is the value owner that is refused.
    EXPECT_FALSE(settings.AddAdditionalSettings(connection, W("UID=u;PWD=p;ROLE=owner")));
    EXPECT_EQ("<absent>", Value(settings.RetrieveAllSettings(), "UID"));
    try
    {
        // A key that was not requested is an error, not a refusal: the call throws instead of
        // returning false, and the key of the message names the cause.
        settings.AddAdditionalSettings(connection, W("UID=u;PWD=p;Color=blue"));
        FAIL() << "a key nobody asked for was accepted";
    }
    catch (const Orvex::ODBC::ODBCInternalException& e)
    {
        EXPECT_EQ("NonRequestedConnAttr", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }
    try
    {
        // DRIVER was given to the constructor, and a browse step may not replace a setting that is
        // already there.
        settings.AddAdditionalSettings(connection, W("UID=u;PWD=p;DRIVER={Other}"));
        FAIL() << "a key already set was accepted again";
    }
    catch (const Orvex::ODBC::ODBCInternalException& e)
    {
        EXPECT_EQ("ConnAttrAlreadyPresent", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }

    // "?" takes any value, the empty one included; the step's raw text reaches the completed string.
    EXPECT_TRUE(settings.AddAdditionalSettings(connection, W("UID={u;1};PWD=pw;ROLE=reader")));
    // Negotiation has to run again after an accepted step before the list of missing settings can
    // be relied on.
    settings.UpdateSettings(connection);
    EXPECT_TRUE(settings.IsRequiredUnknownSettingsEmpty());
    // After DRIVER the keys come in sorted order, not in the order of the step, and UID keeps its
    // braces because the unbraced text would be split at the semicolon.
    const std::string completed = "DRIVER={Test Driver};PWD=pw;ROLE=reader;UID={u;1};";
    EXPECT_EQ(completed, Completed(settings, connection));
    // The full set holds the bare value, without the braces of the completed string.
    EXPECT_EQ("u;1", Value(settings.RetrieveAllSettings(), "UID"));

    // A completed string longer than the buffer: cut, terminated, full length, truncated.
    EXPECT_TRUE(settings.GetResultConnectionString(connection, truncated, out, 10, &length));
    // Truncation does not change the return value: the settings are complete, so the call still
    // returns true.
    EXPECT_TRUE(truncated);
    // The completed string has 50 characters, although a buffer of 10 takes only nine and the
    // terminator.
    EXPECT_EQ(static_cast<SQLSMALLINT>(completed.size()), length);
    EXPECT_EQ("DRIVER={T", SettingsTest::FromSQLWCHAR(out));

    // A copy restores the settings after a failed step.
    Orvex::Support::AutoPtr<ConnectionSettings> saved(settings.Clone());
    // Strips everything but the data source or driver, so the role can come back only through the
    // assignment from the copy.
    settings.RemoveExceptDSNOrDriver();
    EXPECT_EQ("<absent>", Value(settings.RetrieveAllSettings(), "ROLE"));
    settings = *saved;
    EXPECT_EQ("reader", Value(settings.RetrieveAllSettings(), "ROLE"));
}

// Feeds hand-built answers straight into the merge, without UpdateSettings, to reach cases that
// depend on the exact status and values of a setting.
TEST_F(ConnectionSettingsTest, AnswersThatAskAgainOrHaveEmptyKeys)
{
    Orvex::ODBC::Connection& connection = NewConnection();
    ConnectionSettings settings(W("DRIVER={Test Driver};UID=u"), connection);

    // The merge of an answer: processed values are formatted for the completed string.
    Orvex::DSI::DSIConnSettingResponseMap processed =
        Response({ { "Server", { SETTING_PROCESSED, { "h;1" } } }, { "PWD", { SETTING_REQUIRED, { "?" } } } });
    settings.MergeMapContents(processed);
    // The merge leaves the caller's map empty, so nothing in it may be used afterwards.
    EXPECT_TRUE(processed.empty());
    EXPECT_EQ("h;1", Value(settings.RetrieveAllSettings(), "Server"));
    // The semicolon in h;1 would end the value in a connection string, so the user-input map holds
    // it in braces while the full set holds it bare.
    EXPECT_EQ("{h;1}", Value(settings.GetUserInputSettings(), "Server"));
    EXPECT_EQ("{[PWD]}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());

    // A processed setting must carry exactly one value.
    Orvex::DSI::DSIConnSettingResponseMap twoValues =
        Response({ { "Server", { SETTING_REQUIRED, { "a", "b" } } } });
    // Built as a required setting and switched afterwards, so that both values are in place before
    // the status says processed.
    twoValues.begin()->second->SetStatus(SETTING_PROCESSED);
    try
    {
        settings.MergeMapContents(twoValues);
        FAIL() << "a processed setting with two values was accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(2u, e.GetMessageParams().size());
    }
    // The map is emptied even when the merge throws, so the caller has no entries left to release.
    EXPECT_TRUE(twoValues.empty());
}

// Covers a request that works on the caller's settings map, not on a copy: changes made through
// either one show in the other.
TEST_F(ConnectionSettingsTest, RequestsCountChangedSettingsAsUserInput)
{
    Map settings;
    settings[W("UID")] = Variant(W("u"));
    Map odbcSection;
    ODBCConnectionSettingsRequest::KeySet keys;
    keys.insert(W("UID"));
    ODBCConnectionSettingsRequest request(settings, odbcSection, keys);
    // The constructor empties the caller's key set, so a set can serve only one request.
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(request.HasOdbcSettings());
    EXPECT_TRUE(request.AreSettingsModifiable());

    settings[W("Server")] = Variant(W("s"));
    // The key exists under another case with the same value, so nothing changes and the setting
    // does not become user input.
    request.AddOrUpdateConnectionSetting(W("server"), Variant(W("s")));
    EXPECT_FALSE(request.IsUserInputSetting(W("Server")));
    request.AddOrUpdateConnectionSetting(W("Port"), Variant(W("1")));
    // Port was not in the map before, so adding it counts as user input.
    EXPECT_TRUE(request.IsUserInputSetting(W("PORT")));
    EXPECT_EQ("1", Value(request.GetSettings(), "port"));
    request.RemoveConnectionSetting(W("uid"));
    // Removing a setting also takes away its user-input mark, and the next line shows it gone from
    // the caller's map.
    EXPECT_FALSE(request.IsUserInputSetting(W("UID")));
    EXPECT_EQ("<absent>", Value(settings, "UID"));
    request.RemoveConnectionSetting(W("Absent"));
    // Server and Port are left: UID was removed, and removing a key that does not exist changed
    // nothing.
    EXPECT_EQ(2u, settings.size());
}

// Sends passwords through the connection string, the SQLConnect arguments and the browse steps,
// then searches all log lines for them.
TEST_F(ConnectionSettingsTest, SecretsNeverReachTheLogs)
{
    // Trace is switched on before the connection is allocated, so the most detailed lines are
    // searched as well.
    OrvexTest::TestDataStore::GetState().m_logLevel = LOG_TRACE;
    Orvex::ODBC::Connection& connection = NewConnection();
    {
        ConnectionSettings fromString(W("DSN=Alpha;UID=alice;PWD=StringSecret99;ROLE=admin"), connection);
        fromString.UpdateSettings(connection);
        // The password is already set, so this step throws; the error path must not write the
        // value to the log either.
        EXPECT_ANY_THROW(fromString.AddAdditionalSettings(connection, W("PWD=StringSecret99")));
        ConnectionSettings fromArguments(W("Alpha"), W("alice"), W("ArgumentSecret33"), connection);
        ConnectionSettings browse(W("DRIVER={Test Driver}"), connection);
        browse.UpdateSettings(connection);
        // The refused step carries the password too, so its handling is searched just like that of
        // the accepted step after it.
        EXPECT_FALSE(browse.AddAdditionalSettings(connection, W("UID=alice;PWD=BrowseSecret11;ROLE=owner")));
        EXPECT_TRUE(browse.AddAdditionalSettings(connection, W("UID=alice;PWD=BrowseSecret11;ROLE=reader")));
        browse.UpdateSettings(connection);
        EXPECT_EQ(std::string::npos, browse.GetResultConnectionString(connection).GetAsUTF8().find("owner"));
    }
    const std::vector<std::string> lines = OrvexTest::TestDataStore::GetState().LogLines();
    std::size_t settingLines = 0;
    for (const std::string& line : lines)
    {
        // The last two values are not passed in by this test, so the search also covers secrets
        // from outside its own arguments.
        for (const char* secret : { "StringSecret99", "ArgumentSecret33", "BrowseSecret11", "DsnSecret77", "OdbcSectionSecret55" })
        {
            EXPECT_EQ(std::string::npos, line.find(secret)) << line;
        }
        // Counts the masked lines, since an empty log would pass the search above without proving
        // anything.
        settingLines += (std::string::npos != line.find("setting: \"PWD\" = \"***\"")) ? 1 : 0;
    }
    // The masked lines are there: the connection string, the entry, the "ODBC" section, the steps.
    EXPECT_LE(4u, settingLines);
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& in_line) {
        return std::string::npos != in_line.find("PWD specified.");
    }));
}

} // namespace
