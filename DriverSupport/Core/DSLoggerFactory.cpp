#include "DriverSupport/Core/DSLoggerFactory.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IMessageSource.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

Support::AutoPtr<DSLogger> DSLoggerFactory::CreateLogger(const orvex_wstring& in_fileName)
{
    return Support::AutoPtr<DSLogger>(new DSLogger(in_fileName));
}

orvex_wstring DSLoggerFactory::GetErrorMessageEnUS(const Support::ErrorException& in_exception)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (nullptr == driver)
    {
        return orvex_wstring();
    }
    Support::SharedPtr<DSI::IMessageSource> source = driver->GetMessageSource();
    Support::ErrorException copy(in_exception);
    return copy.GetMessageText(source.Get(), "en-US");
}

void DSLoggerFactory::SetActivityId(const orvex_wstring&, DSLogger*) {}

} // namespace DriverSupport
} // namespace Orvex
