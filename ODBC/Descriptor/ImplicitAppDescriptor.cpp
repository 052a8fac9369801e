/*
 * Builds application descriptors marked SQL_DESC_ALLOC_AUTO, either from a statement or from a
 * lock and connections passed in, and reports whether the statement behind one is awaiting data.
 */
#include "Descriptor/ImplicitAppDescriptor.h"

#include "Connection/Connection.h"
#include "Statement/Statement.h"

using namespace Orvex::ODBC;
using namespace Orvex::Support;

// The statement is dereferenced while the base arguments are built, so it must be non-null and
// already have its parent connection and DSI connection.
ImplicitAppDescriptor::ImplicitAppDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    bool in_hasBookmark,
    Statement* in_statement) :
    AppDescriptor(
        in_messageSource,
        in_log,
        in_statement->GetCriticalSection(),
        in_statement->GetParentConnection(),
        *in_statement->GetParentConnection()->GetDSIConnection(),
        in_hasBookmark,
        SQL_DESC_ALLOC_AUTO),
    m_statement(in_statement)
{
}

// With no statement behind it, such a descriptor answers false from IsUsedWhileDataAwaited.
ImplicitAppDescriptor::ImplicitAppDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    bool in_hasBookmark,
    CriticalSection& in_criticalSection,
    Connection* in_parentConnection,
    DSI::IConnection& in_dsiConnection) :
    AppDescriptor(
        in_messageSource,
        in_log,
        in_criticalSection,
        in_parentConnection,
        in_dsiConnection,
        in_hasBookmark,
        SQL_DESC_ALLOC_AUTO),
    m_statement(nullptr)
{
}

ImplicitAppDescriptor::~ImplicitAppDescriptor()
{
}

bool ImplicitAppDescriptor::IsUsedWhileDataAwaited()
{
    // The null test has to come first, as m_statement is null after the second constructor.
    return (nullptr != m_statement) && m_statement->IsAwaitingData();
}
