#include "Driver/AsyncConfig.h"

namespace Orvex
{
namespace ODBC
{
    const std::int32_t AsyncConfig::s_asyncConfig[AsyncConfig::NUM_SLOTS] = {
        FORBID_ASYNC, // SQLBrowseConnect
        FORBID_ASYNC, // SQLColAttribute
        ALLOW_ASYNC,  // SQLColumnPrivileges
        ALLOW_ASYNC,  // SQLColumns
        FORBID_ASYNC, // SQLConnect
        FORBID_ASYNC, // SQLDescribeCol
        FORBID_ASYNC, // SQLDescribeParam
        FORBID_ASYNC, // SQLDisconnect
        FORBID_ASYNC, // SQLDriverConnect
        FORBID_ASYNC, // SQLEndTran
        ALLOW_ASYNC,  // SQLExecDirect
        ALLOW_ASYNC,  // SQLExecute
        ALLOW_ASYNC,  // SQLFetchScroll
        ALLOW_ASYNC,  // SQLFetch
        ALLOW_ASYNC,  // SQLForeignKeys
        FORBID_ASYNC, // SQLGetData
        ALLOW_ASYNC,  // SQLGetTypeInfo
        FORBID_ASYNC, // SQLMoreResults
        FORBID_ASYNC, // SQLNumParams
        FORBID_ASYNC, // SQLNumResultCols
        FORBID_ASYNC, // SQLParamData
        FORBID_ASYNC, // SQLPrepare
        ALLOW_ASYNC,  // SQLPrimaryKeys
        ALLOW_ASYNC,  // SQLProcedureColumns
        ALLOW_ASYNC,  // SQLProcedures
        FORBID_ASYNC, // SQLPutData
        FORBID_ASYNC, // SQLSetConnectAttr
        FORBID_ASYNC, // SQLSetPos
        ALLOW_ASYNC,  // SQLSpecialColumns
        ALLOW_ASYNC,  // SQLStatistics
        ALLOW_ASYNC,  // SQLTablePrivileges
        ALLOW_ASYNC,  // SQLTables
    };
}
}
