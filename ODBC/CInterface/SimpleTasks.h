// The task classes of the dispatched functions without character arguments: each copies its
// arguments and performs one call on its handle.
#pragma once

#include "Task/ODBCTask.h"

#include "Connection/Connection.h"
#include "Statement/Statement.h"

#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include <sql.h>
#include <sqlext.h>

// ORVEX_SIMPLE_TASK(class, base, handle, function id, async slot, parameters, call)
#define ORVEX_SIMPLE_TASK(Name, Base, Handle, FunctionId, Slot, Parameters, Call)                 \
    class Name : public Base<Name>                                                               \
    {                                                                                            \
    public:                                                                                      \
        struct TaskParameters                                                                    \
        {                                                                                        \
            Parameters                                                                           \
        };                                                                                       \
        static constexpr std::uint16_t FUNCTION_ID = FunctionId;                                 \
        static constexpr int ASYNC_SLOT = Slot;                                                  \
        static constexpr const char* CLASS_NAME = #Name;                                         \
        Name(Handle& in_handle, const TaskParameters& in_parameters) :                           \
            Base<Name>(in_handle), m_parameters(in_parameters)                                   \
        {                                                                                        \
        }                                                                                        \
        static SQLRETURN DoSynchronously(Handle& io_handle, TaskParameters& io_parameters)       \
        {                                                                                        \
            (void)io_parameters;                                                                 \
            return Call;                                                                         \
        }                                                                                        \
        TaskParameters m_parameters;                                                             \
    };

namespace Orvex {
namespace ODBC {

// Disconnecting frees the connection's statements: refused (HY010) while a statement's
// asynchronous task is registered, since its pool thread may still run on the statement.
inline SQLRETURN DisconnectUnlessAsync(Connection& io_connection)
{
    std::uint32_t asyncStatements = 0;
    std::uint32_t needDataStatements = 0;
    if (io_connection.HasStatementsInAsyncOrNeedData(asyncStatements, needDataStatements) && (0 != asyncStatements))
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_FUNC_SQNCE_ERR, 1, Support::orvex_wstring(L"FuncSeqErr")));
    }
    return io_connection.SQLDisconnect();
}

ORVEX_SIMPLE_TASK(SQLDisconnectTask, ConnectionTask, Connection, SQL_API_SQLDISCONNECT, 7, ,
    DisconnectUnlessAsync(io_handle))
ORVEX_SIMPLE_TASK(SQLEndTranTask, ConnectionTask, Connection, SQL_API_SQLENDTRAN, 9, SQLSMALLINT CompletionType;,
    io_handle.SQLEndTran(SQL_HANDLE_DBC, io_parameters.CompletionType, nullptr))
ORVEX_SIMPLE_TASK(SQLExecuteTask, StatementTask, Statement, SQL_API_SQLEXECUTE, 11, ,
    io_handle.GetParentConnection()->SQLExecute(&io_handle))
ORVEX_SIMPLE_TASK(SQLFetchScrollTask, StatementTask, Statement, SQL_API_SQLFETCHSCROLL, 12,
    SQLSMALLINT FetchOrientation; SQLLEN FetchOffset;,
    io_handle.SQLFetchScroll(io_parameters.FetchOrientation, io_parameters.FetchOffset))
ORVEX_SIMPLE_TASK(SQLFetchTask, StatementTask, Statement, SQL_API_SQLFETCH, 13, , io_handle.SQLFetch())
ORVEX_SIMPLE_TASK(SQLGetDataTask, StatementTask, Statement, SQL_API_SQLGETDATA, 15,
    SQLUSMALLINT Col_or_Param_Num; SQLSMALLINT TargetType; SQLPOINTER TargetValuePtr; SQLLEN BufferLength;
    SQLLEN* StrLen_or_IndPtr;,
    io_handle.SQLGetData(io_parameters.Col_or_Param_Num, io_parameters.TargetType, io_parameters.TargetValuePtr,
        io_parameters.BufferLength, io_parameters.StrLen_or_IndPtr))
ORVEX_SIMPLE_TASK(SQLMoreResultsTask, StatementTask, Statement, SQL_API_SQLMORERESULTS, 17, , io_handle.SQLMoreResults())
ORVEX_SIMPLE_TASK(SQLNumParamsTask, StatementTask, Statement, SQL_API_SQLNUMPARAMS, 18, SQLSMALLINT* ParameterCountPtr;,
    io_handle.SQLNumParams(io_parameters.ParameterCountPtr))
ORVEX_SIMPLE_TASK(SQLNumResultColsTask, StatementTask, Statement, SQL_API_SQLNUMRESULTCOLS, 19, SQLSMALLINT* ColumnCountPtr;,
    io_handle.SQLNumResultCols(io_parameters.ColumnCountPtr))
ORVEX_SIMPLE_TASK(SQLParamDataTask, StatementTask, Statement, SQL_API_SQLPARAMDATA, 20, SQLPOINTER* ValuePtrPtr;,
    io_handle.SQLParamData(io_parameters.ValuePtrPtr))
ORVEX_SIMPLE_TASK(SQLPutDataTask, StatementTask, Statement, SQL_API_SQLPUTDATA, 25, SQLPOINTER DataPtr; SQLLEN StrLen_or_Ind;,
    io_handle.SQLPutData(io_parameters.DataPtr, io_parameters.StrLen_or_Ind))
ORVEX_SIMPLE_TASK(SQLSetPosTask, StatementTask, Statement, SQL_API_SQLSETPOS, 27,
    SQLSETPOSIROW RowNumber; SQLUSMALLINT Operation; SQLUSMALLINT LockType;,
    io_handle.SQLSetPos(io_parameters.RowNumber, io_parameters.Operation, io_parameters.LockType))
ORVEX_SIMPLE_TASK(SQLDescribeParamTask, StatementTask, Statement, SQL_API_SQLDESCRIBEPARAM, 6,
    SQLUSMALLINT ParameterNumber; SQLSMALLINT* DataTypePtr; SQLULEN* ParameterSizePtr; SQLSMALLINT* DecimalDigitsPtr;
    SQLSMALLINT* NullablePtr;,
    io_handle.SQLDescribeParam(io_parameters.ParameterNumber, io_parameters.DataTypePtr, io_parameters.ParameterSizePtr,
        io_parameters.DecimalDigitsPtr, io_parameters.NullablePtr))

} // namespace ODBC
} // namespace Orvex
