#pragma once

#include "Support/orvex_wstring.h"

#include <map>
#include <vector>

namespace Orvex {
namespace DriverSupport {

// A key and the ordered list of its alias keys. The table's own keys compare exactly
// (case-sensitive); the aliases it yields are looked up like any other key.
typedef std::map<Support::orvex_wstring, std::vector<Support::orvex_wstring>> DSAliasKeyMap;

// Tells the setting readers where to look for a key.
struct DSConnectionSettingProperties
{
    DSConnectionSettingProperties()
        : m_useDriverWideConfigurations(false),
          m_driverConfigTakePrecedence(false),
          m_throwOnInvalidValue(false),
          m_useDriverIDDefaults(false)
    {
    }

    DSAliasKeyMap m_aliasKeys;
    // Also consult the section "Driver" of the driver configuration file.
    bool m_useDriverWideConfigurations;
    // Consult the driver-wide configuration before the connection settings.
    bool m_driverConfigTakePrecedence;
    // A typed reader passes a conversion error on instead of logging it.
    bool m_throwOnInvalidValue;
    // A value of the same key in the product-identity file is the default.
    bool m_useDriverIDDefaults;
};

} // namespace DriverSupport
} // namespace Orvex
