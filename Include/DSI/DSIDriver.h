#pragma once

#include "DSI/IDriver.h"
#include "Support/AutoValueMap.h"
#include "Support/CriticalSection.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

// The base of every data-store driver: the typed property map with its defaults, the lazily
// opened driver log, the vendor-prefixed message source, the instance id, the library's folder
// and the unloading flag. A derived driver supplies CreateEnvironment and overwrites the
// properties it needs with SetProperty.
class DSIDriver : public IDriver
{
public:
    DSIDriver();
    ~DSIDriver() override;

    // A file log named GetDriverLogPrefix() followed by "driver.log", made on the first call.
    Support::ILogger* GetDriverLog() override;

    DSIEventHandler GetEventHandler() override;

    std::uint32_t GetInstanceID() override;

    Support::SharedPtr<IMessageSource> GetMessageSource() override;

    // Raises "DSIDriverPropNotFound" with the key in decimal when nothing is stored.
    Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) override;

    bool IsDriverUnloading() override;

    void SetDriverUnloadingFlag() override;

    // Also records the driver location.
    void SetInstanceID(std::uint32_t in_instanceId) override;

    Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() override;

    // From the process-wide security object, logging to the driver log.
    Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() override;

    Support::orvex_wstring GetDriverLocation() override;

    // Takes ownership of the value in every case, also when it refuses it.
    void SetProperty(DSIDriverPropertyKey in_key, Support::AttributeData* in_value);

    // Deletes every stored value.
    void ClearPropertyValues();

    // The user name and process id joined as "user_pid_" when the setting UseLogPrefix is on
    // (computed once), else the prefix set last (empty when none).
    static Support::orvex_wstring GetDriverLogPrefix();

    static void SetDriverLogPrefix(const Support::orvex_wstring& in_prefix);

protected:
    // Stores "%02d.%02d.%04d" of major, minor and build as key 5; the third number takes no part.
    // A text other than ten characters is an assertion failure.
    void SetDefaultDriverVersion(int in_major, int in_minor, int in_third, int in_build);

    // Fills every key with its default.
    void SetDefaultPropertyValues();

    // Keys 18, 19, 23 and 31 from the memory settings; unusable texts give the defaults.
    void SetMemoryManagerPropertyValues();

    // The folder of the driver library.
    void SetDriverLocation();

private:
    Support::AutoPtr<Support::ILogger> m_driverLog;
    Support::SharedPtr<IMessageSource> m_messageSource;
    std::uint32_t m_instanceId;
    Support::AutoValueMap<DSIDriverPropertyKey, Support::AttributeData> m_properties;
    Support::CriticalSection m_logCriticalSection;
    bool m_isUnloading;
    Support::orvex_wstring m_driverLocation;
};

} // namespace DSI
} // namespace Orvex
