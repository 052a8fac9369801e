#include "Support/SignalHandlerSingleton.h"

#include "Support/SignalHandlerImpl.h"

#include <cerrno>

using namespace Orvex::Support;

std::atomic<SignalHandlerSingleton*> SignalHandlerSingleton::s_instance{nullptr};

namespace
{
    bool IsValidSignal(int in_signal)
    {
        return (0 < in_signal) && (NSIG > in_signal);
    }
}

void SignalHandlerSingleton::InitializeInstance()
{
    if (nullptr == s_instance.load())
    {
        s_instance.store(new SignalHandlerSingleton());
    }
}

SignalHandlerSingleton* SignalHandlerSingleton::GetInstance()
{
    return s_instance.load();
}

void SignalHandlerSingleton::DestroyInstance()
{
    delete s_instance.exchange(nullptr);
}

SignalHandlerSingleton::SignalHandlerSingleton()
{
    for (volatile sig_atomic_t& dropped : m_dropped)
    {
        dropped = 0;
    }
}

SignalHandlerSingleton::~SignalHandlerSingleton()
{
    for (const auto& entry : m_signalActions)
    {
        if (0 == m_dropped[entry.first])
        {
            SignalHandlerImpl::UnSetSignalHandler(entry.first);
        }
    }
    m_signalActions.clear();
    for (const auto& entry : m_actionCounts)
    {
        delete entry.first;
    }
    m_actionCounts.clear();
}

void SignalHandlerSingleton::SetSignalAction(int in_signal, ISignalAction* in_action, bool in_replace)
{
    ReleaseDroppedActions();

    if (!IsValidSignal(in_signal) || (!in_replace && SignalHandlerImpl::IsHandlerSet(in_signal)))
    {
        DeleteIfUnregistered(in_action);
        return;
    }

    const auto found = m_signalActions.find(in_signal);
    if (m_signalActions.end() != found)
    {
        ISignalAction* const previous = found->second;
        if (previous == in_action)
        {
            return;
        }
        if (nullptr == in_action)
        {
            SignalHandlerImpl::SetSignalHandler(in_signal, SIG_IGN);
            m_signalActions.erase(found);
            DecreaseActionCount(previous);
            return;
        }
        IncreaseActionCount(in_action);
        found->second = in_action;
        DecreaseActionCount(previous);
        SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler);
        return;
    }

    if (nullptr == in_action)
    {
        SignalHandlerImpl::SetSignalHandler(in_signal, SIG_IGN);
        return;
    }

    IncreaseActionCount(in_action);
    m_signalActions[in_signal] = in_action;
    if (SIG_ERR == SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler))
    {
        // A signal whose disposition cannot be changed (SIGKILL, SIGSTOP).
        m_signalActions.erase(in_signal);
        DecreaseActionCount(in_action);
    }
}

void SignalHandlerSingleton::UnSetSignalAction(int in_signal)
{
    ReleaseDroppedActions();

    const auto found = m_signalActions.find(in_signal);
    if (m_signalActions.end() != found)
    {
        SignalHandlerImpl::UnSetSignalHandler(in_signal);
        m_signalActions.erase(found);
    }
}

void SignalHandlerSingleton::StaticHandler(int in_signal)
{
    const int savedErrno = errno;
    SignalHandlerSingleton* const instance = s_instance.load();
    if (nullptr != instance)
    {
        instance->HandleSignal(in_signal);
    }
    errno = savedErrno;
}

void SignalHandlerSingleton::HandleSignal(int in_signal)
{
    if (!IsValidSignal(in_signal) || (0 != m_dropped[in_signal]))
    {
        return;
    }
    const auto found = m_signalActions.find(in_signal);
    if (m_signalActions.end() == found)
    {
        return;
    }

    ISignalAction* const action = found->second;
    action->ExecuteAction(in_signal);
    if (action->ShouldKeepAction(in_signal))
    {
        SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler);
    }
    else
    {
        SignalHandlerImpl::UnSetSignalHandler(in_signal);
        m_dropped[in_signal] = 1;
    }
}

void SignalHandlerSingleton::IncreaseActionCount(ISignalAction* in_action)
{
    ++m_actionCounts[in_action];
}

void SignalHandlerSingleton::DecreaseActionCount(ISignalAction* in_action)
{
    const auto found = m_actionCounts.find(in_action);
    if (m_actionCounts.end() == found)
    {
        return;
    }
    if (0 == --found->second)
    {
        m_actionCounts.erase(found);
        delete in_action;
    }
}

void SignalHandlerSingleton::DeleteIfUnregistered(ISignalAction* in_action)
{
    if (m_actionCounts.end() == m_actionCounts.find(in_action))
    {
        delete in_action;
    }
}

void SignalHandlerSingleton::ReleaseDroppedActions()
{
    for (auto it = m_signalActions.begin(); m_signalActions.end() != it;)
    {
        if (0 == m_dropped[it->first])
        {
            ++it;
            continue;
        }
        m_dropped[it->first] = 0;
        ISignalAction* const action = it->second;
        it = m_signalActions.erase(it);
        DecreaseActionCount(action);
    }
}
