#ifndef ORVEX_ODBC_ENVIRONMENTSTATE2CONNECTION_H
#define ORVEX_ODBC_ENVIRONMENTSTATE2CONNECTION_H

#include "Environment/EnvironmentState.h"

namespace Orvex
{
namespace ODBC
{
    // E2: at least one connection allocated.
    class EnvironmentState2Connection : public EnvironmentState
    {
    public:
        explicit EnvironmentState2Connection(Environment* in_environment);

        Result SQLAllocHandle(
            SQLSMALLINT in_handleType,
            SQLHANDLE in_inputHandle,
            SQLHANDLE* out_outputHandle) override;

        Result SQLEndTran(SQLSMALLINT in_completionType) override;

        EnvironmentState* SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle) override;

        void SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;
    };
}
}

#endif
