// Where the setting readers look besides the connection settings: the driver-wide configuration
// (section "Driver" of the driver configuration file) and the product-identity file. Each case
// fills the process-wide product record, so it runs in a process of its own.
#include "CoreTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "DriverSupport/Product/DriverID.h"
#include "Support/ConnectionSetting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace Orvex::DriverSupport;
using DsCoreTest::MemoryLogger;
using DsCoreTest::RunIsolated;
using DsCoreTest::Settings;
using DsCoreTest::W;
using Orvex::Support::orvex_wstring;
using Orvex::Support::Variant;

namespace {

// A driver configuration file in a scratch folder, named by the configuration variable, and an
// optional identity file beside the library; then the product is recorded.
void SetUpSources(const std::string& in_driverSection, const std::string& in_identity)
{
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    const std::filesystem::path dir = DsCoreTest::ScratchDir("sources" + pid);
    std::ofstream(dir / "orvex.sources.ini") << "[Other]\nHost=other\n[Driver]\n" << in_driverSection;
    setenv("ORVEXSOURCESINI", (dir / "orvex.sources.ini").c_str(), 1);
    const std::string didName = "sources-" + pid + ".did";
    if (!in_identity.empty())
    {
        std::string cipher;
        DriverID::Encrypt(in_identity, cipher);
        std::ofstream(DSDirectoryUtils::GetDirectoryPath().GetAsUTF8() + didName, std::ios::binary) << cipher;
    }
    DSProductHelper::SetProductInfo(
        W(didName), W("Driver"), W("1.2.3"), "P", L"SOURCESINI", L".sources.ini", W("Orvex"));
    // Loaded once; the identity file is read once too, so it can go.
    DSProductHelper::GetDriverConfigurations(0);
    DSProductHelper::GetDriverIDValue(W("any"));
    std::remove((DSDirectoryUtils::GetDirectoryPath().GetAsUTF8() + didName).c_str());
}

std::string Read(
    const std::string& in_key,
    const Orvex::DSI::DSIConnSettingRequestMap& in_settings,
    const DSConnectionSettingProperties& in_properties,
    bool in_required = false)
{
    Variant value;
    std::string result;
    const DsCoreTest::Raised raised = DsCoreTest::Catch([&] {
        result = DSConnectionUtils::ReadSetting(W(in_key), in_settings, value, nullptr, in_required, in_properties)
                     ? value.GetStringValue()
                     : "<none>";
    });
    return raised.m_key.empty() ? result : "throw:" + raised.m_key;
}

const char* const DRIVER_SECTION_TEXT =
    "Host=dw-host\nPORT=dw-port\nSrvAlias=dw-alias\nTitle=dw-title\nX_Name=dw-x\nX_Only=dw-only\n";

TEST(DSSettingSourcesTest, PrecedenceOfConnectionAndDriverWideSettings)
{
    RunIsolated([] {
        int failures = 0;
        SetUpSources(DRIVER_SECTION_TEXT, "");
        const auto conn = Settings({{"Host", "conn-host"}});
        DSConnectionSettingProperties off;
        DSConnectionSettingProperties on;
        on.m_useDriverWideConfigurations = true;
        DSConnectionSettingProperties first = on;
        first.m_driverConfigTakePrecedence = true;
        DSConnectionSettingProperties precedenceOnly;
        precedenceOnly.m_driverConfigTakePrecedence = true;
        DSConnectionSettingProperties aliases = on;
        aliases.m_aliasKeys[W("Server")] = {W("SrvAlias")};

        ISO_EXPECT_EQ(std::string("conn-host"), Read("Host", conn, off));
        ISO_EXPECT_EQ(std::string("<none>"), Read("Port", conn, off));
        ISO_EXPECT_EQ(std::string("conn-host"), Read("Host", conn, on));
        ISO_EXPECT_EQ(std::string("dw-port"), Read("Port", conn, on));
        ISO_EXPECT_EQ(std::string("dw-host"), Read("Host", conn, first));
        ISO_EXPECT_EQ(std::string("conn-host"), Read("Host", conn, precedenceOnly));
        ISO_EXPECT_EQ(std::string("dw-alias"), Read("Server", conn, aliases));
        ISO_EXPECT_EQ(std::string("throw:DSIReqSettingNotFound"), Read("Nowhere", conn, on, true));
        ISO_EXPECT_EQ(std::string("dw-port"), Read("Port", conn, on, true));

        // The switch read from the settings: only exactly "1" turns it on.
        ISO_EXPECT_EQ(true, DSConnectionUtils::IsDriverConfigTakePrecedence(
                                Settings({{"DriverConfigTakePrecedence", "1"}}), nullptr, DSAliasKeyMap()));
        ISO_EXPECT_EQ(false, DSConnectionUtils::IsDriverConfigTakePrecedence(
                                 Settings({{"DriverConfigTakePrecedence", "true"}}), nullptr, DSAliasKeyMap()));
        ISO_EXPECT_EQ(false, DSConnectionUtils::IsDriverConfigTakePrecedence(nullptr, DSAliasKeyMap(), nullptr));

        // Browse-connect: a key the driver-wide configuration holds is optional.
        Orvex::DSI::DSIConnSettingResponseMap missing;
        DSConnectionUtils::VerifyRequiredSetting(W("Port"), Settings({}), missing, nullptr, on);
        DSConnectionUtils::VerifyRequiredSetting(W("Nowhere"), Settings({}), missing, nullptr, on);
        DSConnectionUtils::VerifyRequiredSetting(W("Server"), Settings({}), missing, nullptr, aliases);
        ISO_EXPECT_EQ(false, missing.at(W("Port"))->IsRequired());
        ISO_EXPECT_EQ(true, missing.at(W("Nowhere"))->IsRequired());
        ISO_EXPECT_EQ(false, missing.at(W("Server"))->IsRequired());
        for (auto& entry : missing)
        {
            delete entry.second;
        }

        // Keys of the file in another letter case; the Turkish map folds dotted I too.
        ISO_EXPECT_EQ(W("dw-title"), DSProductHelper::GetDriverConfiguration(W("TITLE"), 0));
        ISO_EXPECT_EQ(W("dw-title"), DSProductHelper::GetDriverConfiguration(W("T\xC4\xB0TLE"), 1));
        ISO_EXPECT_TRUE(DSProductHelper::GetDriverConfiguration(W("T\xC4\xB0TLE"), 0).IsNull());
        ISO_EXPECT_EQ(W("fallback"), DSProductHelper::GetDriverConfiguration(W("Nowhere"), W("fallback"), 0));
        ISO_EXPECT_TRUE(DSProductHelper::GetDriverConfiguration(W("Host"), 0) == W("dw-host"));
        return failures;
    });
}

// Every source against every reading record: the connection settings (connection string and
// data-source entry, merged by the ODBC layer), the driver configuration file, the identity
// file's default, nothing.
TEST(DSSettingSourcesTest, PrecedenceTable)
{
    RunIsolated([] {
        int failures = 0;
        SetUpSources("Full=dw\nNoConn=dw\nDwAlias=dw-alias\n",
                     "<did><Full>did</Full><NoConn>did</NoConn><DidOnly>did</DidOnly></did>");
        const auto conn = Settings({{"Full", "conn"}, {"ConnOnly", "conn"}});
        struct Record
        {
            const char* m_name;
            bool m_driverWide;
            bool m_driverFirst;
            bool m_identityDefaults;
        };
        const Record records[] = {
            {"connection only", false, false, false},
            {"driver-wide after the connection", true, false, false},
            {"driver-wide first", true, true, false},
            {"precedence without the driver-wide switch", false, true, false},
            {"identity defaults", false, false, true},
            {"driver-wide and identity defaults", true, false, true},
            {"driver-wide first and identity defaults", true, true, true},
        };
        // One column per record, in the order above.
        const std::vector<std::pair<const char*, std::vector<const char*>>> rows = {
            {"Full", {"conn", "conn", "dw", "conn", "conn", "conn", "dw"}},
            {"NoConn", {"<none>", "dw", "dw", "<none>", "did", "dw", "dw"}},
            {"DidOnly", {"<none>", "<none>", "<none>", "<none>", "did", "did", "did"}},
            {"ConnOnly", {"conn", "conn", "conn", "conn", "conn", "conn", "conn"}},
            {"Nowhere", {"<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>"}},
            // An alias of the table is tried in each source after the key.
            {"Aliased", {"<none>", "dw-alias", "dw-alias", "<none>", "<none>", "dw-alias", "dw-alias"}},
        };
        for (std::size_t r = 0; r < sizeof(records) / sizeof(records[0]); ++r)
        {
            DSConnectionSettingProperties properties;
            properties.m_useDriverWideConfigurations = records[r].m_driverWide;
            properties.m_driverConfigTakePrecedence = records[r].m_driverFirst;
            properties.m_useDriverIDDefaults = records[r].m_identityDefaults;
            properties.m_aliasKeys[W("Aliased")] = {W("DwAlias")};
            for (const auto& row : rows)
            {
                const std::string got = Read(row.first, conn, properties);
                if (got != row.second[r])
                {
                    ++failures;
                    std::fprintf(stderr, "%s, %s: %s, expected %s\n", records[r].m_name, row.first, got.c_str(),
                                 row.second[r]);
                }
                // Required: a key found nowhere names itself; any source satisfies it.
                const std::string required = Read(row.first, conn, properties, true);
                const std::string expected = std::string(row.second[r]) == "<none>"
                                                 ? std::string("throw:DSIReqSettingNotFound")
                                                 : std::string(row.second[r]);
                if (required != expected)
                {
                    ++failures;
                    std::fprintf(stderr, "%s, %s required: %s, expected %s\n", records[r].m_name, row.first,
                                 required.c_str(), expected.c_str());
                }
            }
        }
        return failures;
    });
}

TEST(DSSettingSourcesTest, DriverWideSwitchFromTheIdentityFile)
{
    for (const char* value : {"1", "true"})
    {
        RunIsolated([value] {
            int failures = 0;
            SetUpSources(DRIVER_SECTION_TEXT, std::string("<did><UseDriverWideConfigurations>") + value +
                                                  "</UseDriverWideConfigurations></did>");
            const bool on = std::string(value) == "1";
            ISO_EXPECT_EQ(std::string(on ? "dw-port" : "<none>"), Read("Port", Settings({}), DSConnectionSettingProperties()));
            return failures;
        });
    }
}

TEST(DSSettingSourcesTest, IdentityDefaults)
{
    RunIsolated([] {
        int failures = 0;
        SetUpSources("", "<did><ClientId>did-client</ClientId><Blank> </Blank></did>");
        DSConnectionSettingProperties defaults;
        defaults.m_useDriverIDDefaults = true;
        ISO_EXPECT_EQ(std::string("did-client"), Read("ClientId", Settings({}), defaults, true));
        ISO_EXPECT_EQ(std::string("mine"), Read("ClientId", Settings({{"ClientId", "mine"}}), defaults, true));
        ISO_EXPECT_EQ(std::string("throw:DSIReqSettingNotFound"), Read("ClientId", Settings({}), DSConnectionSettingProperties(), true));
        ISO_EXPECT_EQ(std::string("throw:DSIReqSettingNotFound"), Read("Blank", Settings({}), defaults, true));
        return failures;
    });
}

TEST(DSSettingSourcesTest, CustomPropertiesFromBothSources)
{
    RunIsolated([] {
        int failures = 0;
        SetUpSources(DRIVER_SECTION_TEXT, "");
        const auto conn = Settings({{"x_Name", "conn-x"}, {"X_", "short"}, {" X_Blank", "b"}, {"Y_Other", "y"}});

        DSConnectionUtils::CustomProperties connectionFirst;
        DSConnectionUtils::ExtractCustProps(conn, W("X_"), connectionFirst, false, false, false, true);
        ISO_EXPECT_EQ(std::string("conn-x"), connectionFirst["Name"]);
        ISO_EXPECT_EQ(std::string("dw-only"), connectionFirst["Only"]);
        ISO_EXPECT_EQ(2u, connectionFirst.size());

        DSConnectionUtils::CustomProperties driverFirst;
        DSConnectionUtils::ExtractCustProps(conn, W("X_"), driverFirst, true, false, false, true);
        ISO_EXPECT_EQ(std::string("dw-x"), driverFirst["Name"]);

        DSConnectionUtils::CustomProperties lower;
        DSConnectionUtils::ExtractConnectionWideCustProps(conn, W("X_"), lower, true, true, false);
        ISO_EXPECT_EQ(std::string("conn-x"), lower["x_name"]);
        ISO_EXPECT_EQ(1u, lower.size());
        return failures;
    });
}

} // namespace
