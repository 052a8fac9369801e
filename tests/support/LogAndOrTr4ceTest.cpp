/*
 * Checks when a message reaches the logger, the trace output, both or neither, from the underlying
 * functions up to the logging macros. Most cases are death tests: TraceAndRun runs the body in a
 * child process under a given trace setting, and the parent matches the exit code and the child's
 * stderr against a pattern. An echoing RecordingLogger writes to the same stream, which makes the
 * order of logger and trace lines visible. Conditions inside a child use LOGGING_CHILD_CHECK,
 * since an ordinary gtest expectation failing there would not be reported by the parent.
 */
#include "LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Support/ErrorException.h"
#include "Support/ILogger.h"

using namespace Orvex::Support;
using LoggingTest::RecordingLogger;
using LoggingTest::TraceAndRun;

namespace {

// Formatting this argument fails in the C locale, so a call that formats it throws.
#define UNFORMATTABLE "%ls", L"\u00e9"

// The site names are fixed, so a case varies only the logger, kind, flag, line and text. The text
// is passed as an argument to a %s format, so a percent sign in it would not be interpreted.
void Log(ILogger* in_logger, Impl::LogAndTr4ceType in_type, bool in_alsoTrace, int in_line,
    const char* in_text)
{
    Impl::LogAndOrTr4ce(in_logger, in_type, in_alsoTrace, "src/Where.cpp", "N", "C", "Fn", in_line,
        "%s", in_text);
}

} // namespace

TEST(LogAndOrTr4ceDeathTest, TraceLineComesFirstAndCarriesTheContext)
{
    EXPECT_EXIT(TraceAndRun("3n",
                    [] {
                        RecordingLogger logger(LOG_DEBUG);
                        // Echoing sends each logger call to stderr as a LOGGED line, which lets
                        // the pattern prove that the trace line comes before it.
                        logger.m_echo = true;
                        // Logging must leave errno as it found it, so a value is planted before
                        // the call and checked after it.
                        errno = EDOM;
                        Log(&logger, Impl::LAT_DEBUG, true, 12, "v=5");
                        LOGGING_CHILD_CHECK(EDOM == errno);
                        // The logger's context goes in front of the message in the trace line
                        // only; the logger itself gets the message without it.
                        logger.m_context = "abc";
                        Log(&logger, Impl::LAT_DEBUG, true, 13, "v=6");
                        // The trace level 3 does not admit the trace kind; the logger at 5 does
                        // not either.
                        Log(&logger, Impl::LAT_TRACE, true, 14, "hidden");
                    }),
        ::testing::ExitedWithCode(0),
        "\nFn:12\tv=5\nLOGGED LogDebug N::C::Fn v=5\nFn:13\tabc v=6\nLOGGED LogDebug N::C::Fn v=6\n$");
}

TEST(LogAndOrTr4ceDeathTest, EachSideHasItsOwnGate)
{
    EXPECT_EXIT(TraceAndRun("4n",
                    [] {
                        RecordingLogger logger(LOG_ERROR);
                        logger.m_echo = true;
                        // Trace only: a null logger, and a logger below the kind.
                        Log(nullptr, Impl::LAT_TRACE, true, 20, "null logger");
                        // The logger at LOG_ERROR turns an info message down, but the trace level
                        // of 4 admits it, so one side's refusal must not silence the other.
                        Log(&logger, Impl::LAT_INFO, true, 21, "logger too quiet");
                        // Entrance: the trace shows the site's text, the logger gets no message.
                        logger.m_level = LOG_TRACE;
                        Log(&logger, Impl::LAT_FUNCTION_ENTRANCE, true, 22, "unused");
                        // Without the also-trace flag only the logger side counts.
                        logger.m_level = LOG_ERROR;
                        Log(&logger, Impl::LAT_ERROR, false, 23, "logged only");
                        // Neither side takes this message: the logger is too quiet and the flag
                        // rules out the trace. Formatting it would throw and keep END from being
                        // printed.
                        Impl::LogAndOrTr4ce(&logger, Impl::LAT_INFO, false, "f", "N", "C", "Fn", 24,
                            UNFORMATTABLE);
                        std::fprintf(stderr, "END\n");
                    }),
        ::testing::ExitedWithCode(0),
        "\nFn:20\tnull logger\nFn:21\tlogger too quiet\nFn:22\tunused\n"
        "LOGGED LogFunctionEntrance N::C::Fn\nLOGGED LogError N::C::Fn logged only\nEND\n$");
}

TEST(LogAndOrTr4ceDeathTest, NothingIsFormattedWhenNeitherSideTakesIt)
{
    EXPECT_EXIT(TraceAndRun(nullptr,
                    [] {
                        RecordingLogger logger(LOG_WARNING);
                        // The trace is off and there is no logger, so even a fatal message has no
                        // taker and its arguments must stay unformatted.
                        Impl::LogAndOrTr4ce(nullptr, Impl::LAT_FATAL, true, "f", "N", "C", "Fn", 1,
                            UNFORMATTABLE);
                        Impl::LogAndOrTr4ce(&logger, Impl::LAT_INFO, true, "f", "N", "C", "Fn", 1,
                            UNFORMATTABLE);
                        LOGGING_CHILD_CHECK(logger.m_records.empty());
                        // The exception form goes to the logger whatever its level, never to the trace.
                        Impl::LogAndOrTr4ce(&logger, Impl::LAT_TRACE, true, "f", "N", "C", "Fn", 1,
                            ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("K")));
                        // With a null logger the exception form has nowhere to go and does
                        // nothing, so the record count stays at the one entry from the call
                        // before.
                        Impl::LogAndOrTr4ce(nullptr, Impl::LAT_TRACE, true, "f", "N", "C", "Fn", 1,
                            ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("K")));
                        LOGGING_CHILD_CHECK(1u == logger.m_records.size());
                    }),
        ::testing::ExitedWithCode(0), "^$");
}

TEST(LogAndOrTr4ce, RefusesNullNamesAndUnknownKinds)
{
    RecordingLogger logger(LOG_TRACE);
    // Runs a call that has to throw and checks that the message names both the function that
    // noticed the problem and the failed condition.
    const auto expectAssertion = [](auto in_call, const char* in_where, const char* in_text) {
        try
        {
            in_call();
            ADD_FAILURE() << in_where << " did not throw";
        }
        catch (const std::runtime_error& e)
        {
            const std::string what = e.what();
            EXPECT_NE(std::string::npos, what.find(in_where)) << what;
            EXPECT_NE(std::string::npos, what.find(in_text)) << what;
        }
    };
    // Only the namespace is null, yet the text lists every required name, because they are all
    // tested in one condition.
    expectAssertion([&] { Impl::LogAndOrTr4ce(&logger, Impl::LAT_INFO, false, "f", nullptr, "C", "F", 1, "x"); },
        "LogAndOrTr4ce", "in_file && in_namespace && in_className && in_functionName && in_messageFormat");
    // The value 7 lies outside the enumeration and is noticed when the logger method is chosen,
    // before anything is recorded.
    expectAssertion([&] { Impl::LogAndOrTr4ce(&logger, static_cast<Impl::LogAndTr4ceType>(7), false, "f", "N", "C", "F", 1, "x"); },
        "GetLogMethod", "Invalid enum value 7");
    // The null logger forces the decision onto the trace side, so the bad level is noticed while
    // it is mapped to a trace level.
    expectAssertion([&] { Impl::WillLogOrTr4ce(nullptr, static_cast<LogLevel>(7)); },
        "ToTR4CELevel", "Invalid enum value 7");
    EXPECT_TRUE(logger.m_records.empty());
}

TEST(WillLogOrTr4ceDeathTest, FollowsTheLoggerThenTheMappedTraceLevel)
{
    EXPECT_EXIT(TraceAndRun("1",
                    [] {
                        RecordingLogger logger(LOG_INFO);
                        // The logger's own level decides first. At LOG_INFO it accepts info but
                        // not debug, and trace level 1 is too low to admit debug instead.
                        LOGGING_CHILD_CHECK(Impl::WillLogOrTr4ce(&logger, LOG_INFO));
                        LOGGING_CHILD_CHECK(!Impl::WillLogOrTr4ce(&logger, LOG_DEBUG));
                        // LOG_OFF is no message level and gets a no from the trace, both here at
                        // level 1 and below at level 4.
                        LOGGING_CHILD_CHECK(!Impl::WillLogOrTr4ce(nullptr, LOG_OFF));
                        // Without a logger only the trace level counts: errors pass from level 1
                        // and warnings from level 2, while info still fails at 2.
                        LOGGING_CHILD_CHECK(Impl::WillLogOrTr4ce(nullptr, LOG_ERROR));
                        LOGGING_CHILD_CHECK(!Impl::WillLogOrTr4ce(nullptr, LOG_WARNING));
                        // Changes the trace setting in the running child, so one test can step
                        // through several levels.
                        Orvex::_orvex_trace_check("2");
                        LOGGING_CHILD_CHECK(Impl::WillLogOrTr4ce(nullptr, LOG_WARNING));
                        LOGGING_CHILD_CHECK(!Impl::WillLogOrTr4ce(nullptr, LOG_INFO));
                        Orvex::_orvex_trace_check("4");
                        LOGGING_CHILD_CHECK(Impl::WillLogOrTr4ce(nullptr, LOG_TRACE));
                        LOGGING_CHILD_CHECK(!Impl::WillLogOrTr4ce(nullptr, LOG_OFF));
                    }),
        ::testing::ExitedWithCode(0), "");
}

TEST(LogSiteDeathTest, ArgumentsAreEvaluatedOnlyWhenTheMessageIsTaken)
{
    EXPECT_EXIT(TraceAndRun(nullptr,
                    [] {
                        RecordingLogger logger(LOG_ERROR);
                        int evaluated = 0;
                        int loggerLookups = 0;
                        // The two counters reveal how often a macro evaluates its message
                        // arguments and its logger expression, which a function call could not
                        // avoid doing.
                        const auto count = [&] { return ++evaluated; };
                        const auto lookUp = [&]() -> ILogger* { ++loggerLookups; return &logger; };

                        INFO_LOG(&logger, "N", "C", "F", "%d", count());
                        DEBUG_LOG(nullptr, "N", "C", "F", "%d", count());
                        TRACE_LOG(lookUp(), "N", "C", "F", "%d", count());
                        ENTRANCE_LOG(&logger, "N", "C", "F");
                        // None of the four sites is taken, so no argument has been evaluated.
                        // TRACE_LOG did have to evaluate its logger expression to find that out,
                        // but only once.
                        LOGGING_CHILD_CHECK(0 == evaluated && 1 == loggerLookups);
                        LOGGING_CHILD_CHECK(logger.m_records.empty());

                        // The expression is needed both to ask for the level and to log, yet the
                        // lookup count may rise by just one, to 2.
                        ERROR_LOG(lookUp(), "N", "C", "F", "%d", count());
                        FATAL_LOG(&logger, "N", "C", "F", "fatal %d", count());
                        ERROR_LOG(&logger, "N", "C", "F",
                            ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("Key")));
                        // Raising the level lets the warning and the entrance through, which the
                        // same logger refused at LOG_ERROR.
                        logger.m_level = LOG_TRACE;
                        WARNING_LOG(&logger, "N", "C", "F", "w");
                        ENTRANCE_LOG(&logger, "N", "C", "F");
                        // Two of the five messages taken have a counted argument. The recorded
                        // texts 1 and 2 show that each was evaluated exactly once.
                        LOGGING_CHILD_CHECK(2 == evaluated && 2 == loggerLookups);
                        LOGGING_CHILD_CHECK(5u == logger.m_records.size());
                        LOGGING_CHILD_CHECK("LogError N::C::F 1" == logger.m_records[0]);
                        LOGGING_CHILD_CHECK("LogFatal N::C::F fatal 2" == logger.m_records[1]);
                        // Only the start is compared, because the rest is the exception's own
                        // text.
                        LOGGING_CHILD_CHECK(0 == logger.m_records[2].find("LogError(exception) N::C::F "));
                        LOGGING_CHILD_CHECK("LogWarning N::C::F w" == logger.m_records[3]);
                        LOGGING_CHILD_CHECK("LogFunctionEntrance N::C::F" == logger.m_records[4]);
                    }),
        ::testing::ExitedWithCode(0), "^$");
}

TEST(LogSiteDeathTest, TracedSitesAndSwallowingForms)
{
    EXPECT_EXIT(TraceAndRun("3n",
                    [] {
                        // Trace only, the line names the site's function.
                        INFO_LOG(nullptr, "N", "C", "Site", "%s %d", "traced", 3);

                        RecordingLogger logger(LOG_TRACE);
                        // The logger now throws on each message, so the swallowing macros have an
                        // exception to deal with.
                        logger.m_throwOnMessage = true;
                        // The logger fails: the exception is logged as the current one instead.
                        INFO_LOG_SWALLOW_EXCEPTIONS(&logger, "N", "C", "Site", "x");
                        // The failed message leaves no record of its own; the single entry is the
                        // sink's exception, logged as an error under the same site.
                        LOGGING_CHILD_CHECK(1u == logger.m_records.size());
                        LOGGING_CHILD_CHECK("LogError(exception) N::C::Site sink failed" == logger.m_records[0]);
                        // Logging that fails as well: one trace line names the site macro.
                        logger.m_throwOnException = true;
                        // Both ways into the logger fail now. Nothing may escape to the caller,
                        // and the trace line naming the macro is all that remains of the message.
                        TRACE_LOG_SWALLOW_EXCEPTIONS(&logger, "N", "C", "Site", "x");
                        ENTRANCE_LOG_SWALLOW_EXCEPTIONS(&logger, "N", "C", "Site");
                        // Reaching this line proves that none of the swallowing macros let an
                        // exception out.
                        std::fprintf(stderr, "END\n");
                    }),
        ::testing::ExitedWithCode(0),
        "Site:[0-9]+\ttraced 3\n"
        "(.|\n)*Site:[0-9]+\tException: sink failed\n"
        "(.|\n)*Exception thrown during TRACE_LOG\n"
        "(.|\n)*Exception thrown during ENTRANCE_LOG_SWALLOW_EXCEPTIONS\\.\n"
        "END\n$");
}

TEST(TraceErrorDeathTest, PrefixAndExceptionForms)
{
    EXPECT_EXIT(TraceAndRun("1n",
                    [] {
                        Impl::TraceError("", "Fn", "f.cpp", 3, "plain %d", 1);
                        Impl::TraceError("ctx", "Fn", "f.cpp", 4, "with %s", "prefix");
                        const ErrorException e(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("SomeKey"));
                        // An exception is written after the context with the word Exception in
                        // front, and the pattern requires its key to appear on the same line.
                        Impl::TraceError("ctx", "Fn", "f.cpp", 5, e);
                        // A null context is accepted and simply leaves the prefix out.
                        Impl::TraceError(nullptr, "Fn", "f.cpp", 6, e);
                        // The trace level is 1, so a level 2 line is dropped and a level 1 line is
                        // written: a line passes when its level is not above the current one.
                        Impl::Trace(2, "Fn", "f.cpp", 7, "%s", "above the level");
                        Impl::Trace(1, "Fn", "f.cpp", 8, "%s", "at the level");
                    }),
        ::testing::ExitedWithCode(0),
        "\nFn:3\tplain 1\nFn:4\tctx with prefix\nFn:5\tctx Exception: [^\n]*SomeKey[^\n]*\n"
        "Fn:6\tException: [^\n]*SomeKey[^\n]*\nFn:8\tat the level\n$");
}
