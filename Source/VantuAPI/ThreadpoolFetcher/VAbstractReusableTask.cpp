/*
 * Readies a finished or cancelled task for another run; VThreadpoolFetcher calls it when it
 * recycles its front task.
 */
#include "Source/VantuAPI/ThreadpoolFetcher/VAbstractReusableTask.h"

#include "Support/ILogger.h"

namespace Orvex {
namespace Vantu {

void VAbstractReusableTask::Reset()
{
    ENTRANCE_LOG(m_logger, "Orvex::Vantu", "VAbstractReusableTask", "Reset");
    m_isCancelled = false;
    m_isComplete = false;
}

} // namespace Vantu
} // namespace Orvex
