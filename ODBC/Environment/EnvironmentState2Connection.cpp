#include "Environment/EnvironmentState2Connection.h"

#include "Connection/Connection.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Environment/EnvironmentState1Allocated.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Task/CallGuard.h"

#include <sqlext.h>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    EnvironmentState2Connection::EnvironmentState2Connection(Environment* in_environment) :
        EnvironmentState(in_environment)
    {
    }

    EnvironmentState::Result EnvironmentState2Connection::SQLAllocHandle(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_inputHandle,
        SQLHANDLE* out_outputHandle)
    {
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState2Connection", "SQLAllocHandle");
        DoSQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
        return Result(nullptr, SQL_SUCCESS);
    }

    EnvironmentState::Result EnvironmentState2Connection::SQLEndTran(SQLSMALLINT in_completionType)
    {
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState2Connection", "SQLEndTran");
        if ((SQL_COMMIT != in_completionType) && (SQL_ROLLBACK != in_completionType))
        {
            throw ErrorException(DIAG_INVALID_TRANSACTION_OPCODE, ODBC_ERROR, L"InvalidTransType");
        }
        try
        {
            const SQLRETURN rc = (SQL_COMMIT == in_completionType) ? m_environment->CommitAllTransactions()
                                                                   : m_environment->RollbackAllTransactions();
            return Result(nullptr, rc);
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(m_environment->GetLog(), __FILE__, "Orvex::ODBC",
                    "EnvironmentState2Connection", "SQLEndTran", __LINE__);
            }
            catch (...)
            {
            }
            // The failure is explained by a record on the environment.
            m_environment->GetDiagManager().PostError(CallGuard::CurrentExceptionAsError());
            return Result(nullptr, SQL_ERROR);
        }
    }

    EnvironmentState* EnvironmentState2Connection::SQLFreeHandle(SQLSMALLINT, SQLHANDLE in_handle)
    {
        Driver* driver = Driver::GetDriverUnchecked();
        Connection* connection = driver->m_connectionHandleMap->MapHandle(in_handle);
        if ((nullptr == connection) || (connection->GetParentEnvironment() != m_environment))
        {
            throw ODBCInternalException(L"InvalidConn");
        }
        // Unregistered first: no call finds the connection once it starts going.
        driver->UnregisterConnection(in_handle);
        m_environment->DeleteConnection(connection);
        if (0 == m_environment->NumAssociatedConnections())
        {
            try
            {
                return new EnvironmentState1Allocated(m_environment);
            }
            catch (...)
            {
                try
                {
                    ErrorException::LogCurrentException(m_environment->GetLog(), __FILE__, "Orvex::ODBC",
                        "EnvironmentState2Connection", "SQLFreeHandle", __LINE__);
                }
                catch (...)
                {
                }
            }
        }
        return nullptr;
    }

    void EnvironmentState2Connection::SQLSetEnvAttr(SQLINTEGER, SQLPOINTER, SQLINTEGER)
    {
        throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, L"FuncSeqErr");
    }
}
}
