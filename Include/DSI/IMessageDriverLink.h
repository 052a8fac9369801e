#pragma once

#include "DSI/IMessageSource.h"
#include "Support/SharedPtr.h"

#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DSI {

// What the message files and the message manager ask of the driver object while one exists. The
// driver installs its link once it is built and removes it before it goes. Without a link the
// driver's folder is empty (relative message paths resolve against the working folder), failure
// lines go to the global logger and the texts of exceptions met while reading are not localised.
class IMessageDriverLink
{
public:
    virtual ~IMessageDriverLink() {}

    // The folder of the driver library as UTF-8, ending in "/".
    virtual std::string GetDriverLocation() = 0;

    // The driver's message source; may be null.
    virtual Support::SharedPtr<IMessageSource> GetMessageSource() = 0;

    // The driver's log; may be null.
    virtual Support::ILogger* GetDriverLog() = 0;

    // Installs the process's link (null removes it); not owned.
    static void Install(IMessageDriverLink* in_link);

    // The installed link, or null.
    static IMessageDriverLink* Get();
};

} // namespace DSI
} // namespace Orvex
