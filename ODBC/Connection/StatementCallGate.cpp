/*
 * Counts the running calls of a gate under its mutex and, per thread, the nesting within the
 * current gate. Each Running restores the thread's outer state, so they must end in reverse order
 * on their own thread.
 */
#include "Connection/StatementCallGate.h"

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        // The gate whose calls the thread runs, innermost first, and how many of them.
        thread_local const StatementCallGate* t_gate = nullptr;
        thread_local std::uint32_t t_depth = 0;
    }

    StatementCallGate::Running::Running(StatementCallGate& io_gate) :
        m_gate(io_gate),
        m_outerGate(t_gate),
        m_outerDepth(t_depth)
    {
        {
            std::lock_guard<std::mutex> lock(m_gate.m_mutex);
            ++m_gate.m_running;
        }
        t_depth = (t_gate == &m_gate) ? (t_depth + 1) : 1;
        t_gate = &m_gate;
    }

    StatementCallGate::Running::~Running()
    {
        t_gate = m_outerGate;
        t_depth = m_outerDepth;
        std::lock_guard<std::mutex> lock(m_gate.m_mutex);
        --m_gate.m_running;
        m_gate.m_idle.notify_all();
    }

    void StatementCallGate::WaitForRunningCalls() const
    {
        const std::uint32_t own = (t_gate == this) ? t_depth : 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        // With three calls running, two of them its own, the thread sleeps until one ends.
        m_idle.wait(lock, [&]() { return m_running <= own; });
    }
}
}
