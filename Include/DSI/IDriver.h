#pragma once

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/IMessageSource.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class AttributeData;
class ICredentialFactory;
class ILogger;
class UtilityFactory;
} // namespace Support

namespace DSI {

class IEnvironment;
class ODBCSemantics;
class ServerSemantics;

// The driver's event handler: the ODBC layer calls it with 2 and the data-store environment, 3
// and the data-store connection or 4 and the data-store statement when a function starts, and with
// 5 and the ODBC function code when it ends; the thread pool calls it with 0 and 1 when a pool
// thread begins and ends.
typedef void (*DSIEventHandler)(std::int32_t in_event, void* in_context);

// The one data-store driver object of the process.
class IDriver : public Support::IConversionFlagsSource
{
public:
    IDriver();
    ~IDriver() override;

    IDriver(const IDriver&) = delete;
    IDriver& operator=(const IDriver&) = delete;

    // The five conversion flags: the unsigned 32-bit value of driver properties 17, 27, 21, 25
    // and 26 equals 1.
    bool ShouldNumericToStringKeepLeadingZero() override;
    bool ShouldNumericToStringTruncateZero() override;
    bool IsPaddingIntervalLeadingField() override;
    bool IsKeepTimestampZeroFraction() override;
    bool IsKeepTimeZeroFraction() override;

    // A new environment, owned by the caller.
    virtual Support::AutoPtr<IEnvironment> CreateEnvironment() = 0;

    // The driver log, owned by the driver.
    virtual Support::ILogger* GetDriverLog() = 0;

    // Null when the driver has none.
    virtual DSIEventHandler GetEventHandler() = 0;

    virtual std::uint32_t GetInstanceID() = 0;

    // The driver's message source, shared.
    virtual Support::SharedPtr<IMessageSource> GetMessageSource() = 0;

    // The stored value, owned by the driver; the caller must not keep or delete it.
    virtual Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) = 0;

    virtual bool IsDriverUnloading() = 0;

    // Once set, the flag stays set.
    virtual void SetDriverUnloadingFlag() = 0;

    virtual void SetInstanceID(std::uint32_t in_instanceId) = 0;

    // A new factory of the conversion objects, owned by the caller.
    virtual Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() = 0;

    // A new credential factory, owned by the caller.
    virtual Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() = 0;

    // The folder of the driver library.
    virtual Support::orvex_wstring GetDriverLocation() = 0;

    // A new semantics object with the standard answers, owned by the caller.
    virtual Support::AutoPtr<ODBCSemantics> CreateODBCSemantics();

    // A new server semantics object bound to this driver, owned by the caller.
    virtual Support::AutoPtr<ServerSemantics> CreateServerSemantics();

    // Stores the folder for Hilbert-curve work files.
    virtual void SetChilbertFileFolder(const Support::orvex_wstring& in_folder);

    const Support::orvex_wstring& GetChilbertFileFolder() const { return m_chilbertFileFolder; }

protected:
    // Null until set.
    Support::orvex_wstring m_chilbertFileFolder;

private:
    bool PropertyIsOne(DSIDriverPropertyKey in_key);
};

} // namespace DSI
} // namespace Orvex
