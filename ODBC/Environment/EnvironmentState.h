#ifndef ORVEX_ODBC_ENVIRONMENTSTATE_H
#define ORVEX_ODBC_ENVIRONMENTSTATE_H

#include <sql.h>
#include <utility>

namespace Orvex
{
namespace ODBC
{
    class Connection;
    class Environment;

    // One state of the environment state machine (E1, E2).
    class EnvironmentState
    {
    public:
        // A next state (null: keep the current one) and a return code.
        typedef std::pair<EnvironmentState*, SQLRETURN> Result;

        explicit EnvironmentState(Environment* in_environment);
        virtual ~EnvironmentState();

        EnvironmentState(const EnvironmentState&) = delete;
        EnvironmentState& operator=(const EnvironmentState&) = delete;

        virtual Result SQLAllocHandle(
            SQLSMALLINT in_handleType,
            SQLHANDLE in_inputHandle,
            SQLHANDLE* out_outputHandle) = 0;

        virtual Result SQLEndTran(SQLSMALLINT in_completionType) = 0;

        virtual EnvironmentState* SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle) = 0;

        virtual void SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) = 0;

        void SQLGetEnvAttr(
            SQLINTEGER in_attribute,
            SQLPOINTER out_value,
            SQLINTEGER in_bufferLength,
            SQLINTEGER* out_stringLength);

    protected:
        // Allocates a connection on the environment and stores its handle.
        Connection* DoSQLAllocHandle(
            SQLSMALLINT in_handleType,
            SQLHANDLE in_inputHandle,
            SQLHANDLE* out_outputHandle);

        Environment* m_environment;
    };
}
}

#endif
