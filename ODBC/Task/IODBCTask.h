// An ODBC call packaged to run once on the thread pool.
#pragma once

#include "Support/ITask.h"

#include <cstdint>

namespace Orvex {
namespace ODBC {

class IODBCTask : public Support::ITask
{
public:
    ~IODBCTask() override {}

    // The ODBC function identifier of the task's call (the SQL_API_ value), the same for both
    // character forms.
    virtual std::uint16_t GetODBCFunctionID() const = 0;

    // True once Run has stored its result.
    virtual bool IsFinished() const = 0;

    // The stored result (SQL_STILL_EXECUTING until Run has stored one).
    virtual std::int16_t GetReturnCode() const = 0;

    // Stores a result for a task that was taken off the pool's queue before it ran.
    virtual void FinishWithoutRunning(std::int16_t in_returnCode) = 0;
};

} // namespace ODBC
} // namespace Orvex
