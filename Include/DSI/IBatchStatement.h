// What batch execution needs of the statement it runs on. The statement interface's default
// batch body hands itself over through this view.
#pragma once

#include "Support/IWarningListener.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace DSI {

class IQueryExecutor;

class IBatchStatement
{
public:
    // A data engine of the statement, as batch execution drives it.
    class DataEngine
    {
    public:
        virtual ~DataEngine() {}

        // The next Prepare is for a direct execution.
        virtual void SetDirectExecute() = 0;
        // The executor of the text, owned by the caller.
        virtual Support::AutoPtr<IQueryExecutor> Prepare(const Support::orvex_wstring& in_sqlQuery, bool in_isAutoIpd) = 0;
    };

    virtual ~IBatchStatement() {}

    // A new data engine, owned by the caller.
    virtual Support::AutoPtr<DataEngine> CreateDataEngine() = 0;
    virtual Support::IWarningListener* GetWarningListener() = 0;
    virtual void RegisterWarningListener(Support::IWarningListener* in_listener) = 0;
    // The parent connection's translation to native SQL.
    virtual Support::orvex_wstring ToNativeSQL(const Support::orvex_wstring& in_sqlQuery) = 0;
    // The statement's logger; may be null.
    virtual Support::ILogger* GetLog() = 0;

    // The connection's stop-on-error property (bit 0 ends a batch at the first failed text).
    virtual std::uint32_t GetStopOnError() = 0;
    // The driver's native-SQL-before-prepare property (1: on).
    virtual std::int32_t GetNativeSqlBeforePrepare() = 0;
    // The driver's query-logging property: 0 off, 1 to 6 the log level of the query lines.
    virtual std::int32_t GetLogQueryAtPrepare() = 0;
};

} // namespace DSI
} // namespace Orvex
