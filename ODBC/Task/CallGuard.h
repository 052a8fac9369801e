// The one place where an exception escaping an ODBC call becomes an error: an ErrorException
// stays as it is, out of memory becomes HY001 "MemAllocErr", anything else HY000 "GenErr1" with
// the exception's text (HY000 "GenErr" when even that cannot be built).
#pragma once

#include "Support/ErrorException.h"

#include <sql.h>

namespace Orvex {
namespace ODBC {

class CallGuard
{
public:
    // Call only inside a catch handler: the exception being handled as the error to post.
    static Support::ErrorException CurrentExceptionAsError();

    // Runs the body; an escaping exception is handed to the reporter (which must not throw)
    // as an ErrorException, and the result is then SQL_ERROR.
    template <class Body, class Reporter>
    static SQLRETURN Run(Body&& in_body, Reporter&& in_reporter)
    {
        try
        {
            return in_body();
        }
        catch (...)
        {
            in_reporter(CurrentExceptionAsError());
        }
        return SQL_ERROR;
    }
};

} // namespace ODBC
} // namespace Orvex
