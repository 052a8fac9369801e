/*
 * Checks what the throw, rethrow and swallow macros and a failed number cast write to stderr when
 * tracing is on or off, and how the text of the exception being handled is obtained. Tracing
 * depends on an environment variable, so the trace tests run their body in a death-test child
 * through TraceAndRun, and the parent matches the child's stderr and exit code. The child also
 * keeps changes to the environment and to the encodings away from the other tests. The
 * table-driven message test needs no child, since it looks at returned text alone.
 */
#include "Support/ILogger.h"
#include "Support/InvalidArgumentException.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>

using namespace Orvex::Support;

namespace {

// In a death-test child: trace at the given setting to stderr, run the body, exit 0.
template <typename Body>
void TraceAndRun(const char* in_setting, Body in_body)
{
    // Null means that the variable is removed, which is not the same as setting it to an empty
    // text.
    if (in_setting)
    {
        setenv("TR4CE", in_setting, 1);
    }
    else
    {
        unsetenv("TR4CE");
    }
    // Comes after the environment change, so that the body runs under the new setting and not
    // under one read earlier.
    Orvex::_orvex_trace_reset();
    in_body();
    // Reached when the body returns normally. An exception that escapes the body skips this exit,
    // and the expected code 0 is then missing.
    std::exit(0);
}

// A named function, because the trace prints the name of the function that throws and the first
// test matches "RaiseInvalidArgument:" with a line number.
void RaiseInvalidArgument()
{
    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG)));
}

} // namespace

TEST(OrvexThrowTraceDeathTest, ThrowingTracesTheExpressionAndStack)
{
    EXPECT_EXIT(TraceAndRun("1",
                    [] {
                        try
                        {
                            RaiseInvalidArgument();
                        }
                        catch (const InvalidArgumentException&)
                        {
                        }
                    }),
        ::testing::ExitedWithCode(0),
        "RaiseInvalidArgument:[0-9]+\tThrowing: InvalidArgumentException\\(SupportError\\(OV_ERR_INVALID_ARG\\)\\)"
        "(.|\n)*Current stack trace:");
}

TEST(OrvexThrowTraceDeathTest, TraceOffWritesNothing)
{
    // Neither the throw nor the swallowing handler may write here: "^$" asks for an empty stderr.
    EXPECT_EXIT(TraceAndRun(nullptr,
                    [] {
                        try
                        {
                            RaiseInvalidArgument();
                        }
                        catch (...)
                        {
                            // Runs with a null logger, so there is no sink to report to and the
                            // exception simply ends here.
                            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(nullptr, "Orvex::Test", "Throw", "Run");
                        }
                    }),
        ::testing::ExitedWithCode(0), "^$");
}

TEST(OrvexThrowTraceDeathTest, RethrowAndLogCurrentException)
{
    EXPECT_EXIT(TraceAndRun("1",
                    [] {
                        try
                        {
                            try
                            {
                                // A plain throw, so the matched trace text comes from the rethrow
                                // and from the outer handler.
                                throw std::runtime_error("inner");
                            }
                            catch (...)
                            {
                                // Passes on the same exception, so the outer handler still reports
                                // "inner".
                                ORVEX_RETHROW;
                            }
                        }
                        catch (...)
                        {
                            // The place is given by hand: "Handler" and 77 come out as
                            // "Handler:77", and "src/Where.cpp" is shown without its directory.
                            ErrorException::LogCurrentException(
                                nullptr, "src/Where.cpp", "Orvex::Test", "Throw", "Handler", 77);
                        }
                    }),
        ::testing::ExitedWithCode(0),
        "Rethrowing current exception(.|\n)*Handler:77\tException: inner\t? Where.cpp");
}

TEST(OrvexThrowTraceDeathTest, SwallowingHandlerSurvivesAThrowingLogger)
{
    // A logger whose sink fails. It reports LOG_TRACE, the level at which errors are logged too,
    // so the handler has reason to call LogError.
    class ThrowingLogger : public ILogger
    {
    public:
        const std::string& GetLocale() override { return m_locale; }
        LogLevel GetLogLevel() override { return LOG_TRACE; }
        void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
        // This overload, which takes the exception object, is the one that throws; the
        // format-string overload stays silent.
        void LogError(const char*, const char*, const char*, const ErrorException&) override
        {
            throw std::runtime_error("sink failed");
        }
        void LogError(const char*, const char*, const char*, const char*, ...) override {}
        void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
        void LogFunctionEntrance(const char*, const char*, const char*) override {}
        void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
        void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
        void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
        void Log(LogLevel, const char*, const char*, const char*, const char*, ...) override {}
        void SetLocale(const std::string&) override {}
        void SetLogLevel(LogLevel) override {}

        std::string m_locale;
    };
    // Two traces are expected in order: the original exception, then the one thrown by the logger.
    // Exit code 0 shows that the second one did not escape the handler.
    EXPECT_EXIT(TraceAndRun("1",
                    [] {
                        ThrowingLogger logger;
                        try
                        {
                            // An int carries no message, hence "Unknown exception type." in the
                            // trace.
                            throw 5;
                        }
                        // The macro brings its own catch clause, so it follows the try block
                        // directly.
                        CATCH_ALL_EXCEPTION_LOG_SWALLOW_EXCEPTIONS(&logger, "Orvex::Test", "Throw", "Run")
                    }),
        ::testing::ExitedWithCode(0),
        "Exception: Unknown exception type\\.(.|\n)*Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS\\.");
}

TEST(OrvexThrowTraceDeathTest, FailedCastIsTracedWhereItHappened)
{
    EXPECT_EXIT(TraceAndRun("1",
                    [] {
                        try
                        {
                            // Calls the failure path directly, without a cast. "Caller" and 10
                            // open the trace, -5 is the source value and "dir/" is dropped from
                            // the file name. The "i" in the pattern is the name of int in the
                            // Itanium C++ ABI.
                            Impl::ThrowErrorBehavior<int, int>(false, "Caller", 10, -5, "dir/file.cpp", "check.");
                        }
                        catch (const ErrorException&)
                        {
                        }
                    }),
        ::testing::ExitedWithCode(0),
        "Caller:10\tThe cast failed: source value: \\(-5\\), source type: \\(i\\), destination type: \\(i\\)\\. "
        "Failed Check: \\(check\\.\\)\\.\t? file.cpp");
}

TEST(CurrentExceptionMessageNoFail, TextOfTheExceptionBeingHandled)
{
    struct Case
    {
        // Throws from a callable, because the function under test takes no exception argument and
        // works on the one being handled.
        std::function<void()> m_throw;
        const char* m_text;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "std::bad_alloc"},
        {[] { throw ErrorException(true, DIAG_GENERAL_ERROR, 3, orvex_wstring("pre")); }, "pre"},
        {[] { throw 1; }, "Unknown exception type."},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.m_throw();
        }
        catch (...)
        {
            // Starts as true, so a call that leaves the flag untouched fails the check.
            bool failed = true;
            const char* text = orvex_getCurrentExceptionMessageNoFail(&failed);
            EXPECT_FALSE(failed);
            EXPECT_STREQ(c.m_text, text);
            // The caller owns the returned text and releases it with free, once for each call; the
            // cast only removes the const.
            std::free(const_cast<char*>(text));

            // The flag is optional: null is accepted and the text is the same.
            text = orvex_getCurrentExceptionMessageNoFail(nullptr);
            EXPECT_STREQ(c.m_text, text);
            std::free(const_cast<char*>(text));
        }
    }
}

TEST(CurrentExceptionMessageNoFailDeathTest, ConversionFailureGivesTheFixedText)
{
    // Non-ASCII narrow text before the application encoding is settled cannot be converted.
    EXPECT_EXIT(TraceAndRun(nullptr,
                    [] {
                        Impl::ResetProcessEncodings();
                        try
                        {
                            // A thrown std::string is used as a message too; otherwise there would
                            // be no conversion to fail.
                            throw std::string("caf\xc3\xa9");
                        }
                        catch (...)
                        {
                            // Starts as false, opposite to the test above, because here the call
                            // has to set it.
                            bool failed = false;
                            const char* text = orvex_getCurrentExceptionMessageNoFail(&failed);
                            if (!failed ||
                                std::string(text) !=
                                    "Exception occurred in orvex_getCurrentExceptionMessageNoFail() while "
                                    "attempting to get exception message.")
                            {
                                // Code 3 tells a wrong flag or text from the 0 that TraceAndRun
                                // gives. The empty pattern below accepts whatever stderr holds.
                                std::exit(3);
                            }
                        }
                    }),
        ::testing::ExitedWithCode(0), "");
}
