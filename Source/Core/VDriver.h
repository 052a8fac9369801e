// The warehouse driver object: its log, message files, driver properties, the driver-wide
// settings of the configuration file and the HTTP library's global state.
#pragma once

#include "DriverSupport/Core/DSCommonDriver.h"
#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Utils/PropertyMap/VConfigurationProperty.h"
#include "Source/Utils/PropertyMap/VConfigurationPropertyMap.h"

#include <map>
#include <string>

namespace Orvex {
namespace Vantu {

typedef VConfigurationPropertyMap<VDriverPropertyKeys, VConfigurationProperty> VDriverPropertyMap;

class VDriver : public DriverSupport::DSCommonDriver
{
public:
    // Raises the number-conversion error for an unusable MaxThreads or ProxyPort text.
    VDriver();
    ~VDriver() override;

    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override;
    Support::ILogger* GetDriverLog() override;
    Support::AutoPtr<DSI::ODBCSemantics> CreateODBCSemantics() override;
    Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() override;

    // The data-store driver properties, then the driver-wide settings of the configuration file.
    void SetDriverPropertyValues();

    // The eight names of the driver-wide keys (6 and 7 are further names of 5).
    static const std::map<VDriverPropertyKeys, std::string>& s_customDriverPropertyNames();

    // Keys 0 to 5 with their defaults; values set by the driver's construction.
    static VDriverPropertyMap& s_customDriverProperties();

    // Builds the driver-wide map in key order.
    static void InitCustomDriverProperties(VDriverPropertyMap& io_map);

private:
    Support::AutoPtr<Support::ILogger> m_driverLog;
};

} // namespace Vantu
} // namespace Orvex
