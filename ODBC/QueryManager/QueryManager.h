// A statement's one handle on what it has produced: current result, next result, parameter
// count, prepared metadata, cancel, and the lazily created forward-only cursor.
#pragma once

#include "Support/AutoPtr.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace DSI {
class IColumns;
class IResult;
} // namespace DSI

namespace ODBC {

class ForwardOnlyCursor;
class QueryExecutor;
class Statement;

class QueryManager
{
public:
    virtual ~QueryManager();

    virtual QueryExecutor* GetQueryExecutor() = 0;
    virtual void NotifyDoneWithResults();
    virtual DSI::IResult* GetCurrentResult() = 0;
    virtual bool MoveToNextResult();
    virtual std::uint16_t GetNumParams();
    virtual DSI::IColumns* GetPrepareMetadata() = 0;

    void InitializeCursor();
    SQLRETURN FetchRowset(SQLSMALLINT in_orientation, SQLLEN in_offset, SQLULEN in_rowsetSize,
        SQLUSMALLINT* out_rowStatus, SQLULEN* out_rowsFetched);
    void CloseCursor();
    void CancelOperation(bool in_inCancelableCall) { DoCancelOperation(in_inCancelableCall); }
    std::int64_t GetCursorRow();
    bool IsCursorOnValidRow() const;
    // Null while no cursor exists.
    ForwardOnlyCursor* GetCursor() const { return m_cursor.Get(); }

protected:
    explicit QueryManager(Statement& in_statement);

    virtual void DoCancelOperation(bool in_inCancelableCall) = 0;

    Support::AutoPtr<ForwardOnlyCursor> m_cursor;
    Statement& m_statement;
    std::uint32_t m_lastRowsetSize;
};

} // namespace ODBC
} // namespace Orvex
