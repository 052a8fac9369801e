// A logger that records what reaches it, and trace helpers for the logging tests.
#ifndef ORVEX_TESTS_LOGGINGTESTSUPPORT_H
#define ORVEX_TESTS_LOGGINGTESTSUPPORT_H

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/StringHelpers.h"

namespace LoggingTest {

// Records every call its level admits as "<Operation> <namespace>::<class>::<function> <text>".
// With m_echo each record is also written to stderr (to see its order against trace lines).
// m_throwOnMessage makes every operation but the exception form throw; m_throwOnException makes
// the exception form throw.
class RecordingLogger : public Orvex::Support::ILogger
{
public:
    // The level is a ceiling: Record admits a call whose level value is equal to it or lower and
    // drops the rest.
    explicit RecordingLogger(Orvex::Support::LogLevel in_level, std::string in_locale = "en-US") :
        m_level(in_level),
        m_locale(std::move(in_locale))
    {
    }

    const std::string& GetLocale() override { return m_locale; }
    const std::string& GetLoggerContext() override
    {
        // An empty m_context counts as not set and gives the base class's context, so a test
        // cannot use this field to report an empty one.
        return m_context.empty() ? ILogger::GetLoggerContext() : m_context;
    }
    Orvex::Support::LogLevel GetLogLevel() override { return m_level; }

// The arguments have to become text between va_start and va_end, because Record takes finished
// text only. That happens before the level check, so even a dropped call has its arguments
// formatted. The stringised Operation becomes the first word of the record.
#define LOGGING_TEST_RECORD(Operation, Level)                                                     \
    void Operation(const char* in_ns, const char* in_cls, const char* in_fn, const char* in_fmt,  \
        ...) override                                                                             \
    {                                                                                             \
        va_list args;                                                                             \
        va_start(args, in_fmt);                                                                   \
        std::string text = Orvex::Support::FormatStringV(in_fmt, args);                           \
        va_end(args);                                                                             \
        Record(Orvex::Support::Level, #Operation, in_ns, in_cls, in_fn, text);                    \
    }
    LOGGING_TEST_RECORD(LogFatal, LOG_FATAL)
    LOGGING_TEST_RECORD(LogError, LOG_ERROR)
    LOGGING_TEST_RECORD(LogWarning, LOG_WARNING)
    LOGGING_TEST_RECORD(LogInfo, LOG_INFO)
    LOGGING_TEST_RECORD(LogDebug, LOG_DEBUG)
    LOGGING_TEST_RECORD(LogTrace, LOG_TRACE)
#undef LOGGING_TEST_RECORD

    void LogError(const char* in_ns, const char* in_cls, const char* in_fn,
        const Orvex::Support::ErrorException& in_exception) override
    {
        // This throw comes before Record and its level check, so unlike m_throwOnMessage it fires
        // at every level setting.
        if (m_throwOnException)
        {
            throw std::runtime_error("exception sink failed");
        }
        // Record compares against this exact name to exempt the exception form from
        // m_throwOnMessage, so the two literals have to change together.
        Record(Orvex::Support::LOG_ERROR, "LogError(exception)", in_ns, in_cls, in_fn,
            in_exception.ToString().GetAsUTF8());
    }

    void LogFunctionEntrance(const char* in_ns, const char* in_cls, const char* in_fn) override
    {
        // Empty text leaves no trailing blank: for the names a, b and f the record is
        // "LogFunctionEntrance a::b::f".
        Record(Orvex::Support::LOG_TRACE, "LogFunctionEntrance", in_ns, in_cls, in_fn, "");
    }

    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Orvex::Support::LogLevel in_level) override { m_level = in_level; }

    Orvex::Support::LogLevel m_level;
    std::string m_locale;
    std::string m_context;
    bool m_echo = false;
    bool m_throwOnMessage = false;
    bool m_throwOnException = false;
    // Records in order of arrival. A call that was dropped by its level or that threw leaves
    // nothing here.
    std::vector<std::string> m_records;

private:
    void Record(Orvex::Support::LogLevel in_level, const char* in_operation, const char* in_ns,
        const char* in_cls, const char* in_fn, const std::string& in_text)
    {
        // The level is checked before the throw below, so a call above the level returns quietly
        // even while m_throwOnMessage is set.
        if (in_level > m_level)
        {
            return;
        }
        // Wrapping the name in std::string makes this a comparison of characters instead of
        // pointers.
        if (m_throwOnMessage && std::string(in_operation) != "LogError(exception)")
        {
            throw std::runtime_error("sink failed");
        }
        // The three names are appended as C strings, so none of them may be null.
        std::string record = std::string(in_operation) + " " + in_ns + "::" + in_cls + "::" + in_fn;
        if (!in_text.empty())
        {
            record += " " + in_text;
        }
        if (m_echo)
        {
            std::fprintf(stderr, "LOGGED %s\n", record.c_str());
            // Flushing at once keeps this line in its true place among trace lines that go to the
            // same stream.
            std::fflush(stderr);
        }
        m_records.push_back(record);
    }
};

// Registers a sink with the global logger for the life of the scope.
class ScopedSink
{
public:
    // The sink is held by reference and not owned, so it has to outlive this object; the
    // destructor still needs it to unregister.
    explicit ScopedSink(Orvex::Support::ILogger& in_sink) : m_sink(in_sink)
    {
        Orvex::Support::ILogger::RegisterGlobalLoggerSink(m_sink);
    }
    ~ScopedSink() { Orvex::Support::ILogger::UnregisterGlobalLoggerSink(m_sink); }
    // Copying is ruled out because each copy would unregister the same sink again when it is
    // destroyed.
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Orvex::Support::ILogger& m_sink;
};

// In a death-test child: trace to stderr at the given setting (null: tracing off), run the body,
// exit 0.
template <typename Body>
[[noreturn]] void TraceAndRun(const char* in_setting, Body in_body)
{
    if (in_setting)
    {
        // The last argument, 1, replaces a value the child inherited from its parent.
        setenv("TR4CE", in_setting, 1);
    }
    else
    {
        unsetenv("TR4CE");
    }
    // The reset stands after the environment change and before the body, so the body starts with
    // trace state that was reset under the new setting.
    Orvex::_orvex_trace_reset();
    in_body();
    std::fflush(stderr);
    // The process ends here without returning to the test, so nothing after the call runs in the
    // child. If the body throws, this line is not reached and the status 0 is not given.
    std::exit(0);
}

// In a death-test child: a failed check ends the child with exit code 1 and says why on stderr.
#define LOGGING_CHILD_CHECK(cond)                                                                 \
    do                                                                                            \
    {                                                                                             \
        if (!(cond))                                                                              \
        {                                                                                         \
            std::fprintf(stderr, "CHECK FAILED at line %d: %s\n", __LINE__, #cond);               \
            std::exit(1);                                                                         \
        }                                                                                         \
    } while (0)

} // namespace LoggingTest

#endif
