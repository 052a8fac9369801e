#pragma once

// The one way exceptions are raised and rethrown, and the handlers that swallow them.

#include "orvextools.h"

#include <type_traits>
#include <utility>

namespace Orvex {
namespace Support {

// Throws a copy of the argument with its own static type, so that handlers for that type and
// its bases catch it. For the ErrorException family the copy shares diagnostic and message state.
template <typename E>
[[noreturn]] void _orvex_dothrow(E&& in_exception)
{
    typedef typename std::decay<E>::type Thrown;
    throw Thrown(std::forward<E>(in_exception));
}

} // namespace Support
} // namespace Orvex

// Raises an exception: a level-1 trace line with the raise expression and the stack, then the
// throw. The trace costs nothing when it is off.
#define ORVEX_THROW(...)                                                                          \
    do                                                                                            \
    {                                                                                             \
        ORVEX_TRACE(1, "Throwing: %s", #__VA_ARGS__);                                             \
        ORVEX_TSTACK(1);                                                                          \
        ::Orvex::Support::_orvex_dothrow(__VA_ARGS__);                                            \
    } while (0)

// Rethrows the exception being handled, after a level-1 trace line.
#define ORVEX_RETHROW                                                                             \
    do                                                                                            \
    {                                                                                             \
        ORVEX_TRACE(1, "%s", "Rethrowing current exception");                                     \
        throw;                                                                                    \
    } while (0)

// Inside a catch handler where nothing may escape: logs the exception being handled to the trace
// and to the logger (which may be null), and swallows anything that logging throws in turn.
#define EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, namespaceName, className, functionName)          \
    do                                                                                            \
    {                                                                                             \
        try                                                                                       \
        {                                                                                         \
            ::Orvex::Support::ErrorException::LogCurrentException(                                \
                (logger), __FILE__, (namespaceName), (className), (functionName), __LINE__);      \
        }                                                                                         \
        catch (...)                                                                               \
        {                                                                                         \
            ORVEX_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");    \
        }                                                                                         \
    } while (0)

// A complete catch-all handler that logs and swallows:
//     try { ... } CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, "Orvex::Support", "Foo", "Bar")
#define CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, namespaceName, className, functionName) \
    catch (...)                                                                                   \
    {                                                                                             \
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(logger, namespaceName, className, functionName);         \
    }
