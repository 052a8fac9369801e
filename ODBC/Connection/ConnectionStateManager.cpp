#include "Connection/ConnectionStateManager.h"

#include "Connection/ConnectionState2.h"
#include "Connection/ConnectionState3.h"
#include "Connection/ConnectionState4.h"
#include "Connection/ConnectionState5.h"
#include "Connection/ConnectionState6.h"
#include "Connection/ConnectionTransactionManager.h"
#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"
#include "Support/SingletonWrapperT.h"

namespace Orvex
{
namespace ODBC
{
    ConnectionStateManager::ConnectionStateManager(ConnectionTransactionManager& in_transactionManager) :
        m_transactionManager(in_transactionManager),
        m_numChildStatements(0),
        m_numOpenedCursors(0),
        m_connected(false),
        m_needsData(false)
    {
    }

    ConnectionState* ConnectionStateManager::GetCurrentState() const
    {
        Support::CriticalSectionLock lock(m_lock);
        if (m_connected)
        {
            bool inTransaction = false;
            bool autocommit = false;
            m_transactionManager.GetTransactionAndAutoCommitStatus(inTransaction, autocommit);
            if (inTransaction || (autocommit && (m_numOpenedCursors > 0)))
            {
                return &Support::SingletonWrapperT<ConnectionState6>::GetInstance();
            }
            if (m_numChildStatements > 0)
            {
                return &Support::SingletonWrapperT<ConnectionState5>::GetInstance();
            }
            return &Support::SingletonWrapperT<ConnectionState4>::GetInstance();
        }
        if (m_needsData)
        {
            return &Support::SingletonWrapperT<ConnectionState3>::GetInstance();
        }
        return &Support::SingletonWrapperT<ConnectionState2>::GetInstance();
    }

    void ConnectionStateManager::NotifyStatementAllocated()
    {
        Support::CriticalSectionLock lock(m_lock);
        ++m_numChildStatements;
    }

    void ConnectionStateManager::NotifyStatementFreed(std::uint32_t in_numFreed)
    {
        Support::CriticalSectionLock lock(m_lock);
        ORVEX_ASSERT(m_numChildStatements >= in_numFreed);
        m_numChildStatements -= in_numFreed;
    }

    void ConnectionStateManager::NotifyCursorOpened()
    {
        Support::CriticalSectionLock lock(m_lock);
        ORVEX_ASSERT_THROW(m_numChildStatements);
        ++m_numOpenedCursors;
    }

    void ConnectionStateManager::NotifyCursorClosed(std::uint32_t in_numClosed)
    {
        Support::CriticalSectionLock lock(m_lock);
        ORVEX_ASSERT_THROW(m_numChildStatements >= in_numClosed);
        ORVEX_ASSERT_THROW(m_numOpenedCursors >= in_numClosed);
        m_numOpenedCursors -= in_numClosed;
    }

    bool ConnectionStateManager::HasOpenCursors() const
    {
        Support::CriticalSectionLock lock(m_lock);
        return 0 != m_numOpenedCursors;
    }

    void ConnectionStateManager::NotifyConnected()
    {
        Support::CriticalSectionLock lock(m_lock);
        m_connected = true;
    }

    void ConnectionStateManager::NotifyDisconnected()
    {
        Support::CriticalSectionLock lock(m_lock);
        m_connected = false;
        m_needsData = false;
    }

    bool ConnectionStateManager::GetIsConnected() const
    {
        Support::CriticalSectionLock lock(m_lock);
        return m_connected;
    }

    void ConnectionStateManager::NotifyNeedData()
    {
        Support::CriticalSectionLock lock(m_lock);
        m_needsData = true;
    }

    bool ConnectionStateManager::GetNeedsData() const
    {
        Support::CriticalSectionLock lock(m_lock);
        return m_needsData;
    }
}
}
