#ifndef ORVEX_SUPPORT_THREADSAFELAZY_H
#define ORVEX_SUPPORT_THREADSAFELAZY_H

#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"

#include <atomic>

namespace Orvex
{
namespace Support
{
    /// Holder of an object created on first use, under the holder's lock, through a creation hook
    /// that the concrete holder TConcreteHolder overrides: DoCreateInstance() or, with a creator,
    /// DoCreateInstance(const TConcreteCreator*). Once the object exists, GetInstance is one
    /// atomic load. The holder owns the object and frees it with TDeallocator.
    template <
        class T,
        class TConcreteHolder,
        class TDeallocator = AutoPtr_DefaultDeallocator,
        class TConcreteCreator = void>
    class ThreadSafeLazy
    {
    public:
        typedef AutoPtr<T, TDeallocator> InstancePtr;

        ThreadSafeLazy(const ThreadSafeLazy&) = delete;
        ThreadSafeLazy& operator=(const ThreadSafeLazy&) = delete;

        /// The instance, created through DoCreateInstance() on the first call. Never null.
        T* GetInstance()
        {
            T* const instance = m_instance.load(std::memory_order_acquire);
            return (nullptr != instance) ? instance : CreateInstance(nullptr, false);
        }

        /// The instance, created through DoCreateInstance(in_creator) on the first call.
        T* GetInstance(const TConcreteCreator* in_creator)
        {
            T* const instance = m_instance.load(std::memory_order_acquire);
            return (nullptr != instance) ? instance : CreateInstance(in_creator, true);
        }

        /// The instance without locking; an assertion exception when there is none.
        T* GetInstanceUnlocked() const
        {
            T* const result = m_instance.load(std::memory_order_acquire);
            ORVEX_ASSERT_THROW(result);
            return result;
        }

        bool HasInstance() const
        {
            return nullptr != m_instance.load(std::memory_order_acquire);
        }

        /// The instance, or null when there is none: one atomic load.
        T* FindInstance() const { return m_instance.load(std::memory_order_acquire); }

        /// Frees the instance, if any; the next GetInstance creates a new one.
        void DestroyInstance()
        {
            InstancePtr instance(TakeInstance());
        }

        /// Takes the instance out without freeing it; the caller owns it (null when there is none).
        InstancePtr TakeInstance()
        {
            T* instance = nullptr;
            {
                CriticalSectionLock lock(m_criticalSection);
                instance = m_instance.exchange(nullptr, std::memory_order_seq_cst);
            }
            return InstancePtr(instance);
        }

    protected:
        ThreadSafeLazy() = default;

        ~ThreadSafeLazy()
        {
            T* const instance = m_instance.load(std::memory_order_acquire);
            if (nullptr != instance)
            {
                TDeallocator()(instance);
            }
        }

        virtual T* DoCreateInstance(TConcreteHolder& in_holder)
        {
            (void) in_holder;
            return DoCreateInstance();
        }

        virtual T* DoCreateInstance(TConcreteHolder& in_holder, const TConcreteCreator* in_creator)
        {
            (void) in_holder;
            return DoCreateInstance(in_creator);
        }

        virtual T* DoCreateInstance()
        {
            ORVEX_THROW_ASSERTION("%s", "Implement DoCreateInstance() in your ThreadSafeLazy subclass");
        }

        virtual T* DoCreateInstance(const TConcreteCreator* in_creator)
        {
            (void) in_creator;
            ORVEX_THROW_ASSERTION(
                "%s", "Implement DoCreateInstance(const TConcreteCreator*) in your ThreadSafeLazy subclass");
        }

    private:
        T* CreateInstance(const TConcreteCreator* in_creator, bool in_useCreator)
        {
            CriticalSectionLock lock(m_criticalSection);
            T* result = m_instance.load(std::memory_order_acquire);
            if (nullptr != result)
            {
                return result;
            }

            TConcreteHolder& holder = static_cast<TConcreteHolder&>(*this);
            result = in_useCreator ? DoCreateInstance(holder, in_creator) : DoCreateInstance(holder);
            ORVEX_ASSERT_THROW(result);

            m_instance.store(result, std::memory_order_release);
            return result;
        }

        CriticalSection m_criticalSection;
        std::atomic<T*> m_instance{nullptr};
    };
}
}

#endif
