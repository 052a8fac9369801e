#pragma once

#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support
namespace DriverSupport {

// Element names of the product-identity file read here.
extern const Support::orvex_wstring DID_VENDOR_NAME_KEY;
extern const Support::orvex_wstring DID_DRIVER_NAME_KEY;
extern const Support::orvex_wstring DID_PRODUCT_NAME_KEY;
extern const Support::orvex_wstring DID_VERSION_NUMBER_KEY;
extern const Support::orvex_wstring DID_ACCESS_MODE_KEY;
extern const Support::orvex_wstring DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME;
extern const Support::orvex_wstring DID_DISABLE_OPTIMIZED_ENCODING_CONVERTER_DEFAULT_VALUE;
extern const Support::orvex_wstring DID_DISABLE_MAXPREPAREDSTMT_KEY;
extern const Support::orvex_wstring DID_DISABLE_NON_BINARY_VALUE_TO_SET_CCR_AND_ALLOWUNDEFINEDREVOKE_KEY;
extern const Support::orvex_wstring DID_DISABLE_CALLINGAPPNAME_KEY;

// The section of the driver configuration file that holds the driver-wide settings.
extern const Support::orvex_wstring DRIVER_SECTION;
extern const Support::orvex_wstring VERSION_DELIMITER;
extern const char DS_ILLEGAL_FILE_NAME_CHARACTERS[];
extern const char DS_WHITE_SPACE_CHARACTERS[];

// Who the driver is: names, version, library location, configuration file and variable names,
// log-file names, user agent, product defaults and the driver-wide settings. One process-wide
// record, filled once by SetProductInfo; most answers may be overridden by the product-identity
// file beside the library.
class DSProductHelper
{
public:
    typedef std::map<Support::orvex_wstring, Support::Variant, Support::orvex_wstring::CaseInsensitiveComparator>
        DriverConfigurations;

    static void SetProductInfo(
        const Support::orvex_wstring& in_didFileName,
        const Support::orvex_wstring& in_driverName,
        const Support::orvex_wstring& in_driverVersion,
        const std::string& in_productName,
        const wchar_t* in_envVariablePostfix,
        const wchar_t* in_configFileSuffix,
        const Support::orvex_wstring& in_defaultVendorName);

    static void SetOrvexProductName(const std::string& in_productName);

    static const Support::orvex_wstring& GetDriverName();
    static const Support::orvex_wstring& GetVendorName();
    static std::string GetProductName();
    static const Support::orvex_wstring& GetVersionNumber();
    // The first and second dot-separated numbers; the number converter's error otherwise.
    static std::uint32_t GetMajorVersion(const Support::orvex_wstring& in_version);
    static std::uint32_t GetMinorVersion(const Support::orvex_wstring& in_version);
    // Of the stored version (never the identity file's).
    static std::uint32_t GetOrvexMajorVersion();
    static std::uint32_t GetOrvexMinorVersion();

    static const Support::orvex_wstring& GetDirectoryPath();
    static const Support::orvex_wstring& GetDIDFilePath();
    // Vendor name and suffix, lower-cased (US rules).
    static Support::orvex_wstring GetConfigBranding(const Support::orvex_wstring& in_suffix);
    // Vendor name without blanks and postfix, upper-cased (default locale).
    static Support::orvex_wstring GetUnixEnvBranding(const Support::orvex_wstring& in_postfix);
    // Points the configuration variable at the file beside the library when it is unset.
    static void OverrideIniFileLocation(const Support::orvex_wstring& in_postfix, const Support::orvex_wstring& in_suffix);
    // The directory of the configuration variable's path; null when unset or without "/".
    static Support::orvex_wstring GetDriverConfigPath();

    static const Support::orvex_wstring& GetDriverLogFilename();
    static Support::orvex_wstring GetStandardizedDriverLogFileName();
    static Support::orvex_wstring GetStandardizedConnectionLogFileName(std::uint64_t in_connectionNumber);
    static Support::orvex_wstring GetUserAgentString(
        const Support::orvex_wstring& in_innerText,
        const Support::orvex_wstring& in_suffix);

    // 1 selects the Turkish map, any other value the default map; loaded on the first call.
    static const DriverConfigurations& GetDriverConfigurations(int in_behaviour);
    // Null when the key is absent.
    static Support::orvex_wstring GetDriverConfiguration(const Support::orvex_wstring& in_key, int in_behaviour);
    static Support::orvex_wstring GetDriverConfiguration(
        const Support::orvex_wstring& in_key,
        const Support::orvex_wstring& in_default,
        int in_behaviour);

    // A null string when the entry is absent.
    static const Support::orvex_wstring& GetDriverIDValue(const Support::orvex_wstring& in_key);
    // "1"/"true" set true, "0"/"false" set false (any case); false and unchanged otherwise.
    static bool GetDriverIDBooleanValue(const Support::orvex_wstring& in_key, bool& out_flag);
    static bool GetDisableOptimizedEncodingConverterDefaultValue(bool& out_flag);
    static bool IsMaxPreparedStmtDisable();
    static bool IsAllowUndeterminedRevocationDisabled();
    static bool IsCallingAppNameDisable();
    static bool GetUseFileNameForSqlDriverName();
    static bool IsDriverReadOnly();
    static bool GetCheckCertRevocationDefaultSetting();
    static bool GetUseSystemTrustStoreDefaultSetting();

    static void LogProductInfo(Support::ILogger* in_log);
};

} // namespace DriverSupport
} // namespace Orvex
