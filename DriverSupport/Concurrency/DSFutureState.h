#pragma once

// The reference-counted state that a promise and its futures share: one value or one error,
// handed from the producing thread to the reading one, and a one-way cancellation flag with an
// optional cancel notification.

#include "Support/AutoPtr.h"
#include "Support/ConditionVariable.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/INotifiable.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ThreadSafeSharedObject.h"

#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Orvex {
namespace DriverSupport {

namespace Impl {

// A heap copy of the value; a move-only owning value (AutoPtr) hands its pointee over instead.
template <typename T>
typename std::enable_if<std::is_copy_constructible<T>::value, T*>::type MakeStoredValue(const T& in_value)
{
    return new T(in_value);
}

template <typename T>
typename std::enable_if<!std::is_copy_constructible<T>::value, T*>::type MakeStoredValue(const T& in_value)
{
    return new T(std::move(const_cast<T&>(in_value)));
}

} // namespace Impl

template <typename T>
class DSFutureState : public Support::ThreadSafeSharedObject
{
public:
    enum State
    {
        NOT_SET = 0,
        HAS_VALUE = 1,
        VALUE_TAKEN = 2,
        HAS_ERROR = 3,
        ERROR_NOT_STORED = 4
    };

    enum CancelState
    {
        NOT_CANCELLED = 0,
        CANCELLED = 1,
        NOTIFYING = 2
    };

    explicit DSFutureState(const Support::ConditionVariable& in_condition) :
        m_condition(&in_condition),
        m_cancelNotification(nullptr),
        m_state(NOT_SET),
        m_cancelState(NOT_CANCELLED)
    {
        m_valueOrError.Value = nullptr;
    }

    virtual ~DSFutureState()
    {
        if (HAS_VALUE == m_state)
        {
            ORVEX_ASSERT(m_valueOrError.Value);
            delete m_valueOrError.Value;
        }
        else if (HAS_ERROR == m_state)
        {
            ORVEX_ASSERT(m_valueOrError.Error);
            delete m_valueOrError.Error;
        }
    }

    DSFutureState(const DSFutureState&) = delete;
    DSFutureState& operator=(const DSFutureState&) = delete;

    // Stores a copy of the value, wakes the waiters and then calls the notification, outside the
    // lock: a notification that takes locks of its own (posting the next page) never nests them
    // in this one.
    template <typename Notification>
    void Set(const T& in_value, Notification in_notification)
    {
        Support::AutoPtr<T> copy(Impl::MakeStoredValue(in_value));
        {
            Support::CriticalSectionLock lock(*m_condition);
            if (NOT_SET != m_state)
            {
                ORVEX_THROW(Support::ErrorException(
                    Support::DIAG_GENERAL_ERROR, DS_ERROR, Support::orvex_wstring("DSFutureAlreadySet")));
            }
            m_valueOrError.Value = copy.Detach();
            m_state = HAS_VALUE;
            m_condition->NotifyAll();
        }
        in_notification();
    }

    // Stores a copy of the error; when the copy cannot be made, the state records that. The
    // notification comes after the lock, as for a value.
    template <typename Notification>
    void SetError(const Support::ErrorException& in_error, Notification in_notification)
    {
        {
            Support::CriticalSectionLock lock(*m_condition);
            if (NOT_SET != m_state)
            {
                ORVEX_THROW(Support::ErrorException(
                    Support::DIAG_GENERAL_ERROR, DS_ERROR, Support::orvex_wstring("DSFutureAlreadySet")));
            }
            try
            {
                m_valueOrError.Error = new Support::ErrorException(in_error);
                m_state = HAS_ERROR;
            }
            catch (...)
            {
                m_valueOrError.Value = nullptr;
                m_state = ERROR_NOT_STORED;
                TraceStoreFailure(in_error);
            }
            m_condition->NotifyAll();
        }
        in_notification();
    }

    bool IsReady() const
    {
        Support::CriticalSectionLock lock(*m_condition);
        return NOT_SET != m_state;
    }

    // Hands the value over or throws; the lock is held and the state is set.
    Support::AutoPtr<T> DoGet()
    {
        switch (m_state)
        {
            case HAS_VALUE:
            {
                if (!m_valueOrError.Value)
                {
                    ORVEX_ABORT("State is HAS_VALUE, but value is NULL!");
                }
                Support::AutoPtr<T> value(m_valueOrError.Value);
                m_valueOrError.Value = nullptr;
                m_state = VALUE_TAKEN;
                return value;
            }
            case VALUE_TAKEN:
                ORVEX_THROW(std::runtime_error(
                    "Orvex::DriverSupport::DSFutureState::DoGet(): Attempted to retrieve value more than once."));
            case HAS_ERROR:
                if (!m_valueOrError.Error)
                {
                    ORVEX_ABORT("State is HAS_ERROR, but error is NULL!");
                }
                ORVEX_THROW(Support::ErrorException(*m_valueOrError.Error));
            case ERROR_NOT_STORED:
                ORVEX_THROW(std::runtime_error(
                    "Orvex::DriverSupport::DSFutureState::DoGet(): Error occurred in generating value, and "
                    "another error occurred attempting to store the first error."));
            default:
                ORVEX_ABORT("Invalid enum value %d", static_cast<int>(m_state));
        }
    }

    // Marks the state cancelled and runs the cancel notification outside the lock. Never throws.
    void Cancel()
    {
        {
            Support::CriticalSectionLock lock(*m_condition);
            while (NOTIFYING == m_cancelState)
            {
                m_condition->Wait();
            }
            if (CANCELLED == m_cancelState)
            {
                return;
            }
            if (!m_cancelNotification)
            {
                m_cancelState = CANCELLED;
                return;
            }
            m_cancelState = NOTIFYING;
        }
        try
        {
            m_cancelNotification->Notify();
        }
        catch (...)
        {
            FinishNotifying();
            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(
                nullptr, "Orvex::DriverSupport", "DSFutureState", "Cancel");
            return;
        }
        FinishNotifying();
    }

    // Registers (null removes) the cancel notification; runs it at once on a cancelled state.
    void SetCancelNotification(Support::INotifiable* in_notification)
    {
        {
            Support::CriticalSectionLock lock(*m_condition);
            while (NOTIFYING == m_cancelState)
            {
                m_condition->Wait();
            }
            m_cancelNotification = in_notification;
            if (!in_notification || CANCELLED != m_cancelState)
            {
                return;
            }
            m_cancelState = NOTIFYING;
        }
        try
        {
            in_notification->Notify();
        }
        catch (...)
        {
            FinishNotifying();
            throw;
        }
        FinishNotifying();
    }

    // The lock of the state: the critical section of the condition variable.
    const Support::ConditionVariable& GetCondition() const { return *m_condition; }

    // Read with the lock held.
    State GetState() const { return m_state; }

    static const int DS_ERROR = 110;

private:
    void FinishNotifying()
    {
        Support::CriticalSectionLock lock(*m_condition);
        m_cancelState = CANCELLED;
        m_condition->NotifyAll();
    }

    static void TraceStoreFailure(const Support::ErrorException& in_error) noexcept
    {
        try
        {
            Support::Impl::TraceError(nullptr, "SetError", __FILE__, __LINE__, in_error);
            ORVEX_TRACE(1, "Failed to store error: %s", in_error.ToString().GetAsUTF8().c_str());
        }
        catch (...)
        {
        }
    }

    const Support::ConditionVariable* m_condition;

    union
    {
        T* Value;
        Support::ErrorException* Error;
    } m_valueOrError;

    Support::INotifiable* m_cancelNotification;
    State m_state;
    CancelState m_cancelState;
};

} // namespace DriverSupport
} // namespace Orvex
