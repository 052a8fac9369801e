#include "Support/SignalHandlerImpl.h"

#include <csignal>

using namespace Orvex::Support;

SignalHandlerImpl::SignalHandler SignalHandlerImpl::SetSignalHandler(int in_signal, SignalHandler in_handler)
{
    struct sigaction action;
    struct sigaction previous;
    action.sa_handler = in_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    if (0 != sigaction(in_signal, &action, &previous))
    {
        return SIG_ERR;
    }
    return previous.sa_handler;
}

void SignalHandlerImpl::UnSetSignalHandler(int in_signal)
{
    SetSignalHandler(in_signal, SIG_DFL);
}

bool SignalHandlerImpl::IsHandlerSet(int in_signal)
{
    struct sigaction current;
    if (0 != sigaction(in_signal, nullptr, &current))
    {
        return false;
    }
    return (0 != (current.sa_flags & SA_SIGINFO)) || (SIG_DFL != current.sa_handler);
}
