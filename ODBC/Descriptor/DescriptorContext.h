// What the descriptors and the parameter processing read from the statement that owns them.
// The statement's adapter (StatementDescriptorContext) answers from the statement; tests give
// their own.
#ifndef ORVEX_ODBC_DESCRIPTORCONTEXT_H
#define ORVEX_ODBC_DESCRIPTORCONTEXT_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class CriticalSection;
class SqlTypeMetadata;
} // namespace Support
namespace DSI {
class IConnection;
class ODBCSemantics;
class IStatement;
} // namespace DSI

namespace ODBC {

class AppDescriptor;
class AppDescriptorRecord;
class Connection;
class DiagManager;
class ImplParamDescriptor;

class DescriptorContext
{
public:
    virtual ~DescriptorContext() {}

    virtual DSI::IConnection& GetDSIConnection() = 0;
    // Null where the descriptor was made without an ODBC connection.
    virtual Connection* GetParentConnection() = 0;
    virtual Support::CriticalSection& GetCriticalSection() = 0;
    // 2, 3 or 380: the version that concise types are adapted to.
    virtual std::uint32_t GetODBCVersion() = 0;
    // SQL_ATTR_USE_BOOKMARKS.
    virtual SQLULEN GetUseBookmarks() = 0;
    // The statement's diagnostics.
    virtual DiagManager& GetDiagManager() = 0;
    virtual ImplParamDescriptor& GetIPD() = 0;
    // The APD in effect.
    virtual AppDescriptor& GetAPD() = 0;
    // Null when the driver has none.
    virtual DSI::ODBCSemantics* GetODBCSemantics() = 0;
    virtual DSI::IStatement* GetDSIStatement() = 0;
    // Whether the statement is in the middle of taking data-at-execution values. Called holding
    // no descriptor lock.
    virtual bool IsAwaitingData() = 0;
    // True: the ODBC layer converts and caches a data-at-execution value; false: the data
    // store receives the pieces.
    virtual bool ShouldQELHandlePushedParamsFor(
        const Support::SqlTypeMetadata& in_sqlType,
        const AppDescriptorRecord& in_apdRecord) = 0;
};

} // namespace ODBC
} // namespace Orvex

#endif
