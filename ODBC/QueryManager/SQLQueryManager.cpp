/*
 * Answers the statement's requests for an SQL text by forwarding them to m_queryExecutor, or to
 * the data store executor behind it for parameter count, prepared metadata and reset. What it adds
 * is cursor order: the cursor is closed before its result is left or destroyed.
 */
#include "QueryManager/SQLQueryManager.h"

#include "Cursor/ForwardOnlyCursor.h"

#include "DSI/IQueryExecutor.h"

namespace Orvex {
namespace ODBC {

SQLQueryManager::SQLQueryManager(QueryExecutor::Mode in_mode, DSI::IDataEngine& in_engine,
    const Support::orvex_wstring& in_sqlText, Statement& in_statement) :
    QueryManager(in_statement), m_queryExecutor(in_mode, in_engine, in_sqlText, in_statement)
{
}

SQLQueryManager::~SQLQueryManager()
{
    // An exception leaving a destructor would end the process, so a failing close is swallowed.
    try
    {
        CloseCursor();
    }
    catch (...)
    {
    }
}

void SQLQueryManager::NotifyDoneWithResults()
{
    m_queryExecutor.GetDSIQueryExecutor().Reset();
}

DSI::IResult* SQLQueryManager::GetCurrentResult()
{
    return m_queryExecutor.GetCurrentResult();
}

bool SQLQueryManager::MoveToNextResult()
{
    // The cursor was built on the current result, so it goes first; the next fetch builds a new
    // one.
    if (!m_cursor.IsNull())
    {
        CloseCursor();
    }
    return m_queryExecutor.MoveToNextResult();
}

std::uint16_t SQLQueryManager::GetNumParams()
{
    return m_queryExecutor.GetDSIQueryExecutor().GetNumParams();
}

DSI::IColumns* SQLQueryManager::GetPrepareMetadata()
{
    return m_queryExecutor.GetDSIQueryExecutor().GetPrepareMetadata();
}

void SQLQueryManager::DoCancelOperation(bool in_inCancelableCall)
{
    m_queryExecutor.CancelExecute(in_inCancelableCall);
}

} // namespace ODBC
} // namespace Orvex
