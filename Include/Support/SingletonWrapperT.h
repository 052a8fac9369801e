#ifndef ORVEX_SUPPORT_SINGLETONWRAPPERT_H
#define ORVEX_SUPPORT_SINGLETONWRAPPERT_H

#include "Support/OrvexAbort.h"

#include <atomic>

namespace Orvex
{
namespace Support
{
    /// A static slot for the process's one object of type T. The counted start-up fills it and the
    /// cleanup empties it; in between it is only read, so the slot has no lock of its own.
    template <class T>
    class SingletonWrapperT
    {
    public:
        SingletonWrapperT() = delete;

        /// The held object; an assertion exception when the slot is empty.
        static T& GetInstance()
        {
            T* const instance = s_instance.load(std::memory_order_acquire);
            if (nullptr == instance)
            {
                ORVEX_THROW_ASSERTION("%s", "s_instance");
            }
            return *instance;
        }

        static bool HasInstance()
        {
            return nullptr != s_instance.load(std::memory_order_acquire);
        }

        /// Stores and owns the new object, deleting one that was held before.
        static void SetInstance(T* in_instance)
        {
            ORVEX_ASSERT_THROW(in_instance);
            delete s_instance.exchange(in_instance, std::memory_order_acq_rel);
        }

        /// Deletes the held object, if any, and empties the slot.
        static void DestroyInstance()
        {
            delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
        }

    private:
        static inline std::atomic<T*> s_instance{nullptr};
    };
}
}

#endif
