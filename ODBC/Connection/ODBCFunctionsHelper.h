#ifndef ORVEX_ODBC_ODBCFUNCTIONSHELPER_H
#define ORVEX_ODBC_ODBCFUNCTIONSHELPER_H

#include <sql.h>
#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    // The answers of SQLGetFunctions.
    class ODBCFunctionsHelper
    {
    public:
        // The 100-entry SQL_API_ALL_FUNCTIONS array.
        static void GetFunctionsODBC2(SQLUSMALLINT* io_supported);

        // The 250-word SQL_API_ODBC3_ALL_FUNCTIONS bitmap.
        static void GetFunctionsODBC3(SQLUSMALLINT* io_supported);

        // SQL_TRUE or SQL_FALSE for one function under the application's ODBC version.
        static void FunctionIsSupported(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported, std::int32_t in_odbcVersion);
    };
}
}

#endif
