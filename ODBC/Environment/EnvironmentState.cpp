#include "Environment/EnvironmentState.h"

#include "Attributes/EnvironmentAttributes.h"
#include "Connection/Connection.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ICredentialFactory.h"
#include "Support/ICredentials.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    EnvironmentState::EnvironmentState(Environment* in_environment) : m_environment(in_environment)
    {
        ORVEX_ASSERT_THROW(m_environment);
    }

    EnvironmentState::~EnvironmentState()
    {
    }

    void EnvironmentState::SQLGetEnvAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength)
    {
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState", "SQLGetEnvAttr");
        m_environment->GetAttributes()->GetAttribute(in_attribute, out_value, in_bufferLength, out_stringLength);
    }

    Connection* EnvironmentState::DoSQLAllocHandle(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_inputHandle,
        SQLHANDLE* out_outputHandle)
    {
        (void) in_inputHandle;
        ENTRANCE_LOG(m_environment->GetLog(), "Orvex::ODBC", "EnvironmentState", "DoSQLAllocHandle");
        if (SQL_HANDLE_DBC != in_handleType)
        {
            throw ODBCInternalException(L"AllocNonConnInEnv");
        }

        DSI::IEnvironment* dsiEnvironment = m_environment->GetDSIEnvironment();
        DSI::IDriver* dsiDriver = dsiEnvironment->GetParentDriver();
        bool withCredentials = false;
        if (nullptr != dsiDriver)
        {
            const AttributeData* property = dsiDriver->GetProperty(DSI::DSI_DRIVER_CONNECT_WITH_CREDENTIALS);
            if (nullptr != property)
            {
                const std::uint32_t bits = ((ATTR_UINT32 == property->GetType()) || (ATTR_UINT16 == property->GetType()))
                    ? property->GetUInt32Value()
                    : static_cast<std::uint32_t>(property->GetInt32Value());
                withCredentials = (0 != (bits & 1));
            }
        }

        Support::AutoPtr<ICredentials> credentials;
        if (withCredentials)
        {
            Support::AutoPtr<ICredentialFactory> factory(dsiDriver->CreateCredentialFactory());
            if (factory)
            {
                credentials = factory->GetLocalCredentials();
            }
        }
        Support::AutoPtr<DSI::IConnection> dsiConnection(
            credentials ? dsiEnvironment->CreateConnection(credentials.Get()) : dsiEnvironment->CreateConnection());
        DSI::IConnection* rawDsiConnection = dsiConnection.Get();

        Support::AutoPtr<Connection> connection(
            new Connection(m_environment, std::move(dsiConnection), std::move(credentials)));
        m_environment->AddConnection(connection.Get());
        Connection* result = connection.Detach();
        try
        {
            rawDsiConnection->RegisterWarningListener(&result->GetDiagManager());
            *out_outputHandle = Driver::GetDriver()->RegisterConnection(result);
        }
        catch (...)
        {
            m_environment->DeleteConnection(result);
            throw;
        }
        return result;
    }
}
}
