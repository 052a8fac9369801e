/*
 * Answers a descriptor's questions about its surroundings by asking the statement anew on each
 * call, so nothing is cached and an answer can change between calls. Two answers come from
 * elsewhere: the semantics from the process-wide driver, and the pushed-parameter decision from a
 * static Statement function.
 */
#include "Descriptor/StatementDescriptorContext.h"

#include "Attributes/StatementAttributes.h"
#include "Connection/Connection.h"
#include "DSI/IConnection.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Driver/Driver.h"
#include "Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlCData.h"

using namespace Orvex::ODBC;
using namespace Orvex::Support;

Orvex::DSI::IConnection& StatementDescriptorContext::GetDSIConnection()
{
    // Needs a statement whose parent connection already has its DSI connection, as neither pointer
    // is tested.
    return *m_statement.GetParentConnection()->GetDSIConnection();
}

Connection* StatementDescriptorContext::GetParentConnection()
{
    return m_statement.GetParentConnection();
}

CriticalSection& StatementDescriptorContext::GetCriticalSection()
{
    return m_statement.GetCriticalSection();
}

std::uint32_t StatementDescriptorContext::GetODBCVersion()
{
    return m_statement.GetDiagManager().GetODBCVersion();
}

SQLULEN StatementDescriptorContext::GetUseBookmarks()
{
    StatementAttributes* attributes = m_statement.GetAttributes();
    // Missing attributes and an unset bookmark attribute both read as 0, which is SQL_UB_OFF in
    // ODBC.
    if (nullptr == attributes)
    {
        return 0;
    }
    const AttributeData* value = attributes->GetAttribute(SQL_ATTR_USE_BOOKMARKS);
    return (nullptr == value) ? 0 : static_cast<SQLULEN>(value->GetUIntNativeValue());
}

DiagManager& StatementDescriptorContext::GetDiagManager()
{
    return m_statement.GetDiagManager();
}

ImplParamDescriptor& StatementDescriptorContext::GetIPD()
{
    return *m_statement.GetIPD();
}

AppDescriptor& StatementDescriptorContext::GetAPD()
{
    // The current APD can be replaced through SQL_ATTR_APP_PARAM_DESC, so ask again rather than
    // keep the reference.
    return *m_statement.GetCurrentAPD();
}

Orvex::DSI::ODBCSemantics* StatementDescriptorContext::GetODBCSemantics()
{
    Driver* driver = Driver::GetDriverUnchecked();
    // No driver gives null, but a driver without semantics makes GetSemantics throw.
    return (nullptr == driver) ? nullptr : &driver->GetSemantics();
}

Orvex::DSI::IStatement* StatementDescriptorContext::GetDSIStatement()
{
    return m_statement.GetDSIStatement();
}

bool StatementDescriptorContext::IsAwaitingData()
{
    return m_statement.IsAwaitingData();
}

bool StatementDescriptorContext::ShouldQELHandlePushedParamsFor(
    const SqlTypeMetadata& in_sqlType,
    const AppDescriptorRecord& in_apdRecord)
{
    return Statement::ShouldQELHandlePushedParamsFor(in_sqlType, *in_apdRecord.GetSqlCData().GetMetadata());
}
