// The result of a state operation that may change the state and returns its own code.
#ifndef ORVEX_ODBC_STATEMENTSTATERESULT_H
#define ORVEX_ODBC_STATEMENTSTATERESULT_H

#include "Support/AutoPtr.h"

#include <sql.h>

namespace Orvex {
namespace ODBC {

class StatementState;

struct StatementStateResult
{
    StatementStateResult() : m_returnCode(SQL_SUCCESS) {}
    StatementStateResult(Support::AutoPtr<StatementState> in_nextState, SQLRETURN in_returnCode);
    StatementStateResult(StatementState* in_nextState, SQLRETURN in_returnCode);

    StatementStateResult(StatementStateResult&&) = default;
    StatementStateResult& operator=(StatementStateResult&&) = default;

    // None: the current state stays.
    Support::AutoPtr<StatementState> m_nextState;
    SQLRETURN m_returnCode;
};

} // namespace ODBC
} // namespace Orvex

#endif
