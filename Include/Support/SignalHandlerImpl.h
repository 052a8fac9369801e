#ifndef ORVEX_SUPPORT_SIGNALHANDLERIMPL_H
#define ORVEX_SUPPORT_SIGNALHANDLERIMPL_H

namespace Orvex
{
namespace Support
{
    /// The thin layer over sigaction. Every function is async-signal-safe.
    class SignalHandlerImpl
    {
    public:
        typedef void (*SignalHandler)(int);

        SignalHandlerImpl() = delete;

        /// Installs in_handler for in_signal with an empty mask and no flags; returns the previous
        /// handler, or SIG_ERR when the disposition cannot be read or set.
        static SignalHandler SetSignalHandler(int in_signal, SignalHandler in_handler);

        /// Installs the default disposition.
        static void UnSetSignalHandler(int in_signal);

        /// True when the disposition is not the default one (an ignored signal counts as set).
        static bool IsHandlerSet(int in_signal);
    };
}
}

#endif
