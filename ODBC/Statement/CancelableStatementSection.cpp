#include "Statement/CancelableStatementSection.h"

#include "DSI/IStatement.h"
#include "Statement/Statement.h"
#include "Support/CriticalSectionLock.h"

namespace Orvex {
namespace ODBC {

CancelableStatementSection::CancelableStatementSection(Statement& in_statement) : m_statement(in_statement)
{
    Support::CriticalSectionLock lock(m_statement.m_cancelLock);
    if (m_statement.m_isCanceled)
    {
        m_statement.m_dsiStatement->ClearCancel();
        m_statement.m_isCanceled = false;
    }
    // No cancel runs while the lock is held.
    m_statement.m_cancelableState.store(Statement::IN_CANCELABLE_FUNCTION, std::memory_order_relaxed);
}

CancelableStatementSection::~CancelableStatementSection()
{
    // Without the lock unless a cancel has marked itself: then it acts on this call, which waits.
    unsigned alone = Statement::IN_CANCELABLE_FUNCTION;
    if (m_statement.m_cancelableState.compare_exchange_strong(
            alone, 0, std::memory_order_acq_rel, std::memory_order_relaxed))
    {
        return;
    }
    Support::CriticalSectionLock lock(m_statement.m_cancelLock);
    m_statement.m_cancelableState.store(0, std::memory_order_relaxed);
}

} // namespace ODBC
} // namespace Orvex
