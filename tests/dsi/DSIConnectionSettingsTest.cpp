/*
 * Exercises the static helpers of DSIConnection that check connection settings and look them up.
 * The Verify functions answer whether a setting is present and usable, and otherwise add an entry
 * to a response map, from which a browse-connect string can be built. The Get functions read the
 * request map and differ in what they do when a key is absent: return false, return the caller's
 * fallback or throw. Keys are matched without regard to case throughout, which the tests show by
 * mixing spellings.
 */
#include "DSI/DSIConnSettingMapUtilities.h"
#include "DSI/DSIConnection.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// A response map that deletes its settings.
struct ResponseMap
{
    // The map holds plain pointers, so its settings have to be deleted explicitly. Doing it in a
    // destructor also covers an ASSERT that leaves the test early.
    ~ResponseMap() { DSIConnSettingMapUtilities::DeleteSettings(m_map); }
    DSIConnSettingResponseMap m_map;
};

std::vector<std::string> Texts(const std::vector<Variant>& in_values)
{
    std::vector<std::string> texts;
    for (const Variant& value : in_values)
    {
        texts.push_back(value.GetStringValue());
    }
    return texts;
}

std::string Label(const ConnectionSetting& in_setting)
{
    orvex_wstring label;
    in_setting.GetLabel(label);
    return label.GetAsUTF8();
}

// Provides the two cases the checks must tell apart: a value stored under a lower-case key, and a
// key that is present but has an empty value. HOST is left out on purpose by the tests that need
// an absent key.
DSIConnSettingRequestMap Settings()
{
    DSIConnSettingRequestMap settings;
    settings[orvex_wstring(L"uid")] = Variant(orvex_wstring(L"alice"));
    settings[orvex_wstring(L"PWD")] = Variant(orvex_wstring(L""));
    return settings;
}

} // namespace

TEST(DSIConnectionSettingChecks, MissingOrEmptySettingsGoToTheResponseMap)
{
    const DSIConnSettingRequestMap settings = Settings();
    struct Case
    {
        const char* m_key;
        bool m_required;
        bool m_allowEmpty;
        bool m_answer;
    } cases[] = {
        {"UID", true, false, true},     // found whatever the case of the stored key
        {"PWD", true, false, false},    // empty and empties not allowed
        {"PWD", true, true, true},      // empty allowed
        {"HOST", true, true, false},    // absent
        {"HOST", false, false, false},  // absent, optional
        {"uid", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_key) + (c.m_required ? " required" : " optional") +
            (c.m_allowEmpty ? " empty allowed" : ""));
        ResponseMap response;
        const orvex_wstring key(c.m_key);
        // Both functions return false for an absent key, so false from the optional form does not
        // mean that the connection has to fail. The status stored in the response entry tells the
        // two apart.
        const bool answer = c.m_required
            ? DSIConnection::VerifyRequiredSetting(key, settings, response.m_map, c.m_allowEmpty)
            : DSIConnection::VerifyOptionalSetting(key, settings, response.m_map, c.m_allowEmpty);
        EXPECT_EQ(c.m_answer, answer);
        if (c.m_answer)
        {
            EXPECT_TRUE(response.m_map.empty());
            continue;
        }
        // Must stop the test on an empty map, because the next line dereferences begin().
        ASSERT_EQ(1u, response.m_map.size());
        const ConnectionSetting& setting = *response.m_map.begin()->second;
        EXPECT_EQ(c.m_key, response.m_map.begin()->first.GetAsUTF8());
        EXPECT_EQ(c.m_required ? SETTING_REQUIRED : SETTING_OPTIONAL, setting.GetStatus());
        EXPECT_EQ(c.m_key, Label(setting));
        EXPECT_EQ(c.m_allowEmpty, setting.AllowsEmpty());
        // Without a list of accepted values the entry carries the single placeholder "?", which
        // later appears after the equals sign in the browse-connect string.
        EXPECT_EQ(std::vector<std::string>{"?"}, Texts(setting.GetValues()));
    }
}

TEST(DSIConnectionSettingChecks, AcceptedValuesAndReplacedEntries)
{
    const DSIConnSettingRequestMap settings = Settings();
    ResponseMap response;
    const std::vector<Variant> modes = {Variant(orvex_wstring(L"OAuth")), Variant(orvex_wstring(L"Key")),
        Variant(orvex_wstring(L"User"))};

    EXPECT_FALSE(DSIConnection::VerifyOptionalSetting(orvex_wstring(L"Auth"), settings, response.m_map));
    // Kept for comparing addresses and not to be dereferenced later: the next check frees this
    // setting.
    const ConnectionSetting* first = response.m_map.begin()->second;
    // A second check of the key replaces the first entry (which is freed).
    EXPECT_FALSE(DSIConnection::VerifyOptionalSetting(orvex_wstring(L"AUTH"), settings, modes, response.m_map, true));
    ASSERT_EQ(1u, response.m_map.size());
    const ConnectionSetting& setting = *response.m_map.begin()->second;
    EXPECT_NE(first, &setting);
    EXPECT_EQ((std::vector<std::string>{"OAuth", "Key", "User"}), Texts(setting.GetValues()));
    EXPECT_TRUE(setting.AllowsEmpty());
    EXPECT_EQ(SETTING_OPTIONAL, setting.GetStatus());

    EXPECT_FALSE(DSIConnection::VerifyRequiredSetting(orvex_wstring(L"Mode"), settings, modes, response.m_map));
    EXPECT_EQ(SETTING_REQUIRED, response.m_map[orvex_wstring(L"mode")]->GetStatus());
    EXPECT_EQ(3u, response.m_map[orvex_wstring(L"mode")]->GetValues().size());

    // The browse-connect string of what is still missing: required keys ask for their values.
    ResponseMap missing;
    DSIConnection::VerifyRequiredSetting(orvex_wstring(L"PWD"), settings, missing.m_map);
    DSIConnection::VerifyOptionalSetting(orvex_wstring(L"Role"), settings, missing.m_map);
    // A required setting is written as key:label=values and an optional one gets a leading
    // asterisk. PWD is listed although the request has it, because its value is empty and the
    // default does not accept that.
    EXPECT_EQ("PWD:PWD=?;*Role:Role=?;",
        ConnectionSettingParser::BuildConnectionString(DSIConnSettingMapUtilities::ToSettingMap(missing.m_map))
            .GetAsUTF8());
}

TEST(DSIConnectionSettingChecks, Lookups)
{
    const DSIConnSettingRequestMap settings = Settings();

    const Variant* found = nullptr;
    EXPECT_TRUE(DSIConnection::GetOptionalSetting(orvex_wstring(L"UID"), settings, &found));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("alice", found->GetStringValue());
    // Starts out pointing at the found value, so the failed lookup for HOST can be seen to leave
    // the caller's pointer alone.
    const Variant* untouched = found;
    EXPECT_FALSE(DSIConnection::GetOptionalSetting(orvex_wstring(L"HOST"), settings, &untouched));
    EXPECT_EQ(found, untouched);

    const Variant fallback(orvex_wstring(L"localhost"));
    // Addresses are compared because the result is a reference to the fallback or to the entry in
    // the request map, not a copy. It stays valid only as long as that object does.
    EXPECT_EQ(&fallback, &DSIConnection::GetOptionalSettingOrDefault(orvex_wstring(L"HOST"), settings, fallback));
    EXPECT_EQ(found, &DSIConnection::GetOptionalSettingOrDefault(orvex_wstring(L"Uid"), settings, fallback));
    EXPECT_EQ(found, &DSIConnection::GetRequiredSetting(orvex_wstring(L"uID"), settings));

    try
    {
        DSIConnection::GetRequiredSetting(orvex_wstring(L"Host"), settings);
        FAIL() << "the required setting is absent";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_AUTH_SPEC, e.GetStateKey());
        EXPECT_EQ(DSI_ERROR, e.GetComponentId());
        EXPECT_EQ("DSIReqSettingNotFound", e.GetMessageKeyOrText().GetAsUTF8());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        // The parameter keeps the spelling the caller asked for, so the message shows Host and not
        // a normalised form.
        EXPECT_EQ("Host", e.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ(-1, e.GetRowNumber());
        EXPECT_EQ(-1, e.GetColumnNumber());
    }
}
