// The one description of the driver manager, detected on first use.
#ifndef ORVEX_SUPPORT_DMCHARACTERISTICSSINGLETON_H
#define ORVEX_SUPPORT_DMCHARACTERISTICSSINGLETON_H

namespace Orvex { namespace Support {

class DMCharacteristics;

class DMCharacteristicsSingleton
{
public:
    // Detects the manager on the first call (at most once, also when several threads ask).
    static DMCharacteristics* GetInstance();
    // Whether the description exists; never creates it.
    static bool IsSet();
    // Drops the description; the next GetInstance detects again.
    static void DestroyInstance();
};

}}

#endif
