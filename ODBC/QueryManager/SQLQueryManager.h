// Query manager of an SQL text: owns the statement's query executor.
#pragma once

#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"

namespace Orvex {
namespace ODBC {

class SQLQueryManager : public QueryManager
{
public:
    SQLQueryManager(QueryExecutor::Mode in_mode, DSI::IDataEngine& in_engine, const Support::orvex_wstring& in_sqlText,
        Statement& in_statement);
    ~SQLQueryManager() override;

    // Points into this object: not null, not the caller's to delete, and valid only while the
    // manager lives.
    QueryExecutor* GetQueryExecutor() override { return &m_queryExecutor; }
    void NotifyDoneWithResults() override;
    DSI::IResult* GetCurrentResult() override;
    bool MoveToNextResult() override;
    std::uint16_t GetNumParams() override;
    DSI::IColumns* GetPrepareMetadata() override;

protected:
    void DoCancelOperation(bool in_inCancelableCall) override;

private:
    // Destroyed before the base class's m_cursor, which reads a result obtained from it; the
    // destructor therefore closes the cursor while this member still exists.
    QueryExecutor m_queryExecutor;
};

} // namespace ODBC
} // namespace Orvex
