/*
 * Holds the flags that a pool task shares between its worker and its owner. Cancel only raises a
 * flag, which a derived Run has to poll; the thread ID starts as the one read during construction.
 */
#include "Source/VantuAPI/ThreadpoolFetcher/VAbstractTask.h"

#include "Support/ILogger.h"
#include "Support/Thread.h"

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu";
const char* const LOG_CLASS = "VAbstractTask";
} // namespace

VAbstractTask::VAbstractTask(Support::ILogger* in_logger) :
    m_logger(in_logger),
    m_isCancelled(false),
    m_isComplete(false),
    m_runningThreadId(Support::Thread::GetThreadId())
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VAbstractTask");
}

VAbstractTask::~VAbstractTask()
{
    // Virtual dispatch no longer reaches derived classes here.
    VAbstractTask::Cancel();
}

void VAbstractTask::Cancel()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Cancel");
    m_isCancelled = true;
}

bool VAbstractTask::IsCancelled()
{
    return m_isCancelled;
}

} // namespace Vantu
} // namespace Orvex
