#include "Support/DMCharacteristicsSingleton.h"

#include "Support/DMCharacteristics.h"
#include "Support/ThreadSafeLazy.h"

namespace Orvex { namespace Support {

namespace {

class DMCharacteristicsHolder : public ThreadSafeLazy<DMCharacteristics, DMCharacteristicsHolder>
{
protected:
    DMCharacteristics* DoCreateInstance() override
    {
        return new DMCharacteristics();
    }
};

DMCharacteristicsHolder g_singleton;

} // namespace

DMCharacteristics* DMCharacteristicsSingleton::GetInstance()
{
    return g_singleton.GetInstance();
}

bool DMCharacteristicsSingleton::IsSet()
{
    return g_singleton.HasInstance();
}

void DMCharacteristicsSingleton::DestroyInstance()
{
    g_singleton.DestroyInstance();
}

}}
