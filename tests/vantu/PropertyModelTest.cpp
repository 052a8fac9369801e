// The typed property model and the key reader.
#include "VantuTestSupport.h"

#include "Source/Core/VConnectionPropertyTables.h"
#include "Source/Utils/VOpenSslCodec.h"

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace VantuTest;

namespace {

// Gives a map with one entry for each key in the names table, so a reader can look up any of those
// keys. An entry carries the sensitive flag that IsSensitiveConnectionKey reports and its own copy
// of the default, or a null pointer where the default table has no row.
SharedPtr<VConnectionPropertyMap> NewMap()
{
    SharedPtr<VConnectionPropertyMap> map(new VConnectionPropertyMap());
    for (const auto& names : V_CONNECTION_PROPERTY_NAMES_MAP())
    {
        const auto found = V_CONNECTION_PROPERTY_DEFAULT_MAP().find(names.first);
        AutoPtr<Variant> value;
        if (found != V_CONNECTION_PROPERTY_DEFAULT_MAP().end())
        {
            value.Reset(new Variant(found->second));
        }
        // The entry takes over the default. value is declared inside the loop, so the next key
        // starts again from an empty pointer.
        map->Insert(names.first, VConnectionProperty(names.first, IsSensitiveConnectionKey(names.first), std::move(value)));
    }
    return map;
}

} // namespace

TEST(PropertyModel, ValuesDefaultsAndCopies)
{
    VConfigurationProperty property(std::vector<std::string>{"Name", "Alias"}, true,
        AutoPtr<Variant>(new Variant(static_cast<unsigned int>(5))));
    EXPECT_EQ("Name", property.GetKey());
    EXPECT_EQ(2u, property.GetKeyAliases().size());
    EXPECT_EQ("5", property.GetValue().GetStringValue());
    property.SetValue(Variant(std::string("7")));
    // The copy is taken between two writes: it must keep "7" while the original goes on to "8", so
    // a copy sharing its value with the original would fail. The default stays "5" through both
    // writes.
    VConfigurationProperty copy(property);
    property.SetValue(Variant(std::string("8")));
    EXPECT_EQ("7", copy.GetValue().GetStringValue());
    EXPECT_EQ("5", copy.GetDefaultValue().GetStringValue());
    EXPECT_TRUE(copy.IsSensitive());

    // With neither a default nor a value, GetValue still returns a Variant that can be read: null
    // type, false as a bool, empty as wide text.
    VConfigurationProperty empty("Bare", false);
    EXPECT_EQ(Variant::TYPE_NULL, empty.GetValue().GetValueType());
    EXPECT_FALSE(empty.GetValue().GetBoolValue());
    EXPECT_EQ(0, empty.GetValue().GetWStringValue().GetLength());

    VConfigurationPropertyMap<int, VConfigurationProperty> map;
    map.Insert(1, VConfigurationProperty("First", false));
    // A second Insert under a key already present leaves the first entry in place, as
    // std::map::insert does.
    map.Insert(1, VConfigurationProperty("Second", false));
    EXPECT_EQ("First", map.at(1).GetKey());
    EXPECT_THROW(map.at(2), std::out_of_range);
    EXPECT_THROW(VConnectionProperty(static_cast<VConnectionPropertyKey>(64), false), std::out_of_range);
}

TEST(PropertyModel, ReaderNamesCaseSecretsAndReads)
{
    RecordingLog log;
    VConnectionPropertyReader reader(&log, std::shared_ptr<ICodec>());
    SharedPtr<VConnectionPropertyMap> map = NewMap();
    // The email comes under its canonical name and under an alias with another value, and the
    // canonical name must win. "CATALOG" must reach the Catalog key in spite of its case.
    reader.ReadSettings(Settings({{"CATALOG", "p1"}, {"ProxyPwd", "hunter2-secret"},
                            {"ServiceAccountImpersonationEmail", "canonical@x"}, {"SAI_Email", "alias@x"}}),
        map);
    EXPECT_EQ("p1", reader.GetRequiredSetting(CATALOG).GetStringValue());
    EXPECT_EQ("canonical@x", reader.GetOptionalSetting(SERVICE_ACCOUNT_IMPERSONATION_EMAIL).GetStringValue());
    EXPECT_TRUE(log.Has("Reading setting: Catalog (0) Value: p1"));
    EXPECT_TRUE(log.Has("Reading setting: ProxyPwd (8) Value: ***"));
    EXPECT_TRUE(log.Has("Reading setting: Timeout (60)"));
    // Timeout was not among the settings, so its line ends after the key number and must not show
    // the default 300 as a value that was read.
    EXPECT_FALSE(log.Has("Reading setting: Timeout (60) Value"));
    EXPECT_FALSE(log.Has("hunter2-secret"));

    // Defaults count for GetValue, never for the optional and required reads.
    EXPECT_EQ(Variant::TYPE_NULL, reader.GetOptionalSetting(TIMEOUT).GetValueType());
    EXPECT_EQ("300", map->at(TIMEOUT).GetValue().GetStringValue());
    try
    {
        reader.GetRequiredSetting(TIMEOUT);
        ADD_FAILURE() << "a default counted as given";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSIReqSettingNotFound", KeyOf(e));
        EXPECT_EQ("Timeout", FirstParam(e));
        EXPECT_EQ(DIAG_INVALID_AUTH_SPEC, e.GetStateKey());
    }
    EXPECT_TRUE(log.Has("Setting not found: 'Timeout (60)'"));

    // A second read with fewer keys keeps the earlier values.
    reader.ReadSettings(Settings({{"Timeout", "9"}}), map);
    EXPECT_EQ("p1", reader.GetRequiredSetting(CATALOG).GetStringValue());
    EXPECT_EQ("9", reader.GetRequiredSetting(TIMEOUT).GetStringValue());
}

TEST(PropertyModel, SecretCompanionIsDecryptedOnlyWithACodec)
{
    const std::shared_ptr<ICodec> codec = VOpenSslCodec::Factory(0)
                                              .SetKey(std::string(32, 'k'))
                                              .SetSalt("saltsalt")
                                              .Build();
    const std::string encrypted = codec->Encrypt("refresh-token-value");
    SharedPtr<VConnectionPropertyMap> map = NewMap();
    VConnectionPropertyReader withCodec(nullptr, codec);
    withCodec.ReadSettings(Settings({{"RefreshToken_Enc", encrypted}}), map);
    // Only the encrypted companion was supplied, so this text can only come from decrypting it.
    EXPECT_EQ("refresh-token-value", withCodec.GetSensitiveSetting(REFRESH_TOKEN, REFRESH_TOKEN_ENC).GetStringValue());
    try
    {
        withCodec.GetSensitiveSetting(CLIENT_ID, CLIENT_ID_ENC);
        ADD_FAILURE() << "a missing companion was accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("ClientId_Enc", FirstParam(e));
    }
    VConnectionPropertyReader withoutCodec(nullptr, std::shared_ptr<ICodec>());
    // A fresh map keeps the token decrypted above out of this check. Without a codec the companion
    // yields empty text, not an exception.
    withoutCodec.ReadSettings(Settings({{"RefreshToken_Enc", encrypted}}), NewMap());
    EXPECT_EQ("", withoutCodec.GetSensitiveSetting(REFRESH_TOKEN, REFRESH_TOKEN_ENC).GetStringValue());
}
