#include "Environment/Environment.h"

#include "Attributes/EnvironmentAttributes.h"
#include "Connection/Connection.h"
#include "Driver/Driver.h"
#include "Environment/EnvironmentState1Allocated.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Task/CallGuard.h"

#include <sqlext.h>
#include <algorithm>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "Environment";
    }

    const std::map<std::int32_t, std::string> Environment::s_envAttrStrings = {
        {0, "SQL_MAX_DRIVER_CONNECTIONS"},
        {200, "SQL_ATTR_ODBC_VERSION"},
        {201, "SQL_ATTR_CONNECTION_POOLING"},
        {202, "SQL_ATTR_CP_MATCH"},
        {203, "SQL_ATTR_APPLICATION_KEY"},
        {204, "SQL_ATTR_PRIVATE_DRIVER_LOCATION"},
        {10001, "SQL_ATTR_OUTPUT_NTS"},
    };

    const char* Environment::GetEnvAttrName(std::int32_t in_attribute)
    {
        std::map<std::int32_t, std::string>::const_iterator it = s_envAttrStrings.find(in_attribute);
        return (it == s_envAttrStrings.end()) ? "Unknown Attribute" : it->second.c_str();
    }

    Environment::Environment(Support::AutoPtr<DSI::IEnvironment> in_dsiEnvironment) :
        m_dsiEnvironment(std::move(in_dsiEnvironment)),
        m_openTransactionCount(0),
        m_state(new EnvironmentState1Allocated(this)),
        m_log(m_dsiEnvironment->GetLog()),
        m_diagManager(m_dsiEnvironment->GetMessageSource()),
        m_attributes(new EnvironmentAttributes(this))
    {
    }

    Environment::~Environment()
    {
        for (Connection* connection : m_connections)
        {
            const SQLHANDLE handle = connection->GetHandle();
            delete connection;
            try
            {
                if (ObjectWithHandle::InvalidHandleValue() != handle)
                {
                    Driver::GetDriverUnchecked()->UnregisterConnection(handle);
                }
            }
            catch (...)
            {
            }
        }
        m_connections.clear();
        m_state = nullptr;
        m_attributes = nullptr;
        m_dsiEnvironment = nullptr;
    }

    Support::SharedPtr<DSI::IMessageSource> Environment::GetMessageSource()
    {
        return m_dsiEnvironment->GetMessageSource();
    }

    void Environment::ApplyNextState(EnvironmentState* in_nextState)
    {
        if ((nullptr != in_nextState) && (in_nextState != m_state.Get()))
        {
            m_state.Attach(in_nextState);
        }
    }

    namespace
    {
        // Posts the exception being handled and logs it; the method then returns SQL_ERROR.
        SQLRETURN PostCurrent(DiagManager& io_diag, ILogger* in_log, const char* in_function)
        {
            ErrorException error = CallGuard::CurrentExceptionAsError();
            try
            {
                Impl::TraceError("", in_function, __FILE__, __LINE__, error);
                ERROR_LOG(in_log, NS, CLS, in_function, error);
            }
            catch (...)
            {
            }
            io_diag.PostError(error);
            return SQL_ERROR;
        }

        SQLRETURN WithInfo(SQLRETURN in_result, const DiagManager& in_diag)
        {
            return ((SQL_SUCCESS == in_result) && in_diag.HasWarningPosted()) ? SQL_SUCCESS_WITH_INFO : in_result;
        }
    }

    SQLRETURN Environment::SQLAllocHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SQLAllocHandle");
        m_diagManager.Clear();
        try
        {
            CriticalSectionLock lock(m_entryLock);
            EnvironmentState::Result result = m_state->SQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
            ApplyNextState(result.first);
            return WithInfo(result.second, m_diagManager);
        }
        catch (...)
        {
            try
            {
                ErrorException error(DIAG_GENERAL_ERROR,
                    LocalizableDiagnosticBuilder(ODBC_ERROR, L"GenErr1", 1)
                        .AddParameter(ErrorException::GetCurrentExceptionLocalizableDiagnostic())
                        .Build());
                try
                {
                    Impl::TraceError("", "SQLAllocHandle", __FILE__, __LINE__, error);
                    ERROR_LOG(m_log, NS, CLS, "SQLAllocHandle", error);
                }
                catch (...)
                {
                }
                m_diagManager.PostError(error);
            }
            catch (...)
            {
                return PostCurrent(m_diagManager, m_log, "SQLAllocHandle");
            }
            return SQL_ERROR;
        }
    }

    SQLRETURN Environment::SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SQLFreeHandle");
        m_diagManager.Clear();
        try
        {
            CriticalSectionLock lock(m_entryLock);
            ApplyNextState(m_state->SQLFreeHandle(in_handleType, in_handle));
            return SQL_SUCCESS;
        }
        catch (...)
        {
            return PostCurrent(m_diagManager, m_log, "SQLFreeHandle");
        }
    }

    SQLRETURN Environment::SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SQLSetEnvAttr");
        m_diagManager.Clear();
        try
        {
            INFO_LOG(m_log, NS, CLS, "SQLSetEnvAttr", "Attribute: %s (%ld)", GetEnvAttrName(in_attribute),
                static_cast<long>(in_attribute));
            CriticalSectionLock lock(m_entryLock);
            m_state->SQLSetEnvAttr(in_attribute, in_value, in_stringLength);
            return WithInfo(SQL_SUCCESS, m_diagManager);
        }
        catch (...)
        {
            return PostCurrent(m_diagManager, m_log, "SQLSetEnvAttr");
        }
    }

    SQLRETURN Environment::SQLGetEnvAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SQLGetEnvAttr");
        m_diagManager.Clear();
        try
        {
            INFO_LOG(m_log, NS, CLS, "SQLGetEnvAttr", "Attribute: %s (%ld)", GetEnvAttrName(in_attribute),
                static_cast<long>(in_attribute));
            CriticalSectionLock lock(m_entryLock);
            m_state->SQLGetEnvAttr(in_attribute, out_value, in_bufferLength, out_stringLength);
            return WithInfo(SQL_SUCCESS, m_diagManager);
        }
        catch (const NoDataException&)
        {
            return SQL_NO_DATA;
        }
        catch (...)
        {
            return PostCurrent(m_diagManager, m_log, "SQLGetEnvAttr");
        }
    }

    SQLRETURN Environment::SQLEndTran(SQLSMALLINT in_completionType)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SQLEndTran");
        m_diagManager.Clear();
        try
        {
            CriticalSectionLock lock(m_entryLock);
            EnvironmentState::Result result = m_state->SQLEndTran(in_completionType);
            ApplyNextState(result.first);
            return WithInfo(result.second, m_diagManager);
        }
        catch (...)
        {
            return PostCurrent(m_diagManager, m_log, "SQLEndTran");
        }
    }

    void Environment::AddConnection(Connection* in_connection)
    {
        m_connections.push_back(in_connection);
    }

    void Environment::DeleteConnection(Connection* in_connection)
    {
        std::vector<Connection*>::iterator it = std::find(m_connections.begin(), m_connections.end(), in_connection);
        if (it == m_connections.end())
        {
            return;
        }
        m_connections.erase(it);
        delete in_connection;
    }

    void Environment::BeginTransaction(Connection& in_connection)
    {
        const AttributeData* multiple = in_connection.GetInfo(SQL_MULTIPLE_ACTIVE_TXN);
        const bool multipleAllowed = (nullptr != multiple) && (ATTR_WSTRING == multiple->GetType()) &&
            (multiple->GetWStringValue() == orvex_wstring(L"Y"));
        CriticalSectionLock lock(m_transactionLock);
        if ((m_openTransactionCount > 0) && !multipleAllowed)
        {
            throw ODBCInternalException(L"MultipleTransNotSupported");
        }
        if (!in_connection.IsTransactionsSupported())
        {
            throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, L"TransNotSupported");
        }
        ++m_openTransactionCount;
    }

    void Environment::FinishTransaction()
    {
        CriticalSectionLock lock(m_transactionLock);
        if (m_openTransactionCount > 0)
        {
            --m_openTransactionCount;
        }
    }

    std::int32_t Environment::GetOpenTransactionCount() const
    {
        CriticalSectionLock lock(m_transactionLock);
        return m_openTransactionCount;
    }

    SQLRETURN Environment::CommitAllTransactions()
    {
        return CompleteAllTransactions(SQL_COMMIT);
    }

    SQLRETURN Environment::RollbackAllTransactions()
    {
        return CompleteAllTransactions(SQL_ROLLBACK);
    }

    SQLRETURN Environment::CompleteAllTransactions(SQLSMALLINT in_completionType)
    {
        CriticalSectionLock lock(m_entryLock);
        bool failed = false;
        for (Connection* connection : m_connections)
        {
            // A connection inherited through a fork ends its transaction in the process that made it.
            if (connection->IsInherited() || !connection->IsTransactionInProgress())
            {
                continue;
            }
            const SQLRETURN rc = connection->SQLEndTran(SQL_HANDLE_ENV, in_completionType, &m_diagManager);
            if ((SQL_SUCCESS != rc) && (SQL_SUCCESS_WITH_INFO != rc))
            {
                failed = true;
            }
        }
        return failed ? SQL_ERROR : SQL_SUCCESS;
    }

    std::int32_t Environment::GetODBCVersion()
    {
        return m_attributes->GetODBCVersion();
    }
}
}
