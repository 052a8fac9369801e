#include "Support/StepUtilities.h"

#include <pthread.h>

#include <atomic>

#include "Support/SharedLibrary.h"
#include "Support/StepHook.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

std::atomic<bool> Orvex_EnableStep(false);
std::atomic<pthread_key_t*> Orvex_StepKey(nullptr);

typedef pthread_key_t* (*GetStepKeyFunction)();

} // namespace

void StepUtilities::GetStepKey()
{
    void* symbol = SharedLibrary::GetSymbolFromProcess("Orvex_GetStepKey", false, nullptr);
    if (!symbol)
    {
        ORVEX_TRACE(2, "%s", "can't get Orvex_stepKey");
        return;
    }
    pthread_key_t* key = reinterpret_cast<GetStepKeyFunction>(symbol)();
    if (!key)
    {
        ORVEX_TRACE(2, "%s", "Orvex_GetStepKey gave no key");
        return;
    }
    Orvex_StepKey.store(key, std::memory_order_release);
    Orvex_EnableStep.store(true, std::memory_order_release);
}

void StepUtilities::SendStepMessage(const char* in_stepName)
{
    if (!Orvex_EnableStep.load(std::memory_order_acquire))
    {
        return;
    }
    pthread_key_t* key = Orvex_StepKey.load(std::memory_order_acquire);
    step_at(static_cast<orvex_step_handle*>(pthread_getspecific(*key)), in_stepName);
}

bool StepUtilities::IsStepEnabled()
{
    return Orvex_EnableStep.load(std::memory_order_acquire);
}

}}
