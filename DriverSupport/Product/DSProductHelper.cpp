#include "DriverSupport/Product/DSProductHelper.h"

#include "DriverSupport/Core/DSODBCSemantics.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DriverID.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/IniFileConfigurationReader.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"

#include "Support/ErrorException.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace Orvex {
namespace DriverSupport {

using Support::CriticalSection;
using Support::CriticalSectionLock;
using Support::orvex_wstring;

const orvex_wstring DID_VENDOR_NAME_KEY("vendor-name");
const orvex_wstring DID_DRIVER_NAME_KEY("driver-name");
const orvex_wstring DID_PRODUCT_NAME_KEY("product-name");
const orvex_wstring DID_VERSION_NUMBER_KEY("version-number");
const orvex_wstring DID_ACCESS_MODE_KEY("access-mode");
const orvex_wstring DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME("use-file-name-for-sql-driver-name");
const orvex_wstring DID_DISABLE_OPTIMIZED_ENCODING_CONVERTER_DEFAULT_VALUE(
    "disable-optimized-encoding-converter-default-value");
const orvex_wstring DID_DISABLE_MAXPREPAREDSTMT_KEY("disable-maxpreparedstmt");
const orvex_wstring DID_DISABLE_NON_BINARY_VALUE_TO_SET_CCR_AND_ALLOWUNDEFINEDREVOKE_KEY(
    "disable-nonbinary-setccr-allowundeterminedrevoke");
const orvex_wstring DID_DISABLE_CALLINGAPPNAME_KEY("disable-callingappname");
const orvex_wstring DRIVER_SECTION("Driver");
const orvex_wstring VERSION_DELIMITER(".");
const char DS_ILLEGAL_FILE_NAME_CHARACTERS[] = "#%&{}\\<>*?/$!'\":@+`|=";
const char DS_WHITE_SPACE_CHARACTERS[] = " \v\n\t\r\f";

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSProductHelper";

// The process-wide record; never destroyed, so late users at unload still find it.
struct ProductRecord
{
    ProductRecord()
        : m_defaultVendorName("Orvex"),
          m_driverSettings(Support::orvex_wstring::CaseInsensitiveComparator(
              orvex_wstring::CASE_INSENSITIVE_DEFAULT)),
          m_driverSettingsTurkishI(Support::orvex_wstring::CaseInsensitiveComparator(
              orvex_wstring::CASE_INSENSITIVE_TURKISH_I)),
          m_isLoadedDriverWideSettings(false)
    {
    }

    CriticalSection m_productLock;
    CriticalSection m_logFileNameLock;
    CriticalSection m_driverWideLock;

    orvex_wstring m_didFileName;
    orvex_wstring m_driverName;
    orvex_wstring m_driverVersion;
    std::string m_productName;
    orvex_wstring m_defaultVendorName;
    orvex_wstring m_envPostfix;
    orvex_wstring m_didFilePath;

    orvex_wstring m_logFileName;

    DSProductHelper::DriverConfigurations m_driverSettings;
    DSProductHelper::DriverConfigurations m_driverSettingsTurkishI;
    bool m_isLoadedDriverWideSettings;
};

ProductRecord& Record()
{
    static ProductRecord* s_record = new ProductRecord();
    return *s_record;
}

const orvex_wstring& OrEmpty(const orvex_wstring& in_text)
{
    static const orvex_wstring* s_empty = new orvex_wstring("");
    return in_text.IsNull() ? *s_empty : in_text;
}

bool IsPresent(const orvex_wstring& in_value)
{
    return !in_value.IsNull() && in_value.GetLength() > 0;
}

orvex_wstring RemoveBlanks(const orvex_wstring& in_text)
{
    orvex_wstring text = OrEmpty(in_text);
    text.Replace(orvex_wstring(" "), orvex_wstring(""));
    return text;
}

// The driver name lower-cased (US rules) without the characters that file names must not hold.
orvex_wstring GetLogFileNamePrefix(bool in_lowerCase)
{
    orvex_wstring name = OrEmpty(DSProductHelper::GetDriverName());
    if (in_lowerCase)
    {
        name.ToLower(orvex_wstring::LOCALE_US);
    }
    std::string text = name.GetAsUTF8();
    std::string cleaned;
    for (char c : text)
    {
        if (nullptr == std::strchr(DS_ILLEGAL_FILE_NAME_CHARACTERS, c) &&
            nullptr == std::strchr(DS_WHITE_SPACE_CHARACTERS, c))
        {
            cleaned.push_back(c);
        }
    }
    orvex_wstring result;
    result.SetFromUTF8(cleaned);
    return result;
}

// The n-th dot-separated piece (0 or 1) of a version text; a missing delimiter gives an empty
// piece, which the strict conversion refuses.
std::uint32_t VersionPiece(const orvex_wstring& in_version, int in_index)
{
    const orvex_wstring version = OrEmpty(in_version);
    const int first = version.Find(VERSION_DELIMITER, 0);
    orvex_wstring piece("");
    if (first >= 0)
    {
        if (0 == in_index)
        {
            piece = version.Substr(0, first);
        }
        else
        {
            const int second = version.Find(VERSION_DELIMITER, first + 1);
            if (second >= 0)
            {
                piece = version.Substr(first + 1, second - first - 1);
            }
        }
    }
    return Support::NumberConverter::ConvertWStringToUInt32(piece, true);
}

} // namespace

void DSProductHelper::SetProductInfo(
    const orvex_wstring& in_didFileName,
    const orvex_wstring& in_driverName,
    const orvex_wstring& in_driverVersion,
    const std::string& in_productName,
    const wchar_t* in_envVariablePostfix,
    const wchar_t* in_configFileSuffix,
    const orvex_wstring& in_defaultVendorName)
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    if (DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver() == orvex_wstring::CASE_INSENSITIVE_TURKISH_I)
    {
        Support::OrvexSettingReader::OverrideKeyComparator(
            Support::OrvexSettingReader::KEY_COMPARATOR_UNICODE_TURKISH);
    }
    record.m_didFileName = in_didFileName;
    record.m_driverName = in_driverName;
    record.m_driverVersion = in_driverVersion;
    record.m_productName = in_productName;
    record.m_defaultVendorName = in_defaultVendorName;

    if (nullptr != in_envVariablePostfix && nullptr != in_configFileSuffix)
    {
        const orvex_wstring postfix(in_envVariablePostfix);
        const orvex_wstring suffix(in_configFileSuffix);
        const orvex_wstring vendor = GetVendorName();
        OverrideIniFileLocation(postfix, suffix);
        orvex_wstring iniFile = OrEmpty(vendor) + suffix;
        iniFile.ToLower(orvex_wstring::LOCALE_US);
        Support::OrvexSettingReader::SetConfigurationIniFile(iniFile);
        orvex_wstring variable = RemoveBlanks(vendor) + postfix;
        variable.ToUpper(orvex_wstring::LOCALE_US);
        Support::OrvexSettingReader::SetUnixConfigEnvVariable(variable);
        record.m_envPostfix = postfix;
    }
}

void DSProductHelper::SetOrvexProductName(const std::string& in_productName)
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    record.m_productName = in_productName;
}

const orvex_wstring& DSProductHelper::GetDriverName()
{
    const orvex_wstring& value = GetDriverIDValue(DID_DRIVER_NAME_KEY);
    return IsPresent(value) ? value : Record().m_driverName;
}

const orvex_wstring& DSProductHelper::GetVendorName()
{
    const orvex_wstring& value = GetDriverIDValue(DID_VENDOR_NAME_KEY);
    return IsPresent(value) ? value : Record().m_defaultVendorName;
}

std::string DSProductHelper::GetProductName()
{
    const orvex_wstring& value = GetDriverIDValue(DID_PRODUCT_NAME_KEY);
    if (IsPresent(value))
    {
        return value.GetAsUTF8();
    }
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    return record.m_productName;
}

const orvex_wstring& DSProductHelper::GetVersionNumber()
{
    const orvex_wstring& value = GetDriverIDValue(DID_VERSION_NUMBER_KEY);
    return IsPresent(value) ? value : Record().m_driverVersion;
}

std::uint32_t DSProductHelper::GetMajorVersion(const orvex_wstring& in_version)
{
    return VersionPiece(in_version, 0);
}

std::uint32_t DSProductHelper::GetMinorVersion(const orvex_wstring& in_version)
{
    return VersionPiece(in_version, 1);
}

std::uint32_t DSProductHelper::GetOrvexMajorVersion()
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    return VersionPiece(record.m_driverVersion, 0);
}

std::uint32_t DSProductHelper::GetOrvexMinorVersion()
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    return VersionPiece(record.m_driverVersion, 1);
}

const orvex_wstring& DSProductHelper::GetDirectoryPath()
{
    return DSDirectoryUtils::GetDirectoryPath();
}

const orvex_wstring& DSProductHelper::GetDIDFilePath()
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    if (record.m_didFilePath.IsNull())
    {
        record.m_didFilePath = OrEmpty(DSDirectoryUtils::GetDirectoryPath()) + OrEmpty(record.m_didFileName);
    }
    return record.m_didFilePath;
}

orvex_wstring DSProductHelper::GetConfigBranding(const orvex_wstring& in_suffix)
{
    orvex_wstring result = OrEmpty(GetVendorName()) + OrEmpty(in_suffix);
    result.ToLower(orvex_wstring::LOCALE_US);
    return result;
}

orvex_wstring DSProductHelper::GetUnixEnvBranding(const orvex_wstring& in_postfix)
{
    orvex_wstring result = RemoveBlanks(GetVendorName()) + OrEmpty(in_postfix);
    result.ToUpper(orvex_wstring::LOCALE_DEFAULT);
    return result;
}

void DSProductHelper::OverrideIniFileLocation(const orvex_wstring& in_postfix, const orvex_wstring& in_suffix)
{
    const std::string variable = GetUnixEnvBranding(in_postfix).GetAsUTF8();
    const char* current = std::getenv(variable.c_str());
    if (nullptr != current && '\0' != current[0])
    {
        return;
    }
    // The library directory ends in "/" already; one separator keeps the path canonical.
    std::string path = OrEmpty(DSDirectoryUtils::GetDirectoryPath()).GetAsUTF8();
    if (path.empty() || '/' != path.back())
    {
        path += "/";
    }
    path += GetConfigBranding(in_suffix).GetAsUTF8();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (nullptr != file)
    {
        std::fclose(file);
        setenv(variable.c_str(), path.c_str(), 1);
    }
}

orvex_wstring DSProductHelper::GetDriverConfigPath()
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_productLock);
    const std::string variable = GetUnixEnvBranding(record.m_envPostfix).GetAsUTF8();
    const char* value = std::getenv(variable.c_str());
    if (nullptr == value)
    {
        return orvex_wstring();
    }
    const std::string text(value);
    const std::string::size_type slash = text.rfind('/');
    if (std::string::npos == slash)
    {
        return orvex_wstring();
    }
    orvex_wstring result;
    result.SetFromUTF8(text.substr(0, slash));
    return result;
}

const orvex_wstring& DSProductHelper::GetDriverLogFilename()
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_logFileNameLock);
    if (record.m_logFileName.IsNull())
    {
        record.m_logFileName = GetLogFileNamePrefix(false);
    }
    return record.m_logFileName;
}

orvex_wstring DSProductHelper::GetStandardizedDriverLogFileName()
{
    const orvex_wstring& prefix = GetDriverIDValue(orvex_wstring("driver-log-file-name-prefix"));
    return (IsPresent(prefix) ? prefix : GetLogFileNamePrefix(true)) + orvex_wstring(".log");
}

orvex_wstring DSProductHelper::GetStandardizedConnectionLogFileName(std::uint64_t in_connectionNumber)
{
    const orvex_wstring& prefix = GetDriverIDValue(orvex_wstring("connection-log-file-name-prefix"));
    orvex_wstring result = IsPresent(prefix) ? prefix : GetLogFileNamePrefix(true) + orvex_wstring("_connection_");
    result += orvex_wstring(std::to_string(static_cast<unsigned long long>(in_connectionNumber)));
    result += orvex_wstring(".log");
    return result;
}

orvex_wstring DSProductHelper::GetUserAgentString(const orvex_wstring& in_innerText, const orvex_wstring& in_suffix)
{
    const orvex_wstring version = OrEmpty(GetVersionNumber());
    orvex_wstring versionPart("");
    const int first = version.Find(VERSION_DELIMITER, 0);
    if (first >= 0)
    {
        const int second = version.Find(VERSION_DELIMITER, first + 1);
        if (second >= 0)
        {
            versionPart = version.Substr(0, second);
        }
    }
    orvex_wstring result = RemoveBlanks(GetDriverName());
    result += orvex_wstring("/");
    result += versionPart;
    result += orvex_wstring(" (GPN:Orvex;");
    if (IsPresent(in_innerText))
    {
        result += in_innerText;
    }
    result += orvex_wstring(")");
    if (IsPresent(in_suffix))
    {
        result += in_suffix;
    }
    return result;
}

const DSProductHelper::DriverConfigurations& DSProductHelper::GetDriverConfigurations(int in_behaviour)
{
    ProductRecord& record = Record();
    CriticalSectionLock lock(record.m_driverWideLock);
    if (!record.m_isLoadedDriverWideSettings)
    {
        Support::IniFileConfigurationReader::ConfigurationMap section;
        try
        {
            Support::IniFileConfigurationReader reader(true);
            reader.LoadConfiguration(
                section, GetDriverConfigPath(), Support::OrvexSettingReader::GetConfigurationIniFile(),
                &DRIVER_SECTION, false);
        }
        catch (const Support::ErrorException& e)
        {
            WARNING_LOG(
                Support::ILogger::GetGlobalLogger(), NS, CLS, "GetDriverConfigurations",
                "The driver configuration file cannot be read: %s", e.what());
        }
        for (const auto& entry : section)
        {
            record.m_driverSettings[entry.first] = Support::Variant(entry.second);
            record.m_driverSettingsTurkishI[entry.first] = Support::Variant(entry.second);
        }
        record.m_isLoadedDriverWideSettings = true;
    }
    return 1 == in_behaviour ? record.m_driverSettingsTurkishI : record.m_driverSettings;
}

orvex_wstring DSProductHelper::GetDriverConfiguration(const orvex_wstring& in_key, int in_behaviour)
{
    const DriverConfigurations& settings = GetDriverConfigurations(in_behaviour);
    DriverConfigurations::const_iterator found = settings.find(in_key);
    return found == settings.end() ? orvex_wstring() : found->second.GetWStringValue();
}

orvex_wstring DSProductHelper::GetDriverConfiguration(
    const orvex_wstring& in_key,
    const orvex_wstring& in_default,
    int in_behaviour)
{
    orvex_wstring value = GetDriverConfiguration(in_key, in_behaviour);
    return value.IsNull() ? in_default : value;
}

const orvex_wstring& DSProductHelper::GetDriverIDValue(const orvex_wstring& in_key)
{
    return DriverID::GetDriverIDValue(GetDIDFilePath(), in_key, nullptr);
}

bool DSProductHelper::GetDriverIDBooleanValue(const orvex_wstring& in_key, bool& out_flag)
{
    const orvex_wstring& value = GetDriverIDValue(in_key);
    if (!IsPresent(value))
    {
        return false;
    }
    if (value.IsEqual(orvex_wstring("1"), false) || value.IsEqual(orvex_wstring("true"), false))
    {
        out_flag = true;
        return true;
    }
    if (value.IsEqual(orvex_wstring("0"), false) || value.IsEqual(orvex_wstring("false"), false))
    {
        out_flag = false;
        return true;
    }
    return false;
}

bool DSProductHelper::GetDisableOptimizedEncodingConverterDefaultValue(bool& out_flag)
{
    const orvex_wstring& value = GetDriverIDValue(DID_DISABLE_OPTIMIZED_ENCODING_CONVERTER_DEFAULT_VALUE);
    if (!IsPresent(value))
    {
        return false;
    }
    if (value.IsEqual(orvex_wstring("true"), false))
    {
        out_flag = true;
        return true;
    }
    if (value.IsEqual(orvex_wstring("false"), false))
    {
        out_flag = false;
        return true;
    }
    return false;
}

bool DSProductHelper::IsMaxPreparedStmtDisable()
{
    return GetDriverIDValue(DID_DISABLE_MAXPREPAREDSTMT_KEY) == orvex_wstring("1");
}

bool DSProductHelper::IsAllowUndeterminedRevocationDisabled()
{
    return GetDriverIDValue(DID_DISABLE_NON_BINARY_VALUE_TO_SET_CCR_AND_ALLOWUNDEFINEDREVOKE_KEY) ==
           orvex_wstring("1");
}

bool DSProductHelper::IsCallingAppNameDisable()
{
    return GetDriverIDValue(DID_DISABLE_CALLINGAPPNAME_KEY) == orvex_wstring("1");
}

bool DSProductHelper::GetUseFileNameForSqlDriverName()
{
    return !(GetDriverIDValue(DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME) == orvex_wstring("0"));
}

bool DSProductHelper::IsDriverReadOnly()
{
    return OrEmpty(GetDriverIDValue(DID_ACCESS_MODE_KEY)).GetAsAnsiString(orvex_wstring::s_appCharEncoding) != "rw";
}

bool DSProductHelper::GetCheckCertRevocationDefaultSetting()
{
    return false;
}

bool DSProductHelper::GetUseSystemTrustStoreDefaultSetting()
{
    return false;
}

void DSProductHelper::LogProductInfo(Support::ILogger* in_log)
{
    static const char* const FN = "LogProductInfo";
    DEBUG_LOG(in_log, NS, CLS, FN, "Vendor name: %s", OrEmpty(GetVendorName()).GetAsUTF8().c_str());
    DEBUG_LOG(in_log, NS, CLS, FN, "Driver name: %s", OrEmpty(GetDriverName()).GetAsUTF8().c_str());
    DEBUG_LOG(in_log, NS, CLS, FN, "Driver version: %s", OrEmpty(GetVersionNumber()).GetAsUTF8().c_str());
    DEBUG_LOG(in_log, NS, CLS, FN, "Driver is %s", IsDriverReadOnly() ? "read-only" : "read-write");
    Support::Platform* platform = Support::Platform::GetPlatform();
    const std::string application = platform ? OrEmpty(platform->GetApplicationName()).GetAsUTF8() : std::string();
    DEBUG_LOG(in_log, NS, CLS, FN, "%s", (application + " loaded this 32-bit driver").c_str());
    // A refused identity file is read before any log exists; every new log says so.
    const std::string& refused = DriverID::GetFileWarning(GetDIDFilePath());
    if (!refused.empty())
    {
        WARNING_LOG(in_log, NS, CLS, FN, "%s", refused.c_str());
    }
}

} // namespace DriverSupport
} // namespace Orvex
