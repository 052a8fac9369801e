// Stand-in for the process-wide logger until the logging layer provides it: a weak definition
// that the real one replaces. Without it there are no registered sinks, so there is no logger.
#include "Support/ILogger.h"

namespace Orvex { namespace Support {

__attribute__((weak)) ILogger* ILogger::GetGlobalLogger()
{
    return nullptr;
}

}}
