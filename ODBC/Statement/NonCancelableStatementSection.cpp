/*
 * Holds the statement's cancel lock from construction to destruction, and on entry drops a cancel
 * left over from before, so that the call it covers starts uncancelled.
 */
#include "Statement/NonCancelableStatementSection.h"

#include "DSI/IStatement.h"
#include "Statement/Statement.h"
#include "Support/ErrorException.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {

NonCancelableStatementSection::NonCancelableStatementSection(Statement& in_statement) : m_statement(in_statement)
{
    m_statement.m_cancelLock.Enter();
    try
    {
        if (m_statement.m_isCanceled)
        {
            m_statement.m_dsiStatement->ClearCancel();
            m_statement.m_isCanceled = false;
        }
        m_statement.m_cancelableState.store(0, std::memory_order_relaxed);
    }
    catch (...)
    {
        Support::ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, "Orvex::ODBC",
            "NonCancelableStatementSection", "NonCancelableStatementSection", __LINE__);
        ORVEX_TRACE(1, "Rethrowing current exception");
        // A constructor that throws gets no destructor run, so the lock entered above is left by
        // hand before the rethrow.
        m_statement.m_cancelLock.Leave();
        throw;
    }
}

NonCancelableStatementSection::~NonCancelableStatementSection()
{
    m_statement.m_cancelLock.Leave();
}

} // namespace ODBC
} // namespace Orvex
