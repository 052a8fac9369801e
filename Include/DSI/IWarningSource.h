#pragma once

#include "DSI/IMessageSource.h"
#include "Support/SharedPtr.h"

namespace Orvex {
namespace Support {
class IWarningListener;
} // namespace Support

namespace DSI {

// What environments, connections and statements share: their message source and the listener
// that takes their warnings.
class IWarningSource
{
public:
    virtual ~IWarningSource() {}

    virtual Support::SharedPtr<IMessageSource> GetMessageSource() = 0;

    // Null when none is registered.
    virtual Support::IWarningListener* GetWarningListener() = 0;

    // Not owned; the last one registered wins.
    virtual void RegisterWarningListener(Support::IWarningListener* in_listener) = 0;
};

} // namespace DSI
} // namespace Orvex
