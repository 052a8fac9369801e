/*
 * Turns whatever exception is being handled into an ErrorException that can be reported.
 */
#include "Task/CallGuard.h"

#include "Support/LocalizableDiagnostic.h"
#include "Support/OrvexThrow.h"

#include <new>
#include <vector>

namespace Orvex {
namespace ODBC {

Support::ErrorException CallGuard::CurrentExceptionAsError()
{
    try
    {
        try
        {
            // Rethrows to sort the exception by type, so this must run inside a catch handler;
            // without a current exception it terminates the program.
            throw;
        }
        catch (const Support::ErrorException& in_error)
        {
            return in_error;
        }
        catch (const std::bad_alloc&)
        {
            return Support::ErrorException(Support::DIAG_MEM_ALLOC_ERR, 1, Support::orvex_wstring(L"MemAllocErr"));
        }
        catch (...)
        {
            const std::vector<Support::orvex_wstring> parameters(1, Support::ErrorException::GetCurrentExceptionMessage());
            return Support::ErrorException(Support::DIAG_GENERAL_ERROR, 1, Support::orvex_wstring(L"GenErr1"), parameters);
        }
    }
    catch (...)
    {
        // Building the error can itself throw, for example when memory runs out, so the fallback
        // below carries no parameters.
        ORVEX_TRACE(1, "%s", "Exception thrown while building the error of a call");
    }
    return Support::ErrorException(Support::DIAG_GENERAL_ERROR, 1, Support::orvex_wstring(L"GenErr"));
}

} // namespace ODBC
} // namespace Orvex
