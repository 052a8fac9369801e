// The descriptor context of a statement: answers from the statement's accessors.
#ifndef ORVEX_ODBC_STATEMENTDESCRIPTORCONTEXT_H
#define ORVEX_ODBC_STATEMENTDESCRIPTORCONTEXT_H

#include "Descriptor/DescriptorContext.h"

namespace Orvex {
namespace ODBC {

class Statement;

// Keeps no state but the statement reference, so each override reflects the statement as it is at
// the time of the call.
class StatementDescriptorContext : public DescriptorContext
{
public:
    explicit StatementDescriptorContext(Statement& in_statement) : m_statement(in_statement) {}

    DSI::IConnection& GetDSIConnection() override;
    Connection* GetParentConnection() override;
    Support::CriticalSection& GetCriticalSection() override;
    std::uint32_t GetODBCVersion() override;
    // Gives 0 when the statement has no attributes or no bookmark value.
    SQLULEN GetUseBookmarks() override;
    DiagManager& GetDiagManager() override;
    ImplParamDescriptor& GetIPD() override;
    AppDescriptor& GetAPD() override;
    // Null when there is no driver, so test the result before use.
    DSI::ODBCSemantics* GetODBCSemantics() override;
    DSI::IStatement* GetDSIStatement() override;
    bool IsAwaitingData() override;
    bool ShouldQELHandlePushedParamsFor(
        const Support::SqlTypeMetadata& in_sqlType,
        const AppDescriptorRecord& in_apdRecord) override;

private:
    // Not owned, and fixed for the life of the context: the statement must outlive it.
    Statement& m_statement;
};

} // namespace ODBC
} // namespace Orvex

#endif
