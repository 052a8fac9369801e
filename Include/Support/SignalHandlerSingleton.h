#ifndef ORVEX_SUPPORT_SIGNALHANDLERSINGLETON_H
#define ORVEX_SUPPORT_SIGNALHANDLERSINGLETON_H

#include "Support/ISignalAction.h"

#include <atomic>
#include <csignal>
#include <map>

namespace Orvex
{
namespace Support
{
    /// The process-wide registry that binds POSIX signals to actions. It installs one common
    /// handler for every registered signal and owns the action objects; one object may serve
    /// several signals. Registration and tear-down are meant for single-threaded set-up.
    ///
    /// The handler only reads the registry and calls sigaction: an action that is not kept is
    /// marked there and released by the next registration call (or by the registry's
    /// destruction), so no memory is freed inside a signal handler.
    class SignalHandlerSingleton
    {
    public:
        /// Creates the instance if there is none.
        static void InitializeInstance();

        /// The instance; null before InitializeInstance.
        static SignalHandlerSingleton* GetInstance();

        /// Destroys the instance, if any.
        static void DestroyInstance();

        /// Registers in_action (owned from now on) for in_signal. With in_replace false a
        /// disposition already in place is kept; an action refused so (or for a signal whose
        /// disposition cannot change) is deleted unless it serves another signal. A null action
        /// ignores the signal.
        void SetSignalAction(int in_signal, ISignalAction* in_action, bool in_replace);

        /// Forgets the signal's action and restores the default disposition. The action object
        /// stays alive until the registry is destroyed.
        void UnSetSignalAction(int in_signal);

        /// The handler installed for every registered signal.
        static void StaticHandler(int in_signal);

        /// Runs the signal's action; see StaticHandler.
        void HandleSignal(int in_signal);

        void IncreaseActionCount(ISignalAction* in_action);

        /// Drops one registration of in_action and deletes it when none is left.
        void DecreaseActionCount(ISignalAction* in_action);

        SignalHandlerSingleton(const SignalHandlerSingleton&) = delete;
        SignalHandlerSingleton& operator=(const SignalHandlerSingleton&) = delete;

    private:
        SignalHandlerSingleton();

        ~SignalHandlerSingleton();

        /// Removes the signals whose actions the handler dropped and releases their counts.
        void ReleaseDroppedActions();

        /// Deletes an action that the registry was given but does not keep.
        void DeleteIfUnregistered(ISignalAction* in_action);

        std::map<int, ISignalAction*> m_signalActions;

        std::map<ISignalAction*, unsigned int> m_actionCounts;

        /// Set by the handler for a signal whose action was not kept.
        volatile sig_atomic_t m_dropped[NSIG];

        static std::atomic<SignalHandlerSingleton*> s_instance;
    };
}
}

#endif
