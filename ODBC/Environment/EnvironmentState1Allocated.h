#ifndef ORVEX_ODBC_ENVIRONMENTSTATE1ALLOCATED_H
#define ORVEX_ODBC_ENVIRONMENTSTATE1ALLOCATED_H

#include "Environment/EnvironmentState.h"

namespace Orvex
{
namespace ODBC
{
    // E1: no connection allocated.
    class EnvironmentState1Allocated : public EnvironmentState
    {
    public:
        explicit EnvironmentState1Allocated(Environment* in_environment);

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
