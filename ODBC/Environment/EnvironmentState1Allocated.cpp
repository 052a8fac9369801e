#include "Environment/EnvironmentState1Allocated.h"

#include "Attributes/EnvironmentAttributes.h"
#include "Connection/Connection.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Environment/EnvironmentState2Connection.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ILogger.h"

namespace Orvex
{
namespace ODBC
{
    EnvironmentState1Allocated::EnvironmentState1Allocated(Environment* in_environment) :
        EnvironmentState(in_environment)
    {
    }

    EnvironmentState::Result EnvironmentState1Allocated::SQLAllocHandle(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_inputHandle,
        SQLHANDLE* out_outputHandle)
    {
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState1Allocated", "SQLAllocHandle");
        Connection* connection = DoSQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
        try
        {
            return Result(new EnvironmentState2Connection(m_environment), SQL_SUCCESS);
        }
        catch (...)
        {
            const SQLHANDLE handle = connection->GetHandle();
            m_environment->DeleteConnection(connection);
            Driver::GetDriverUnchecked()->UnregisterConnection(handle);
            throw;
        }
    }

    EnvironmentState::Result EnvironmentState1Allocated::SQLEndTran(SQLSMALLINT)
    {
        // No connection, so no transaction to end.
        return Result(nullptr, SQL_SUCCESS);
    }

    EnvironmentState* EnvironmentState1Allocated::SQLFreeHandle(SQLSMALLINT, SQLHANDLE)
    {
        throw ODBCInternalException(L"InvalidFreeHandleOperationInEnvAllocState");
    }

    void EnvironmentState1Allocated::SQLSetEnvAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER in_value,
        SQLINTEGER in_stringLength)
    {
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState1Allocated", "SQLSetEnvAttr");
        m_environment->GetAttributes()->SetAttribute(in_attribute, in_value, in_stringLength);
    }
}
}
