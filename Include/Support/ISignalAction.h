#ifndef ORVEX_SUPPORT_ISIGNALACTION_H
#define ORVEX_SUPPORT_ISIGNALACTION_H

namespace Orvex
{
namespace Support
{
    /// An action bound to POSIX signals through SignalHandlerSingleton. Both operations run
    /// inside the signal handler and must be async-signal-safe.
    class ISignalAction
    {
    public:
        virtual ~ISignalAction()
        {
        }

        /// Does the action for in_signal.
        virtual void ExecuteAction(int in_signal) = 0;

        /// True when the action stays registered for in_signal after it has run.
        virtual bool ShouldKeepAction(int in_signal) = 0;
    };
}
}

#endif
