#ifndef ORVEX_SUPPORT_CALLSTART_H
#define ORVEX_SUPPORT_CALLSTART_H

#include <chrono>

namespace Orvex
{
namespace Support
{
    /// The time the call the calling thread makes began, for the time limits set within it: a
    /// limit counted from there covers what the call waited for before it.
    class CallStart
    {
    public:
        /// Marks the calling thread's call as begun now, until the scope ends; the start of an
        /// outer scope stays in force.
        class Scope
        {
        public:
            Scope();
            ~Scope();
            Scope(const Scope&) = delete;
            Scope& operator=(const Scope&) = delete;

        private:
            const std::chrono::steady_clock::time_point* m_previous;
            std::chrono::steady_clock::time_point m_start;
        };

        /// The start of the calling thread's call; now when no scope marks one.
        static std::chrono::steady_clock::time_point Get();
    };
}
}

#endif
