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
    // The cursor to fetch a rowset of in_rowsetSize rows with, made first when there is none; the
    // data-store statement is told a rowset size other than the last (inline: a call per fetch).
    ForwardOnlyCursor& CursorForRowset(SQLULEN in_rowsetSize)
    {
        if (m_cursor.IsNull())
        {
            InitializeCursor();
        }
        if (in_rowsetSize != m_lastRowsetSize)
        {
            SetRowsetSize(in_rowsetSize);
        }
        return *m_cursor.Get();
    }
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

private:
    // Tells the data-store statement a rowset size other than the last.
    void SetRowsetSize(SQLULEN in_rowsetSize);
};

} // namespace ODBC
} // namespace Orvex
