#include "Connection/ConnectionState3.h"

#include "Connection/Connection.h"
#include "ConnectionSettings/ConnectionSettings.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    const char* ConnectionState3::GetName() const
    {
        return "C3";
    }

    SQLRETURN ConnectionState3::SQLAllocHandle(Connection&, SQLSMALLINT HandleType, SQLHANDLE, SQLHANDLE*)
    {
        if ((SQL_HANDLE_STMT == HandleType) || (SQL_HANDLE_DESC == HandleType))
        {
            ThrowNoEstConn();
        }
        throw ODBCInternalException(L"AllocNonStmtDescInConn");
    }

    SQLRETURN ConnectionState3::SQLBrowseConnectW(
        Connection& in_connection,
        SQLWCHAR* InConnectionString,
        SQLSMALLINT StringLength1,
        SQLWCHAR* OutConnectionString,
        SQLSMALLINT BufferLength,
        SQLSMALLINT* StringLength2Ptr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState3", "SQLBrowseConnectW");
        DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
        dsiConnection->SetAppDialogInfo(false, nullptr);
        const orvex_wstring input = ConnectionStringOf(InConnectionString, StringLength1);
        ConnectionSettings* settings = in_connection.GetSettings();
        ORVEX_ASSERT_THROW(settings);
        AutoPtr<ConnectionSettings> backup(settings->Clone());
        ORVEX_ASSERT_THROW(!settings->IsSettingClear());

        bool truncated = false;
        if (!settings->AddAdditionalSettings(in_connection, input))
        {
            settings->GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr);
            return SQL_NEED_DATA;
        }
        settings->UpdateSettings(in_connection);
        if (!settings->GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr))
        {
            if (truncated)
            {
                in_connection.GetDiagManager().PostWarning(
                    DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, L"StrRightTruncWarn", -1, -1);
            }
            return SQL_NEED_DATA;
        }
        try
        {
            in_connection.CompleteConnection(*settings);
        }
        catch (const ErrorException& e)
        {
            if (DIAG_INVALID_AUTH_SPEC != e.GetStateKey())
            {
                throw;
            }
            *settings = *backup;
            bool backupTruncated = false;
            settings->GetResultConnectionString(
                in_connection, backupTruncated, OutConnectionString, BufferLength, StringLength2Ptr);
            in_connection.GetDiagManager().PostError(e);
            if (backupTruncated)
            {
                in_connection.GetDiagManager().PostWarning(
                    DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, L"StrRightTruncWarn", -1, -1);
            }
            return SQL_NEED_DATA;
        }
        if (truncated)
        {
            in_connection.GetDiagManager().PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, L"StrRightTruncWarn", -1, -1);
            return SQL_SUCCESS_WITH_INFO;
        }
        return in_connection.GetDiagManager().HasErrorPosted() ? SQL_ERROR : SQL_SUCCESS;
    }

    SQLRETURN ConnectionState3::SQLDisconnect(Connection& in_connection)
    {
        return DoDisconnect(in_connection);
    }

    SQLRETURN ConnectionState3::SQLExecute(Connection&, Statement&)
    {
        return SQL_INVALID_HANDLE;
    }

    SQLRETURN ConnectionState3::SQLExecDirectW(Connection&, Statement&, SQLWCHAR*, SQLINTEGER)
    {
        return SQL_INVALID_HANDLE;
    }

    void ConnectionState3::SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle)
    {
        if (SQL_HANDLE_STMT == HandleType)
        {
            throw ODBCInternalException(L"FreeStmtWithoutAllocStmt");
        }
        if (SQL_HANDLE_DESC == HandleType)
        {
            ConnectionState::SQLFreeHandle(in_connection, HandleType, Handle);
            return;
        }
        throw ODBCInternalException(L"FreeNonStmtDescInConn");
    }

    SQLRETURN ConnectionState3::SQLGetFunctions(Connection&, SQLUSMALLINT, SQLUSMALLINT*)
    {
        ThrowFuncSeqErr();
    }

    void ConnectionState3::SQLNativeSqlW(Connection&, SQLWCHAR*, SQLINTEGER, SQLWCHAR*, SQLINTEGER, SQLINTEGER*)
    {
        ThrowNoEstConn();
    }

    void ConnectionState3::SQLGetConnectAttr(Connection&, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
    {
        ThrowFuncSeqErr();
    }

    void ConnectionState3::SQLSetConnectAttr(Connection&, SQLINTEGER, SQLPOINTER, SQLINTEGER)
    {
        ThrowFuncSeqErr();
    }
}
}
