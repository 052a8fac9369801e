#pragma once

// The write side of a future: sets the shared state once, with a value or an error, and fails it
// with the broken-promise error when it is destroyed unset.

#include "DriverSupport/Concurrency/DSFuture.h"
#include "DriverSupport/Concurrency/DSFutureState.h"
#include "DriverSupport/Concurrency/DSNotifications.h"

#include "Support/SharedPtr.h"

namespace Orvex {
namespace DriverSupport {

template <typename T, typename Notification = DSNotifications::DoNothing>
class DSPromise
{
public:
    // The condition variable is the lock of the state; it must outlive the state, the promise
    // and every future.
    explicit DSPromise(const Support::ConditionVariable& in_condition,
                       Notification in_notification = Notification()) :
        m_state(new DSFutureState<T>(in_condition)),
        m_notification(in_notification)
    {
    }

    DSPromise(const DSPromise&) = delete;
    DSPromise& operator=(const DSPromise&) = delete;

    virtual ~DSPromise()
    {
        try
        {
            bool notSet = false;
            {
                Support::CriticalSectionLock lock(m_state->GetCondition());
                notSet = (DSFutureState<T>::NOT_SET == m_state->GetState());
            }
            if (notSet)
            {
                Support::ErrorException broken(Support::DIAG_GENERAL_ERROR, DSFutureState<T>::DS_ERROR,
                    Support::orvex_wstring("DSFutureNotSetAtPromiseDestruction"));
                m_state->SetError(broken, m_notification);
            }
        }
        catch (...)
        {
            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(nullptr, "Orvex::DriverSupport", "DSPromise", "~DSPromise");
            ORVEX_ABORT("Should never get here!");
        }
    }

    DSFuture<T> GetFuture() const { return DSFuture<T>(m_state); }

    void Set(const T& in_value) { m_state->Set(in_value, m_notification); }

    void SetError(const Support::ErrorException& in_error) { m_state->SetError(in_error, m_notification); }

    bool IsReady() const { return m_state->IsReady(); }

    void SetCancelNotification(Support::INotifiable* in_notification)
    {
        m_state->SetCancelNotification(in_notification);
    }

private:
    Support::SharedPtr<DSFutureState<T> > m_state;
    Notification m_notification;
};

} // namespace DriverSupport
} // namespace Orvex
