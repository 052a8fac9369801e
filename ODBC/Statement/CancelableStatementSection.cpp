#include "Statement/CancelableStatementSection.h"

#include "DSI/IStatement.h"
#include "Statement/Statement.h"
#include "Support/CriticalSectionLock.h"

namespace Orvex {
namespace ODBC {

CancelableStatementSection::CancelableStatementSection(Statement& in_statement) : m_statement(in_statement)
{
    // The caller holds the call lock, so until this call is marked no cancel writes the flag: a
    // cancel acts on a call only once it is marked, or else under the call lock.
    if (m_statement.m_isCanceled)
    {
        Support::CriticalSectionLock lock(m_statement.m_cancelLock);
        m_statement.m_dsiStatement->ClearCancel();
        m_statement.m_isCanceled = false;
    }
    // Or-ed, not stored: a cancel that found no marked call clears its own mark, and then tries
    // again on the lock.
    m_statement.m_cancelableState.fetch_or(Statement::IN_CANCELABLE_FUNCTION, std::memory_order_acq_rel);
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
