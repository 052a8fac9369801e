#pragma once

#include "DSI/IEnvironment.h"
#include "Support/AutoValueMap.h"
#include "Support/CriticalSection.h"

#include <vector>

namespace Orvex {
namespace DSI {

// The base of every data-store environment: the typed property map under a lock, with its
// defaults, the warning listener and the parent driver. A derived environment supplies
// CreateConnection().
class DSIEnvironment : public IEnvironment
{
public:
    // Stores the defaults; the driver is not owned and outlives the environment.
    explicit DSIEnvironment(IDriver* in_driver);
    ~DSIEnvironment() override;

    using IEnvironment::CreateConnection;

    // The parent driver's source.
    Support::SharedPtr<IMessageSource> GetMessageSource() override;

    Support::IWarningListener* GetWarningListener() override;

    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    // Raises "FuncNotSupported".
    Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) override;

    // The parent driver's log.
    Support::ILogger* GetLog() override;

    IDriver* GetParentDriver() override;

    // Raises "DSIEnvPropNotFound" with the key in decimal when nothing is stored. The value stays
    // valid until the environment is destroyed, also when the key is stored again meanwhile.
    Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) override;

    // Key 1 (output NTS) never becomes false: false raises "EnvAttrOutputNtsNotSupported", true
    // keeps the stored value. Takes ownership of the value in every case.
    void SetProperty(DSIEnvPropertyKey in_key, Support::AttributeData* in_value) override;

protected:
    // Keys 1, 2, 3, 5 and 6, through SetProperty.
    void SetDefaultPropertyValues();

private:
    Support::CriticalSection m_propertiesLock;
    Support::AutoValueMap<DSIEnvPropertyKey, Support::AttributeData> m_properties;
    // Values that a later store replaced: readers may still hold them, so they go only with the
    // environment.
    std::vector<Support::AutoPtr<Support::AttributeData>> m_replacedValues;
    Support::IWarningListener* m_warningListener;
    IDriver* m_parentDriver;
};

} // namespace DSI
} // namespace Orvex
