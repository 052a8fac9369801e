#ifndef ORVEX_ODBC_STATEMENTCALLGATE_H
#define ORVEX_ODBC_STATEMENTCALLGATE_H

#include "Support/CriticalSection.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orvex
{
namespace ODBC
{
    // The statement calls that run through a connection without holding its call lock (executions
    // and catalog functions): counted, so that a call that changes the connection waits, under the
    // call lock, until none runs; and taken in turn, one after the other, by their turn lock when
    // the connection's statements are to reach the data store one at a time.
    class StatementCallGate
    {
    public:
        // One running call, counted from construction to destruction. Constructed under the
        // connection's call lock, so that a call holding that lock sees it.
        class Running
        {
        public:
            explicit Running(StatementCallGate& io_gate);
            ~Running();

            Running(const Running&) = delete;
            Running& operator=(const Running&) = delete;

        private:
            StatementCallGate& m_gate;
            const StatementCallGate* m_outerGate;
            std::uint32_t m_outerDepth;
        };

        StatementCallGate() = default;

        StatementCallGate(const StatementCallGate&) = delete;
        StatementCallGate& operator=(const StatementCallGate&) = delete;

        // Blocks until no call runs but those of the calling thread itself.
        void WaitForRunningCalls() const;

        // The lock that the calls take in turn when they are to run one at a time.
        const Support::CriticalSection& GetTurnLock() const { return m_turnLock; }

    private:
        mutable std::mutex m_mutex;
        mutable std::condition_variable m_idle;
        std::uint32_t m_running = 0;
        Support::CriticalSection m_turnLock;
    };
}
}

#endif
