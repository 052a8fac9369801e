// The driver's side of the single-step hook (see StepHook.h): on only in a host process that
// exports Orvex_GetStepKey, which gives the thread-specific key under which each thread keeps its
// step handle.
#ifndef ORVEX_SUPPORT_STEPUTILITIES_H
#define ORVEX_SUPPORT_STEPUTILITIES_H

namespace Orvex { namespace Support {

class StepUtilities
{
public:
    // Once at start-up: switches the hook on when the host process provides the key.
    static void GetStepKey();
    // Reports a step of the calling thread through its handle; one flag test when off.
    static void SendStepMessage(const char* in_stepName);
    static bool IsStepEnabled();
};

}}

#endif
