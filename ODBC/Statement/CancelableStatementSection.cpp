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
    m_statement.m_isInCancelableFunction = true;
}

CancelableStatementSection::~CancelableStatementSection()
{
    Support::CriticalSectionLock lock(m_statement.m_cancelLock);
    m_statement.m_isInCancelableFunction = false;
}

} // namespace ODBC
} // namespace Orvex
