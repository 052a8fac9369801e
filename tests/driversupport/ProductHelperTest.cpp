// Product information and the product-identity file. The cases that fill the process-wide record
// run in a process of their own (RunIsolated), so each starts from an empty record.
#include "CoreTestSupport.h"

#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "DriverSupport/Product/DriverID.h"
#include "Support/OrvexSettingReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace Orvex::DriverSupport;
using DsCoreTest::MemoryLogger;
using DsCoreTest::RunIsolated;
using DsCoreTest::W;
using Orvex::Support::orvex_wstring;

namespace {

std::string Pid()
{
    return std::to_string(static_cast<long>(getpid()));
}

// Writes an enciphered identity file beside the library (the test program) and removes it when
// the scope ends.
struct IdentityFile
{
    IdentityFile(const std::string& in_name, const std::string& in_content, bool in_encipher = true)
        : m_path(DSDirectoryUtils::GetDirectoryPath().GetAsUTF8() + in_name)
    {
        std::string bytes = in_content;
        if (in_encipher)
        {
            DriverID::Encrypt(in_content, bytes);
        }
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~IdentityFile() { std::remove(m_path.c_str()); }
    std::string m_path;
};

void SetProduct(const std::string& in_didName, const std::wstring& in_postfix, const std::wstring& in_suffix)
{
    DSProductHelper::SetProductInfo(
        W(in_didName), W("My Driver: Beta/2"), W("3.4.4.1008"), "Stored Product", in_postfix.c_str(),
        in_suffix.c_str(), W("Orvex"));
}

const char* const ACME_DID =
    "<did>\n"
    "  <vendor-name>Acme Data</vendor-name>\n"
    "  <driver-name>Acme Driver</driver-name>\n"
    "  <product-name>   </product-name>\n"
    "  <version-number>7.1</version-number>\n"
    "  <access-mode>rw</access-mode>\n"
    "  <disable-maxpreparedstmt>true</disable-maxpreparedstmt>\n"
    "  <disable-callingappname>1</disable-callingappname>\n"
    "  <use-file-name-for-sql-driver-name>false</use-file-name-for-sql-driver-name>\n"
    "  <disable-optimized-encoding-converter-default-value>TRUE</disable-optimized-encoding-converter-default-value>\n"
    "  <flag-upper>TRUE</flag-upper>\n"
    "  <flag-zero>0</flag-zero>\n"
    "  <flag-word>maybe</flag-word>\n"
    "  <driver-log-file-name-prefix>acme_driver</driver-log-file-name-prefix>\n"
    "  <connection-log-file-name-prefix>acme_conn_</connection-log-file-name-prefix>\n"
    "</did>\n";

TEST(DSProductHelperTest, VersionNumbers)
{
    EXPECT_EQ(3u, DSProductHelper::GetMajorVersion(W("3.4.4.1008")));
    EXPECT_EQ(4u, DSProductHelper::GetMinorVersion(W("3.4.4.1008")));
    EXPECT_EQ(4u, DSProductHelper::GetMinorVersion(W("3.4.")));
    EXPECT_EQ(10u, DSProductHelper::GetMajorVersion(W("10.")));
    for (const char* bad : {"3", "", "x.1"})
    {
        EXPECT_EQ("StrToNumConvFailed", DsCoreTest::Catch([&] { DSProductHelper::GetMajorVersion(W(bad)); }).m_key)
            << bad;
    }
    for (const char* bad : {"3.4", "3", "3..4"})
    {
        EXPECT_FALSE(DsCoreTest::Catch([&] { DSProductHelper::GetMinorVersion(W(bad)); }).m_key.empty()) << bad;
    }
}

TEST(DSProductHelperTest, IdentityDocumentsParse)
{
    struct Case
    {
        const char* m_document;
        std::vector<std::pair<std::string, std::string>> m_entries;
    };
    const std::vector<Case> cases = {
        {"<did><a>1</a><b> two </b></did>", {{"a", "1"}, {"b", "two"}}},
        {"<only>text</only>", {{"only", "text"}}},
        {"<did><a>first</a><a>later</a></did>", {{"a", "later"}}},
        {"<did><a>one\ntwo</a></did>", {{"a", "onetwo"}}},
        {"<did><a x=\"1\">v</a><blank>  </blank></did>", {{"a", "v"}, {"blank", ""}}},
        {"<did><a>1</a><b>2</did>", {{"a", "1"}}},
        {"<did><caf\xc3\xa9>cr\xc3\xa8me</caf\xc3\xa9></did>", {{"caf\xc3\xa9", "cr\xc3\xa8me"}}},
    };
    for (const Case& c : cases)
    {
        DriverID::Entries entries;
        const std::string error = DriverID::ParseContent(c.m_document, entries);
        // Only the broken document reports the parser's error.
        EXPECT_EQ(std::string(c.m_document) == "<did><a>1</a><b>2</did>" ? "mismatched tag" : "", error) << c.m_document;
        DriverID::Entries expected;
        for (const auto& entry : c.m_entries)
        {
            expected[W(entry.first)] = W(entry.second);
        }
        EXPECT_EQ(expected, entries) << c.m_document;
    }
}

std::string Hex(const std::string& in_bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text;
    for (const char c : in_bytes)
    {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

// Known answers from the cryptography package (AES-256-CBC with PKCS#7 padding, the key and IV
// derived as EVP_BytesToKey does: SHA-1, five rounds, the fixed pass phrase and salt).
TEST(DSProductHelperTest, IdentityCipherKnownAnswers)
{
    const std::pair<std::string, const char*> vectors[] = {
        {"", "3B0E369838BDE2596BC7BBE47996643C"},
        {"x", "FD4BA126FED9E6850D361C817C28A245"},
        {std::string(16, 'a'), "650014EB4FE6712CCF5B3C76EE481663E720BFB5FC56B7A674690A3FDF5AFBDA"},
        {"<did><driver-name>Own</driver-name></did>",
         "F3F6350ADB8B6E3C0AED0F2071EBA7757F19D1EC46093B479E520F1804F0512E41C670123E44AFBBCBF6FC173C05BE40"},
    };
    for (const auto& vector : vectors)
    {
        std::string cipher;
        ASSERT_TRUE(DriverID::Encrypt(vector.first, cipher));
        EXPECT_EQ(vector.second, Hex(cipher)) << vector.first;
        std::string back;
        ASSERT_TRUE(DriverID::Decrypt(cipher, back));
        EXPECT_EQ(vector.first, back);
    }
    // A whole document through both ways.
    std::string cipher;
    ASSERT_TRUE(DriverID::Encrypt(ACME_DID, cipher));
    std::string back;
    ASSERT_TRUE(DriverID::Decrypt(cipher, back));
    EXPECT_EQ(ACME_DID, back);
    std::string out;
    EXPECT_FALSE(DriverID::Decrypt(std::string(32, '\x5a'), out));
}

TEST(DSProductHelperTest, IdentityInstanceFromAFile)
{
    const std::filesystem::path dir = DsCoreTest::ScratchDir("did");
    const std::string path = (dir / "own.did").string();
    std::string cipher;
    DriverID::Encrypt("<did><driver-name>Own</driver-name><empty></empty></did>", cipher);
    std::ofstream(path, std::ios::binary) << cipher;
    DriverID own(W(path));
    EXPECT_EQ(W("Own"), DriverID::GetDriverIDValue(W("ignored"), W("driver-name"), &own));
    // Names are case-sensitive; an empty text counts as absent.
    EXPECT_TRUE(DriverID::GetDriverIDValue(W("ignored"), W("Driver-Name"), &own).IsNull());
    EXPECT_EQ(0, DriverID::GetDriverIDValue(W("ignored"), W("empty"), &own).GetLength());
    EXPECT_EQ("", own.GetWarning());

    // A missing file is no fault; a damaged or broken one says why it is not used.
    DriverID missing(W((dir / "missing.did").string()));
    EXPECT_TRUE(missing.GetEntries().empty());
    EXPECT_EQ("", missing.GetWarning());
    DriverID directory(W(dir.string() + "/"));
    EXPECT_TRUE(directory.GetEntries().empty());

    const std::string damaged = (dir / "damaged.did").string();
    std::ofstream(damaged, std::ios::binary) << std::string(48, '\x5a');
    DriverID refused(W(damaged));
    EXPECT_TRUE(refused.GetEntries().empty());
    EXPECT_EQ("The product-identity file " + damaged + " cannot be deciphered; it is ignored.", refused.GetWarning());

    const std::string broken = (dir / "broken.did").string();
    DriverID::Encrypt("<did><driver-name>Own</driver-name><vendor-name>Cut", cipher);
    std::ofstream(broken, std::ios::binary) << cipher;
    DriverID partial(W(broken));
    EXPECT_EQ(W("Own"), DriverID::GetDriverIDValue(W("ignored"), W("driver-name"), &partial));
    EXPECT_EQ("The product-identity file " + broken +
                  " is not well-formed XML (no element found); only the entries before the error are used.",
        partial.GetWarning());
}

TEST(DSProductHelperTest, LibraryLocation)
{
    std::uint32_t ignored = 5;
    EXPECT_FALSE(DSDirectoryUtils::GetDirectoryPath().IsNull());
    EXPECT_TRUE(DSDirectoryUtils::GetDirectoryPath().EndsWith(W("/")));
    EXPECT_EQ(DSDirectoryUtils::GetDirectoryPath(), DSDirectoryUtils::GetDirectoryPath(ignored));
    EXPECT_EQ(DSDirectoryUtils::GetDirectoryPath() + DSDirectoryUtils::GetDriverLibFileName(),
              DSDirectoryUtils::GetBinaryPath(ignored));
    EXPECT_EQ(W("test_driversupport"), DSDirectoryUtils::GetDriverLibFileName());
    EXPECT_EQ(DSDirectoryUtils::GetDirectoryPath(), DSProductHelper::GetDirectoryPath());

    const std::pair<const char*, bool> paths[] = {
        {"/etc/x.pem", true}, {"/a/b/../c", false}, {"relative/x", false}, {"./x", false}, {"/a/..b", true},
    };
    for (const auto& p : paths)
    {
        EXPECT_EQ(p.second, DSDirectoryUtils::IsValidPath(p.first)) << p.first;
    }
    EXPECT_FALSE(DSProductHelper::GetCheckCertRevocationDefaultSetting());
    EXPECT_FALSE(DSProductHelper::GetUseSystemTrustStoreDefaultSetting());
}

TEST(DSProductHelperTest, WithoutIdentityFile)
{
    RunIsolated([] {
        int failures = 0;
        const std::string pid = Pid();
        unsetenv(("ORVEXDSCORE" + pid + "INI").c_str());
        SetProduct("none-" + pid + ".did", L"DSCORE" + std::wstring(pid.begin(), pid.end()) + L"INI", L".dscore.ini");

        ISO_EXPECT_EQ(false, DriverID::HasDIDFile(DSProductHelper::GetDIDFilePath()));
        ISO_EXPECT_EQ(DSDirectoryUtils::GetDirectoryPath() + W("none-" + pid + ".did"), DSProductHelper::GetDIDFilePath());
        ISO_EXPECT_EQ(W("My Driver: Beta/2"), DSProductHelper::GetDriverName());
        ISO_EXPECT_EQ(W("Orvex"), DSProductHelper::GetVendorName());
        ISO_EXPECT_EQ(std::string("Stored Product"), DSProductHelper::GetProductName());
        ISO_EXPECT_EQ(W("3.4.4.1008"), DSProductHelper::GetVersionNumber());
        ISO_EXPECT_EQ(3u, DSProductHelper::GetOrvexMajorVersion());
        ISO_EXPECT_EQ(4u, DSProductHelper::GetOrvexMinorVersion());
        ISO_EXPECT_EQ(true, DSProductHelper::GetUseFileNameForSqlDriverName());
        ISO_EXPECT_EQ(false, DSProductHelper::IsMaxPreparedStmtDisable());
        ISO_EXPECT_EQ(false, DSProductHelper::IsAllowUndeterminedRevocationDisabled());
        ISO_EXPECT_EQ(false, DSProductHelper::IsCallingAppNameDisable());
        ISO_EXPECT_EQ(true, DSProductHelper::IsDriverReadOnly());
        bool flag = true;
        ISO_EXPECT_EQ(false, DSProductHelper::GetDriverIDBooleanValue(W("anything"), flag));
        ISO_EXPECT_EQ(true, flag);
        ISO_EXPECT_EQ(false, DSProductHelper::GetDisableOptimizedEncodingConverterDefaultValue(flag));

        ISO_EXPECT_EQ(W("mydriverbeta2.log"), DSProductHelper::GetStandardizedDriverLogFileName());
        ISO_EXPECT_EQ(W("mydriverbeta2_connection_7.log"), DSProductHelper::GetStandardizedConnectionLogFileName(7));
        ISO_EXPECT_EQ(W("mydriverbeta2_connection_0.log"), DSProductHelper::GetStandardizedConnectionLogFileName(0));
        ISO_EXPECT_EQ(W("mydriverbeta2_connection_18446744073709551615.log"),
                      DSProductHelper::GetStandardizedConnectionLogFileName(18446744073709551615ULL));
        ISO_EXPECT_EQ(W("MyDriverBeta2"), DSProductHelper::GetDriverLogFilename());

        ISO_EXPECT_EQ(W("MyDriver:Beta/2/3.4 (GPN:Orvex;)"), DSProductHelper::GetUserAgentString(W(""), W("")));
        ISO_EXPECT_EQ(W("MyDriver:Beta/2/3.4 (GPN:Orvex;Linux 6.1) extra"),
                      DSProductHelper::GetUserAgentString(W("Linux 6.1"), W(" extra")));

        // The configuration file and variable registered with the settings reader.
        ISO_EXPECT_EQ(W("orvex.dscore.ini"), Orvex::Support::OrvexSettingReader::GetConfigurationIniFile());
        ISO_EXPECT_EQ(W("ORVEXDSCORE" + pid + "INI"), Orvex::Support::OrvexSettingReader::GetUnixConfigEnvVariable());
        ISO_EXPECT_TRUE(nullptr == std::getenv(("ORVEXDSCORE" + pid + "INI").c_str()));

        MemoryLogger log(Orvex::Support::LOG_DEBUG);
        DSProductHelper::LogProductInfo(&log);
        ISO_EXPECT_EQ(5u, log.Lines().size());
        ISO_EXPECT_TRUE(log.Has("DEBUG LogProductInfo: Vendor name: Orvex"));
        ISO_EXPECT_TRUE(log.Has("DEBUG LogProductInfo: Driver name: My Driver: Beta/2"));
        ISO_EXPECT_TRUE(log.Has("DEBUG LogProductInfo: Driver version: 3.4.4.1008"));
        ISO_EXPECT_TRUE(log.Has("DEBUG LogProductInfo: Driver is read-only"));
        ISO_EXPECT_TRUE(log.Has(" loaded this 32-bit driver"));
        return failures;
    });
}

TEST(DSProductHelperTest, ConfigurationFileBesideTheLibrary)
{
    RunIsolated([] {
        int failures = 0;
        const std::string pid = Pid();
        const std::wstring wpid(pid.begin(), pid.end());
        const std::string variable = "ORVEXBESIDE" + pid + "INI";
        const std::string fileName = "orvex.beside" + pid + ".ini";
        const std::string beside = DSDirectoryUtils::GetDirectoryPath().GetAsUTF8() + fileName;
        unsetenv(variable.c_str());
        SetProduct("none.did", L"BESIDE" + wpid + L"INI", L".beside" + wpid + L".ini");
        // No file beside the library: nothing set.
        ISO_EXPECT_TRUE(nullptr == std::getenv(variable.c_str()));
        ISO_EXPECT_TRUE(DSProductHelper::GetDriverConfigPath().IsNull());

        std::ofstream(beside) << "[Driver]\nKey=1\n";
        DSProductHelper::OverrideIniFileLocation(W("BESIDE" + pid + "INI"), W(".beside" + pid + ".ini"));
        const char* set = std::getenv(variable.c_str());
        ISO_EXPECT_EQ(beside, std::string(set ? set : "<unset>"));
        ISO_EXPECT_EQ(DSDirectoryUtils::GetDirectoryPath().Substr(0, DSDirectoryUtils::GetDirectoryPath().GetLength() - 1),
                      DSProductHelper::GetDriverConfigPath());

        // A value already set stays, even one naming no file.
        setenv(variable.c_str(), "/opt/conf/my.ini", 1);
        DSProductHelper::OverrideIniFileLocation(W("BESIDE" + pid + "INI"), W(".beside" + pid + ".ini"));
        ISO_EXPECT_EQ(std::string("/opt/conf/my.ini"), std::string(std::getenv(variable.c_str())));
        ISO_EXPECT_EQ(W("/opt/conf"), DSProductHelper::GetDriverConfigPath());
        setenv(variable.c_str(), "my.ini", 1);
        ISO_EXPECT_TRUE(DSProductHelper::GetDriverConfigPath().IsNull());
        std::remove(beside.c_str());
        return failures;
    });
}

TEST(DSProductHelperTest, IdentityFileOverridesTheProduct)
{
    RunIsolated([] {
        int failures = 0;
        const std::string pid = Pid();
        const std::wstring wpid(pid.begin(), pid.end());
        IdentityFile did("acme-" + pid + ".did", ACME_DID);
        unsetenv(("ACMEDATAACME" + pid + "INI").c_str());
        SetProduct("acme-" + pid + ".did", L"ACME" + wpid + L"INI", L".Acme.INI");

        ISO_EXPECT_EQ(true, DriverID::HasDIDFile(DSProductHelper::GetDIDFilePath()));
        ISO_EXPECT_EQ(W("Acme Data"), DSProductHelper::GetVendorName());
        ISO_EXPECT_EQ(W("Acme Driver"), DSProductHelper::GetDriverName());
        ISO_EXPECT_EQ(std::string("Stored Product"), DSProductHelper::GetProductName());
        ISO_EXPECT_EQ(W("7.1"), DSProductHelper::GetVersionNumber());
        ISO_EXPECT_EQ(3u, DSProductHelper::GetOrvexMajorVersion());
        ISO_EXPECT_EQ(false, DSProductHelper::IsDriverReadOnly());
        ISO_EXPECT_EQ(false, DSProductHelper::IsMaxPreparedStmtDisable());
        ISO_EXPECT_EQ(true, DSProductHelper::IsCallingAppNameDisable());
        ISO_EXPECT_EQ(true, DSProductHelper::GetUseFileNameForSqlDriverName());

        bool flag = false;
        ISO_EXPECT_EQ(true, DSProductHelper::GetDriverIDBooleanValue(W("flag-upper"), flag));
        ISO_EXPECT_EQ(true, flag);
        ISO_EXPECT_EQ(true, DSProductHelper::GetDriverIDBooleanValue(W("flag-zero"), flag));
        ISO_EXPECT_EQ(false, flag);
        flag = true;
        ISO_EXPECT_EQ(false, DSProductHelper::GetDriverIDBooleanValue(W("flag-word"), flag));
        ISO_EXPECT_EQ(true, flag);
        flag = false;
        ISO_EXPECT_EQ(true, DSProductHelper::GetDisableOptimizedEncodingConverterDefaultValue(flag));
        ISO_EXPECT_EQ(true, flag);

        // The blank survives in the file name and is dropped from the variable.
        ISO_EXPECT_EQ(W("acme data.acme.ini"), Orvex::Support::OrvexSettingReader::GetConfigurationIniFile());
        ISO_EXPECT_EQ(W("ACMEDATAACME" + pid + "INI"), Orvex::Support::OrvexSettingReader::GetUnixConfigEnvVariable());
        ISO_EXPECT_EQ(W("acme data.x.ini"), DSProductHelper::GetConfigBranding(W(".X.ini")));
        ISO_EXPECT_EQ(W("ACMEDATAP"), DSProductHelper::GetUnixEnvBranding(W("p")));

        ISO_EXPECT_EQ(W("acme_driver.log"), DSProductHelper::GetStandardizedDriverLogFileName());
        ISO_EXPECT_EQ(W("acme_conn_12.log"), DSProductHelper::GetStandardizedConnectionLogFileName(12));
        // Fewer than two "." in the version: no version after "/".
        ISO_EXPECT_EQ(W("AcmeDriver/ (GPN:Orvex;)"), DSProductHelper::GetUserAgentString(W(""), W("")));

        MemoryLogger productLines(Orvex::Support::LOG_DEBUG);
        DSProductHelper::LogProductInfo(&productLines);
        ISO_EXPECT_EQ(5u, productLines.Lines().size());
        ISO_EXPECT_TRUE(productLines.Has("DEBUG LogProductInfo: Vendor name: Acme Data"));
        ISO_EXPECT_TRUE(productLines.Has("DEBUG LogProductInfo: Driver name: Acme Driver"));
        ISO_EXPECT_TRUE(productLines.Has("DEBUG LogProductInfo: Driver version: 7.1"));
        ISO_EXPECT_TRUE(productLines.Has("DEBUG LogProductInfo: Driver is read-write"));
        return failures;
    });
}

TEST(DSProductHelperTest, BrokenIdentityFilesAreIgnoredWithAWarning)
{
    struct Case
    {
        const char* m_name;
        std::string m_bytes;
        bool m_encipher;
        const char* m_warning;
    };
    const std::vector<Case> cases = {
        {"not enciphered", std::string(ACME_DID), false, "cannot be deciphered"},
        {"random bytes", std::string(40, '\x13'), false, "cannot be deciphered"},
        {"enciphered text that is not XML", std::string("vendor-name=Evil"), true, "not well-formed XML"},
    };
    for (const Case& c : cases)
    {
        RunIsolated([&c] {
            int failures = 0;
            const std::string pid = Pid();
            MemoryLogger log(Orvex::Support::LOG_WARNING);
            Orvex::Support::ILogger::RegisterGlobalLoggerSink(log);
            IdentityFile did("broken-" + pid + ".did", c.m_bytes, c.m_encipher);
            SetProduct("broken-" + pid + ".did", L"BROKENINI", L".broken.ini");
            ISO_EXPECT_EQ(W("Orvex"), DSProductHelper::GetVendorName());
            ISO_EXPECT_EQ(W("My Driver: Beta/2"), DSProductHelper::GetDriverName());
            ISO_EXPECT_EQ(W("mydriverbeta2.log"), DSProductHelper::GetStandardizedDriverLogFileName());
            ISO_EXPECT_EQ(true, DSProductHelper::IsDriverReadOnly());
            ISO_EXPECT_TRUE(log.Has(c.m_warning));
            Orvex::Support::ILogger::UnregisterGlobalLoggerSink(log);
            // The file is read before any log exists: the product lines of every new log repeat why.
            MemoryLogger productLines(Orvex::Support::LOG_DEBUG);
            DSProductHelper::LogProductInfo(&productLines);
            ISO_EXPECT_EQ(6u, productLines.Lines().size());
            ISO_EXPECT_TRUE(productLines.Has("WARNING LogProductInfo: The product-identity file " +
                                             DSProductHelper::GetDIDFilePath().GetAsUTF8()));
            ISO_EXPECT_TRUE(productLines.Has(c.m_warning));
            ISO_EXPECT_TRUE(productLines.Has("DEBUG LogProductInfo: Vendor name: Orvex"));
            if (failures)
            {
                std::fprintf(stderr, "%s\n%s", c.m_name, log.All().c_str());
            }
            return failures;
        });
    }
}

} // namespace
