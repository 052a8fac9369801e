#ifndef ORVEX_ODBC_CONNECTIONSTATEMANAGER_H
#define ORVEX_ODBC_CONNECTIONSTATEMANAGER_H

#include "Support/CriticalSection.h"

#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    class ConnectionState;
    class ConnectionTransactionManager;

    // Derives the connection's state C2 to C6 from counters and flags at every call.
    class ConnectionStateManager
    {
    public:
        explicit ConnectionStateManager(ConnectionTransactionManager& in_transactionManager);

        ConnectionStateManager(const ConnectionStateManager&) = delete;
        ConnectionStateManager& operator=(const ConnectionStateManager&) = delete;

        ConnectionState* GetCurrentState() const;

        void NotifyStatementAllocated();
        void NotifyStatementFreed(std::uint32_t in_numFreed);
        void NotifyCursorOpened();
        void NotifyCursorClosed(std::uint32_t in_numClosed);
        bool HasOpenCursors() const;
        void NotifyConnected();
        void NotifyDisconnected();
        bool GetIsConnected() const;
        void NotifyNeedData();
        bool GetNeedsData() const;

    private:
        Support::CriticalSection m_lock;
        ConnectionTransactionManager& m_transactionManager;
        std::uint32_t m_numChildStatements;
        std::uint32_t m_numOpenedCursors;
        bool m_connected;
        bool m_needsData;
    };
}
}

#endif
