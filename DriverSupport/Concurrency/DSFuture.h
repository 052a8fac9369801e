#pragma once

// The read side of a promise: waits for the shared state and takes its value or its error.

#include "DriverSupport/Concurrency/DSFutureState.h"

#include "Support/SharedPtr.h"

namespace Orvex {
namespace DriverSupport {

template <typename T>
class DSFuture
{
public:
    // Takes the pointer over; the argument is left null.
    explicit DSFuture(Support::SharedPtr<DSFutureState<T> > in_state) : m_state(std::move(in_state))
    {
        ORVEX_ASSERT(!m_state.IsNull());
    }

    DSFuture(const DSFuture&) = default;
    DSFuture& operator=(const DSFuture&) = default;
    DSFuture(DSFuture&&) = default;
    DSFuture& operator=(DSFuture&&) = default;

    // Waits until the state is set, then returns the value or throws the stored error.
    Support::AutoPtr<T> Get()
    {
        if (m_state.IsNull())
        {
            ORVEX_THROW(std::runtime_error(
                "Orvex::Support::Future::Get(): Attempted to retrieve value from invalid Future."));
        }
        const Support::ConditionVariable& condition = m_state->GetCondition();
        Support::CriticalSectionLock lock(condition);
        while (DSFutureState<T>::NOT_SET == m_state->GetState())
        {
            condition.Wait();
        }
        return m_state->DoGet();
    }

    // Waits until the state is set without taking anything; an invalid future returns at once.
    void WaitUntilReady()
    {
        if (m_state.IsNull())
        {
            return;
        }
        {
            const Support::ConditionVariable& condition = m_state->GetCondition();
            Support::CriticalSectionLock lock(condition);
            while (DSFutureState<T>::NOT_SET == m_state->GetState())
            {
                condition.Wait();
            }
        }
        ORVEX_ASSERT(IsReady());
    }

    // Waits at most in_milliseconds (0: no limit) for the state to be set; whether it is.
    bool WaitFor(unsigned int in_milliseconds)
    {
        if (m_state.IsNull())
        {
            return false;
        }
        const Support::ConditionVariable& condition = m_state->GetCondition();
        Support::CriticalSectionLock lock(condition);
        if (DSFutureState<T>::NOT_SET == m_state->GetState())
        {
            condition.Wait(in_milliseconds);
        }
        return DSFutureState<T>::NOT_SET != m_state->GetState();
    }

    // An invalid (moved-from) future is never ready and has nothing to cancel.
    bool IsReady() const { return !m_state.IsNull() && m_state->IsReady(); }

    void Cancel()
    {
        if (!m_state.IsNull())
        {
            m_state->Cancel();
        }
    }

    // False for a moved-from future.
    bool IsValid() const { return !m_state.IsNull(); }

private:
    Support::SharedPtr<DSFutureState<T> > m_state;
};

} // namespace DriverSupport
} // namespace Orvex
