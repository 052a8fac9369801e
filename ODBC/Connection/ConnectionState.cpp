#include "Connection/ConnectionState.h"

#include "Attributes/Attributes.h"
#include "Attributes/ConnectionAttributes.h"
#include "Attributes/EnvironmentAttributes.h"
#include "CInterface/CInterfaceUtilities.h"
#include "Connection/Connection.h"
#include "Connection/ODBCFunctionsHelper.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/ODBCSemantics.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/Descriptor.h"
#include "Descriptor/ExplicitAppDescriptor.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Exceptions/ODBCInternalException.h"
#include "OrvexWStringHelper.h"
#include "Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/IODBCStringConverter.h"
#include "Support/Platform.h"

#include <sqlext.h>
#include <cstdint>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "ConnectionState";

        std::uint32_t PointerAsUInt32(SQLPOINTER in_value)
        {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
        }

        bool AttributeIsOne(const AttributeData* in_value)
        {
            if (nullptr == in_value)
            {
                return true;
            }
            switch (in_value->GetType())
            {
                case ATTR_UINT16:
                case ATTR_UINT32:
                    return 1 == in_value->GetUInt32Value();
                case ATTR_INT16:
                case ATTR_INT32:
                    return 1 == in_value->GetInt32Value();
                case ATTR_UINT_NATIVE:
                    return 1 == in_value->GetUIntNativeValue();
                case ATTR_INT_NATIVE:
                    return 1 == in_value->GetIntNativeValue();
                default:
                    return false;
            }
        }

        std::uint32_t AsUInt32(const AttributeData* in_value)
        {
            switch (in_value->GetType())
            {
                case ATTR_UINT16:
                case ATTR_UINT32:
                    return in_value->GetUInt32Value();
                case ATTR_INT16:
                case ATTR_INT32:
                    return static_cast<std::uint32_t>(in_value->GetInt32Value());
                case ATTR_UINT_NATIVE:
                    return static_cast<std::uint32_t>(in_value->GetUIntNativeValue());
                case ATTR_INT_NATIVE:
                    return static_cast<std::uint32_t>(in_value->GetIntNativeValue());
                default:
                    return 0;
            }
        }

    }

    orvex_wstring ConnectionState::ToWString(const SQLWCHAR* in_text, SQLINTEGER in_length)
    {
        orvex_wstring result;
        if (nullptr == in_text)
        {
            return result;
        }
        Platform* platform = Platform::GetPlatform();
        ORVEX_ASSERT_THROW(platform);
        platform->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(in_text, in_length, false, result, false);
        return result;
    }

    orvex_wstring ConnectionState::ConnectionStringOf(const SQLWCHAR* in_text, SQLSMALLINT in_length)
    {
        orvex_wstring text = ToWString(in_text, in_length);
        CInterfaceUtilities::CheckSmallLength(text.GetLength());
        return text;
    }

    // ---- refusals ---------------------------------------------------------------------------

    void ConnectionState::ThrowNoEstConn()
    {
        throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, L"NoEstConn");
    }

    void ConnectionState::ThrowConnAlreadyEst()
    {
        throw ErrorException(DIAG_CONN_NAME_IN_USE, ODBC_ERROR, L"ConnAlreadyEst");
    }

    void ConnectionState::ThrowFuncSeqErr()
    {
        throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, L"FuncSeqErr");
    }

    void ConnectionState::ThrowAttrCantBeSetNow()
    {
        throw ErrorException(DIAG_ATTR_CANT_BE_SET, ODBC_ERROR, L"AttrCantBeSetNow");
    }

    void ConnectionState::ThrowInvalidTransState()
    {
        throw ErrorException(DIAG_INVALID_TRANSACTION_STATE, ODBC_ERROR, L"InvalidTransState");
    }

    void ConnectionState::ThrowInvalidTransType()
    {
        throw ErrorException(DIAG_INVALID_TRANSACTION_OPCODE, ODBC_ERROR, L"InvalidTransType");
    }

    // ---- shared behaviours --------------------------------------------------------------------

    SQLRETURN ConnectionState::SQLAllocHandle(
        Connection& in_connection,
        SQLSMALLINT HandleType,
        SQLHANDLE InputHandle,
        SQLHANDLE* OutputHandlePtr)
    {
        (void) InputHandle;
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLAllocHandle");
        ORVEX_ASSERT_THROW(OutputHandlePtr);
        Driver* driver = Driver::GetDriverUnchecked();
        if (SQL_HANDLE_STMT == HandleType)
        {
            AutoPtr<Statement> statement(new Statement(&in_connection));
            const SQLHANDLE handle = driver->RegisterStatement(statement.Get());
            *OutputHandlePtr = handle;
            try
            {
                in_connection.AddStatement(statement.Get());
            }
            catch (...)
            {
                driver->UnregisterStatement(handle);
                throw;
            }
            statement.Detach();
            return SQL_SUCCESS;
        }
        if (SQL_HANDLE_DESC == HandleType)
        {
            AutoPtr<ExplicitAppDescriptor> descriptor(new ExplicitAppDescriptor(
                in_connection.GetDSIConnection()->GetMessageSource(), in_connection.GetLog(), &in_connection));
            const SQLHANDLE handle = driver->RegisterAppDescriptor(descriptor.Get());
            *OutputHandlePtr = handle;
            try
            {
                DiagManager& diag = descriptor->GetDiagManager();
                diag.SetLocale(in_connection.GetDiagManager().GetLocale());
                diag.SetODBCVersion(in_connection.GetDiagManager().GetODBCVersion());
                in_connection.AddExplicitAppDescriptor(descriptor.Get());
            }
            catch (...)
            {
                driver->UnregisterAppDescriptor(handle);
                throw;
            }
            descriptor.Detach();
            return SQL_SUCCESS;
        }
        throw ODBCInternalException(L"AllocNonStmtDescInConn");
    }

    SQLRETURN ConnectionState::SQLCancelHandle(Connection& in_connection)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLCancelHandle");
        if (in_connection.IsInCancelableFunction())
        {
            in_connection.GetDSIConnection()->OnCancel();
        }
        return SQL_SUCCESS;
    }

    SQLRETURN ConnectionState::SQLEndTran(Connection& in_connection, SQLSMALLINT, SQLSMALLINT)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLEndTran");
        return SQL_SUCCESS;
    }

    SQLRETURN ConnectionState::SQLExecute(Connection& in_connection, Statement& in_statement)
    {
        return DoExecutionBracket(in_connection, in_statement, false, nullptr, 0);
    }

    SQLRETURN ConnectionState::SQLExecDirectW(
        Connection& in_connection,
        Statement& in_statement,
        SQLWCHAR* StatementText,
        SQLINTEGER TextLength)
    {
        return DoExecutionBracket(in_connection, in_statement, true, StatementText, TextLength);
    }

    SQLRETURN ConnectionState::DoExecutionBracket(
        Connection& in_connection,
        Statement& in_statement,
        bool in_direct,
        SQLWCHAR* StatementText,
        SQLINTEGER TextLength)
    {
        ConnectionTransactionManager::NotifyExecuting guard(in_connection.GetTransactionManager());
        if (!in_connection.BeginTransaction(&in_statement))
        {
            return SQL_ERROR;
        }
        SQLRETURN result = SQL_ERROR;
        try
        {
            result = in_direct ? in_statement.SQLExecDirectW(StatementText, TextLength) : in_statement.SQLExecute();
        }
        catch (...)
        {
            in_connection.CompleteStatementTransactions();
            throw;
        }
        if (!in_connection.IsTransactionInProgress())
        {
            in_connection.CompleteStatementTransactions();
        }
        return result;
    }

    SQLRETURN ConnectionState::DoCatalogBracket(
        Connection& in_connection,
        Statement& in_statement,
        CatalogFunctionId in_functionId,
        const std::vector<Support::Variant>& in_arguments)
    {
        if (!in_connection.BeginTransaction(&in_statement))
        {
            return SQL_ERROR;
        }
        return in_statement.ExecuteCatalogFunction(in_functionId, in_arguments);
    }

    void ConnectionState::SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLFreeHandle");
        Driver* driver = Driver::GetDriverUnchecked();
        if (SQL_HANDLE_STMT == HandleType)
        {
            Statement* statement = driver->m_statementHandleMap->MapHandle(Handle);
            if (nullptr == statement)
            {
                throw ODBCInternalException(L"InvalidStmt");
            }
            in_connection.DeleteStatement(statement);
            return;
        }
        if (SQL_HANDLE_DESC == HandleType)
        {
            AppDescriptor* descriptor = driver->GetAppDescriptor(Handle);
            if (nullptr == descriptor)
            {
                throw ODBCInternalException(L"InvalidAppDesc");
            }
            if (!descriptor->IsExplicit())
            {
                throw ErrorException(DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR, L"FreeImplicitAppDesc");
            }
            // Unregistered first: no call finds the descriptor once it starts going.
            driver->UnregisterAppDescriptor(Handle);
            in_connection.DeleteExplicitAppDescriptor(descriptor);
            return;
        }
        throw ODBCInternalException(L"FreeNonStmtDescInConn");
    }

    SQLRETURN ConnectionState::SQLGetFunctions(Connection& in_connection, SQLUSMALLINT FunctionId, SQLUSMALLINT* SupportedPtr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLGetFunctions");
        if (SQL_API_ODBC3_ALL_FUNCTIONS == FunctionId)
        {
            ODBCFunctionsHelper::GetFunctionsODBC3(SupportedPtr);
        }
        else if (SQL_API_ALL_FUNCTIONS == FunctionId)
        {
            ODBCFunctionsHelper::GetFunctionsODBC2(SupportedPtr);
        }
        else
        {
            ODBCFunctionsHelper::FunctionIsSupported(
                FunctionId, SupportedPtr, in_connection.GetParentEnvironment()->GetODBCVersion());
        }
        return SQL_SUCCESS;
    }

    SQLRETURN ConnectionState::SQLGetInfoW(
        Connection& in_connection,
        SQLUSMALLINT InfoType,
        SQLPOINTER InfoValuePtr,
        SQLSMALLINT BufferLength,
        SQLSMALLINT* StringLengthPtr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLGetInfoW");
        if ((SQL_DRIVER_AWARE_POOLING_SUPPORTED == InfoType) || (10025 == InfoType))
        {
            if (nullptr != InfoValuePtr)
            {
                *static_cast<SQLUINTEGER*>(InfoValuePtr) = 0;
            }
            if (nullptr != StringLengthPtr)
            {
                *StringLengthPtr = 4;
            }
            return SQL_SUCCESS;
        }
        if (SQL_DTC_TRANSITION_COST == InfoType)
        {
            WARNING_LOG_SWALLOW_EXCEPTIONS(in_connection.GetLog(), NS, CLS, "SQLGetInfoW",
                "Optional field not supported: SQL_DTC_TRANSITION_COST (%hu)", static_cast<unsigned short>(InfoType));
            in_connection.GetDiagManager().PostError(
                ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, L"DTCNotSupported"));
            return SQL_ERROR;
        }
        const AttributeData* value = in_connection.GetInfo(InfoType);
        if (nullptr == value)
        {
            WARNING_LOG_SWALLOW_EXCEPTIONS(
                in_connection.GetLog(), NS, CLS, "SQLGetInfoW", "Unknown property %u", static_cast<unsigned>(InfoType));
            in_connection.GetDiagManager().PostError(ErrorException(DIAG_INVALID_INFO_TYPE, ODBC_ERROR,
                L"GetInfoPropNotFound", std::vector<orvex_wstring>(1, orvex_wstring(std::to_string(InfoType)))));
            return SQL_ERROR;
        }
        if (SQL_CURSOR_SENSITIVITY == InfoType)
        {
            // The value is held at the width of its own type, a native one included.
            union
            {
                SQLULEN m_native;
                SQLUINTEGER m_32;
                SQLUSMALLINT m_16;
            } held = {};
            SQLINTEGER length = 0;
            Attributes::ExtractAttrData(&in_connection.GetDiagManager(), value, sizeof(held), &held, &length);
            const SQLINTEGER number = (sizeof(SQLULEN) == static_cast<std::size_t>(length))
                ? static_cast<SQLINTEGER>(held.m_native)
                : (4 == length) ? static_cast<SQLINTEGER>(held.m_32) : static_cast<SQLINTEGER>(held.m_16);
            if (nullptr != InfoValuePtr)
            {
                *static_cast<SQLINTEGER*>(InfoValuePtr) = number;
            }
            if (nullptr != StringLengthPtr)
            {
                *StringLengthPtr = 4;
            }
            return SQL_SUCCESS;
        }
        CInterfaceUtilities::GetInfoSqlType(InfoType);
        SQLINTEGER length = 0;
        Attributes::ExtractAttrData(&in_connection.GetDiagManager(), value, BufferLength, InfoValuePtr, &length);
        if (nullptr != StringLengthPtr)
        {
            *StringLengthPtr = static_cast<SQLSMALLINT>(length);
        }
        return SQL_SUCCESS;
    }

    void ConnectionState::SQLNativeSqlW(
        Connection& in_connection,
        SQLWCHAR* InStatementText,
        SQLINTEGER TextLength1,
        SQLWCHAR* OutStatementText,
        SQLINTEGER BufferLength,
        SQLINTEGER* TextLength2Ptr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLNativeSqlW");
        const orvex_wstring input = ToWString(InStatementText, TextLength1);
        DEBUG_LOG(in_connection.GetLog(), NS, CLS, "SQLNativeSqlW", "Query Before: %s", input.GetAsUTF8().c_str());
        orvex_wstring output;
        in_connection.GetDSIConnection()->ToNativeSQL(input, output);
        DEBUG_LOG(in_connection.GetLog(), NS, CLS, "SQLNativeSqlW", "Query After: %s", output.GetAsUTF8().c_str());
        // SQLINTEGER is not int32_t everywhere (long on 32-bit x86).
        std::int32_t length = 0;
        OrvexWStringHelper::ExtractWStringForODBCReturnValue(output, true, OutStatementText,
            static_cast<std::int32_t>(BufferLength), TextLength2Ptr ? &length : nullptr,
            &in_connection.GetDiagManager(), nullptr);
        if (TextLength2Ptr)
        {
            *TextLength2Ptr = static_cast<SQLINTEGER>(length);
        }
    }

    void ConnectionState::SQLGetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER BufferLength,
        SQLINTEGER* StringLengthPtr)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLGetConnectAttr");
        in_connection.GetAttributes()->GetAttribute(Attribute, ValuePtr, BufferLength, StringLengthPtr);
    }

    void ConnectionState::SQLSetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER StringLength)
    {
        ENTRANCE_LOG(in_connection.GetLog(), NS, CLS, "SQLSetConnectAttr");
        ConnectionAttributes* connectionAttr = in_connection.GetAttributes();
        ORVEX_ASSERT_THROW(connectionAttr);
        switch (Attribute)
        {
            case SQL_ATTR_AUTOCOMMIT:
            {
                const std::uint32_t value = PointerAsUInt32(ValuePtr);
                if ((0 != value) || in_connection.IsTransactionsSupported())
                {
                    connectionAttr->SetAttribute(Attribute, ValuePtr, StringLength);
                    const AttributeData* attrData = connectionAttr->GetAttributeData(SQL_ATTR_AUTOCOMMIT);
                    ORVEX_ASSERT_THROW(attrData);
                    in_connection.SetAutocommitEnabled(AttributeIsOne(attrData));
                    // An explicit setting replaces an earlier request made before connecting.
                    in_connection.SetDelayedAutocommitOff(false);
                    return;
                }
                if (in_connection.IsConnected())
                {
                    const AttributeData* readOnlyAttrData = in_connection.GetInfo(SQL_DATA_SOURCE_READ_ONLY);
                    ORVEX_ASSERT_THROW(readOnlyAttrData);
                    if ((ATTR_WSTRING == readOnlyAttrData->GetType()) &&
                        (readOnlyAttrData->GetWStringValue() == orvex_wstring(L"Y")))
                    {
                        return;
                    }
                    if (Driver::GetDriverUnchecked()->GetSemantics().AllowFakeTransactions(in_connection.GetDSIConnection()))
                    {
                        return;
                    }
                    throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, L"TransNotSupported");
                }
                DSI::IDriver* driver = in_connection.GetParentEnvironment()->GetDSIEnvironment()->GetParentDriver();
                const AttributeData* noDelay =
                    (nullptr != driver) ? driver->GetProperty(DSI::DSI_DRIVER_NO_DELAYED_AUTOCOMMIT_OFF) : nullptr;
                if ((nullptr == noDelay) || (1 != AsUInt32(noDelay)))
                {
                    in_connection.SetDelayedAutocommitOff(true);
                }
                throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, L"TransNotSupported");
            }
            case SQL_ATTR_CURRENT_CATALOG:
                if (in_connection.HasOpenCursors())
                {
                    throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, L"InvalidCursorStateSetCatalog");
                }
                break;
            case SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE:
                if (!in_connection.GetDiagManager().IsAtLeastODBCVersion(380))
                {
                    throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, L"InvalidAttrIdent",
                        std::vector<orvex_wstring>(1, orvex_wstring(L"SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE")));
                }
                break;
            case 1041:
            case 1042:
                if (DMCharacteristicsSingleton::IsSet() && (nullptr != DMCharacteristicsSingleton::GetInstance()) &&
                    (DMCharacteristicsSingleton::GetInstance()->GetName() == DDDM_NAME))
                {
                    return;
                }
                break;
            default:
                break;
        }
        connectionAttr->SetAttribute(Attribute, ValuePtr, StringLength);
    }

    bool ConnectionState::IsReset(SQLINTEGER Attribute, SQLPOINTER ValuePtr)
    {
        return (SQL_ATTR_RESET_CONNECTION == Attribute) &&
            (SQL_RESET_CONNECTION_YES == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ValuePtr)));
    }

    void ConnectionState::FreeStatementsBeforeReset(Connection& in_connection)
    {
        // A driver manager resets a connection it pools at the application's SQLDisconnect, which
        // frees the statements, without freeing them in the driver first.
        if (in_connection.HasStatements())
        {
            in_connection.DeleteAllStatements();
        }
    }

    SQLRETURN ConnectionState::DoDisconnect(Connection& in_connection)
    {
        in_connection.GetDSIConnection()->Disconnect();
        in_connection.GetDSIConnection()->SetProperty(
            DSI::DSI_CONN_CONNECTION_STRING, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"")));
        return SQL_SUCCESS;
    }

    SQLRETURN ConnectionState::DoEndTran(
        Connection& in_connection,
        SQLSMALLINT OriginHandleType,
        SQLSMALLINT CompletionType,
        bool in_c6)
    {
        if ((SQL_COMMIT != CompletionType) && (SQL_ROLLBACK != CompletionType))
        {
            ThrowInvalidTransType();
        }
        if (in_c6 && (SQL_HANDLE_ENV != OriginHandleType) && (SQL_HANDLE_DBC != OriginHandleType))
        {
            ORVEX_THROW_ASSERTION("%s", "(SQL_HANDLE_ENV == OriginHandleType) || (SQL_HANDLE_DBC == OriginHandleType)");
        }
        if (SQL_COMMIT == CompletionType)
        {
            in_connection.CommitAllTransactions(false);
        }
        else
        {
            in_connection.RollbackAllTransactions(false);
        }
        if (!in_c6 || (SQL_HANDLE_ENV != OriginHandleType))
        {
            return SQL_SUCCESS;
        }
        const AttributeData* behaviour =
            in_connection.GetInfo((SQL_COMMIT == CompletionType) ? SQL_CURSOR_COMMIT_BEHAVIOR : SQL_CURSOR_ROLLBACK_BEHAVIOR);
        if ((nullptr != behaviour) && in_connection.HasStatements() && (SQL_CB_PRESERVE == AsUInt32(behaviour)))
        {
            return in_connection.BeginTransaction(nullptr) ? SQL_SUCCESS : SQL_ERROR;
        }
        return SQL_SUCCESS;
    }
}
}
