#pragma once

#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "Support/AutoPtr.h"

namespace Orvex {
namespace Support {
class AttributeData;
class ICredentials;
class ILogger;
} // namespace Support

namespace DSI {

class IConnection;
class IDriver;

// The data-store side of one ODBC environment handle.
class IEnvironment : public IWarningSource
{
public:
    ~IEnvironment() override {}

    // A new data-store connection, owned by the caller.
    virtual Support::AutoPtr<IConnection> CreateConnection() = 0;

    // A new connection made with credentials, owned by the caller.
    virtual Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) = 0;

    virtual Support::ILogger* GetLog() = 0;

    virtual IDriver* GetParentDriver() = 0;

    // The stored value, owned by the environment.
    virtual Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) = 0;

    // Takes ownership of the value, also when it refuses it.
    virtual void SetProperty(DSIEnvPropertyKey in_key, Support::AttributeData* in_value) = 0;
};

} // namespace DSI
} // namespace Orvex
