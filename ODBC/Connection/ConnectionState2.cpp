#include "Connection/ConnectionState2.h"

#include "Attributes/ConnectionAttributes.h"
#include "Connection/Connection.h"
#include "ConnectionSettings/ConnectionSettings.h"
#include "ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/ODBCSemantics.h"
#include "Driver/Driver.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"
#include "Support/SQLState.h"

#include <sqlext.h>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "ConnectionState2";

        void PostTruncationWarning(Connection& in_connection)
        {
            in_connection.GetDiagManager().PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, L"StrRightTruncWarn", -1, -1);
        }

        ErrorException UnableToEstConn(const ConnectionSettings& in_settings)
        {
            return ErrorException(DIAG_CLIENT_CANT_CONNECT, ODBC_ERROR, L"UnableToEstConn",
                std::vector<orvex_wstring>(1, in_settings.GetMissingRequiredSettingsAsString()));
        }

        SQLRETURN ResultAfterConnect(Connection& in_connection, SQLRETURN in_result)
        {
            return in_connection.GetDiagManager().HasErrorPosted() ? SQL_ERROR : in_result;
        }
    }

    const char* ConnectionState2::GetName() const
    {
        return "C2";
    }

    ErrorException ConnectionState2::GetAndPostErrorsOnCannotConnect(ConnectionSettings& in_settings, Connection& in_connection)
    {
        const orvex_wstring credentials = in_settings.GetMissingCredentialsAsString(in_connection);
        if (!credentials.IsNull() && (0 != credentials.GetLength()))
        {
            in_connection.GetDiagManager().PostError(ErrorException(
                DIAG_INVALID_AUTH_SPEC, ODBC_ERROR, L"CredentialMissing", std::vector<orvex_wstring>(1, credentials)));
        }
        return UnableToEstConn(in_settings);
    }

    bool ConnectionState2::CallUpdateConnectionSettings()
    {
        DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
        if (nullptr == driver)
        {
            return true;
        }
        const AttributeData* value = driver->GetProperty(DSI::DSI_DRIVER_CALL_UPDATE_CONNECTION_SETTINGS);
        if (nullptr == value)
        {
            return true;
        }
        switch (value->GetType())
        {
            case ATTR_UINT16:
            case ATTR_UINT32:
                return 0 != value->GetUInt32Value();
            case ATTR_INT16:
            case ATTR_INT32:
                return 0 != value->GetInt32Value();
            default:
                return true;
        }
    }

    SQLRETURN ConnectionState2::SQLConnectW(
        Connection& in_connection,
        SQLWCHAR* ServerName,
        SQLSMALLINT NameLength1,
        SQLWCHAR* UserName,
        SQLSMALLINT NameLength2,
        SQLWCHAR* Authentication,
        SQLSMALLINT NameLength3)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLConnectW");
        DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
        Driver::GetDriverUnchecked()->GetSemantics().NotifyConnectionMethod(dsiConnection, DSI::CONNECTION_METHOD_CONNECT);
        const orvex_wstring dsn = ToWString(ServerName, NameLength1);
        if (0 == dsn.GetLength())
        {
            const SQLState dataSourceNotFound("IM002");
            throw ErrorException(dataSourceNotFound, ODBC_ERROR, L"InvalidDSN");
        }
        const orvex_wstring userName = ToWString(UserName, NameLength2);
        const orvex_wstring authentication = ToWString(Authentication, NameLength3);
        dsiConnection->SetAppDialogInfo(false, nullptr);
        ConnectionSettings settings(dsn, userName, authentication, in_connection);
        if (CallUpdateConnectionSettings())
        {
            settings.UpdateSettings(in_connection);
            if (!settings.IsRequiredUnknownSettingsEmpty())
            {
                throw UnableToEstConn(settings);
            }
        }
        in_connection.CompleteConnection(settings);
        return ResultAfterConnect(in_connection, SQL_SUCCESS);
    }

    SQLRETURN ConnectionState2::SQLDriverConnectW(
        Connection& in_connection,
        SQLHWND WindowHandle,
        SQLWCHAR* InConnectionString,
        SQLSMALLINT StringLength1,
        SQLWCHAR* OutConnectionString,
        SQLSMALLINT BufferLength,
        SQLSMALLINT* StringLength2Ptr,
        SQLUSMALLINT DriverCompletion)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLDriverConnectW");
        if (nullptr == InConnectionString)
        {
            throw ODBCInternalException(L"InvalidConnStr");
        }
        DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
        Driver::GetDriverUnchecked()->GetSemantics().NotifyConnectionMethod(
            dsiConnection, DSI::CONNECTION_METHOD_DRIVER_CONNECT);
        dsiConnection->SetAppDialogInfo(SQL_DRIVER_NOPROMPT != DriverCompletion, WindowHandle);
        ConnectionSettings settings(ConnectionStringOf(InConnectionString, StringLength1), in_connection);

        bool prompt = false;
        bool declined = false;
        if (SQL_DRIVER_PROMPT == DriverCompletion)
        {
            if (dsiConnection->CanPrompt(settings.GetConnectionSettingRequest()))
            {
                prompt = true;
            }
            else
            {
                declined = true;
            }
        }
        if (!prompt && ((SQL_DRIVER_NOPROMPT != DriverCompletion) || CallUpdateConnectionSettings()))
        {
            settings.UpdateSettings(in_connection);
            if (!settings.IsRequiredUnknownSettingsEmpty())
            {
                if (SQL_DRIVER_NOPROMPT == DriverCompletion)
                {
                    throw GetAndPostErrorsOnCannotConnect(settings, in_connection);
                }
                const bool completing =
                    (SQL_DRIVER_COMPLETE == DriverCompletion) || (SQL_DRIVER_COMPLETE_REQUIRED == DriverCompletion);
                if (declined || (completing && !dsiConnection->CanPrompt(settings.GetConnectionSettingRequest())))
                {
                    in_connection.GetDiagManager().PostError(GetAndPostErrorsOnCannotConnect(settings, in_connection));
                    throw ErrorException(DIAG_DIALOG_FAILED, ODBC_ERROR, L"UnableToOpenPromptDialog");
                }
                if (completing)
                {
                    prompt = true;
                }
            }
        }
        if (prompt)
        {
            const SQLRETURN promptResult = settings.UpdateSettingsWithDialog(in_connection, WindowHandle, DriverCompletion);
            if (SQL_NO_DATA == promptResult)
            {
                return SQL_NO_DATA;
            }
        }
        bool truncated = false;
        settings.GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr);
        in_connection.CompleteConnection(settings);
        SQLRETURN result = SQL_SUCCESS;
        if (truncated)
        {
            PostTruncationWarning(in_connection);
            result = SQL_SUCCESS_WITH_INFO;
        }
        return ResultAfterConnect(in_connection, result);
    }

    SQLRETURN ConnectionState2::SQLBrowseConnectW(
        Connection& in_connection,
        SQLWCHAR* InConnectionString,
        SQLSMALLINT StringLength1,
        SQLWCHAR* OutConnectionString,
        SQLSMALLINT BufferLength,
        SQLSMALLINT* StringLength2Ptr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLBrowseConnectW");
        if (nullptr == InConnectionString)
        {
            throw ODBCInternalException(L"InvalidConnStr");
        }
        DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
        Driver::GetDriverUnchecked()->GetSemantics().NotifyConnectionMethod(
            dsiConnection, DSI::CONNECTION_METHOD_BROWSE_CONNECT);
        const orvex_wstring input = ConnectionStringOf(InConnectionString, StringLength1);
        dsiConnection->SetAppDialogInfo(false, nullptr);
        AutoPtr<ConnectionSettings> settings(new ConnectionSettings(input, in_connection));
        settings->UpdateSettings(in_connection);

        bool truncated = false;
        if (in_connection.GetDiagManager().HasRecordWithODBC3xState(SQLState("01S00")))
        {
            settings->RemoveExceptDSNOrDriver();
            settings->UpdateSettings(in_connection);
            settings->GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr);
            if (truncated)
            {
                PostTruncationWarning(in_connection);
            }
            in_connection.SetSettings(std::move(settings));
            return SQL_NEED_DATA;
        }
        const bool complete =
            settings->GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr);
        if (!complete)
        {
            if (truncated)
            {
                PostTruncationWarning(in_connection);
            }
            in_connection.SetSettings(std::move(settings));
            return SQL_NEED_DATA;
        }
        // Complete: connect even when the completed string was cut, as the next step does;
        // a further browse step could never finish with nothing left to ask.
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
            in_connection.GetDiagManager().PostError(e);
            settings->RemoveUidPwdSettings();
            settings->UpdateSettings(in_connection);
            truncated = false;
            settings->GetResultConnectionString(in_connection, truncated, OutConnectionString, BufferLength, StringLength2Ptr);
            if (truncated)
            {
                PostTruncationWarning(in_connection);
            }
            in_connection.SetSettings(std::move(settings));
            return SQL_NEED_DATA;
        }
        if (truncated)
        {
            PostTruncationWarning(in_connection);
            return ResultAfterConnect(in_connection, SQL_SUCCESS_WITH_INFO);
        }
        return ResultAfterConnect(in_connection, SQL_SUCCESS);
    }

    SQLRETURN ConnectionState2::SQLExecute(Connection&, Statement&)
    {
        return SQL_INVALID_HANDLE;
    }

    SQLRETURN ConnectionState2::SQLExecDirectW(Connection&, Statement&, SQLWCHAR*, SQLINTEGER)
    {
        return SQL_INVALID_HANDLE;
    }

    void ConnectionState2::SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle)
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

    SQLRETURN ConnectionState2::SQLGetFunctions(Connection&, SQLUSMALLINT, SQLUSMALLINT*)
    {
        ThrowFuncSeqErr();
    }

    void ConnectionState2::SQLNativeSqlW(Connection&, SQLWCHAR*, SQLINTEGER, SQLWCHAR*, SQLINTEGER, SQLINTEGER*)
    {
        ThrowNoEstConn();
    }

    void ConnectionState2::SQLGetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER BufferLength,
        SQLINTEGER* StringLengthPtr)
    {
        try
        {
            ConnectionState::SQLGetConnectAttr(in_connection, Attribute, ValuePtr, BufferLength, StringLengthPtr);
        }
        catch (const NoDataException&)
        {
            if (((Attribute >= SQL_ATTR_ACCESS_MODE) && (Attribute <= SQL_ATTR_TRACEFILE)) ||
                (SQL_ATTR_ODBC_CURSORS == Attribute))
            {
                throw;
            }
            ThrowNoEstConn();
        }
    }

    void ConnectionState2::SQLSetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER StringLength)
    {
        if ((SQL_ATTR_TRANSLATE_LIB == Attribute) || (SQL_ATTR_TRANSLATE_OPTION == Attribute))
        {
            ThrowNoEstConn();
        }
        ConnectionState::SQLSetConnectAttr(in_connection, Attribute, ValuePtr, StringLength);
    }
}
}
