/*
 * Filters log calls by level and namespace prefix and hands those that pass to LogLine, with their
 * variable arguments packed in a va_list. Level, namespace and locale come from constructor
 * arguments or from the setting reader. The level is kept in an atomic, so it can change while
 * other threads log. Exceptions are turned into text through a process-wide message source getter
 * when one is set, and otherwise by the exception itself. The conversions at the end accept level
 * names, digits and plain numbers, and fall back on LOG_OFF when a text cannot be read.
 */
#include "DSI/DSILogger.h"

#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/StringHelpers.h"

#include <cstring>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

// Shared by every logger in the process. While it is null, RenderException uses the exception's
// own ToString.
std::atomic<DSILogger::MessageSourceGetter> s_messageSourceGetter(nullptr);

// Used in the initializer lists of the constructors that take a level, so an out-of-range value
// raises the assertion before the logger is complete.
LogLevel CheckedLevel(LogLevel in_logLevel)
{
    if ((in_logLevel < DSILogger::LOG_MIN) || (in_logLevel > DSILogger::LOG_MAX))
    {
        ORVEX_THROW_ASSERTION("%s", "(\"Invalid Log Level\", (in_logLevel >= LOG_MIN) && (in_logLevel <= LOG_MAX))");
    }
    return in_logLevel;
}

// The level names in the order in which they are tried, with their digits.
const struct
{
    // Compared without regard to case and without a "LOG_" prefix, which ConvertStringToLogLevel
    // strips first.
    const char* m_name;
    // Compared exactly, so a text such as "03" finds no row here and goes on to the number
    // conversion.
    const char* m_digit;
    LogLevel m_level;
} s_levelNames[] = {
    {"Off", "0", LOG_OFF},
    {"Fatal", "1", LOG_FATAL},
    {"Error", "2", LOG_ERROR},
    {"Warning", "3", LOG_WARNING},
    {"Info", "4", LOG_INFO},
    {"Debug", "5", LOG_DEBUG},
    {"Trace", "6", LOG_TRACE},
};

} // namespace

// Indexed by the level's value, so the order must follow the levels from LOG_OFF upwards. The
// names are padded to five characters to give each line the same width.
const char* const DSILogger::LOGLEVEL_STRINGS[LOG_MAX + 1] = {
    "OFF  ", "FATAL", "ERROR", "WARN ", "INFO ", "DEBUG", "TRACE",
};

// Needs no CheckedLevel: the conversion yields a level in range whatever the setting holds, with
// LOG_OFF for empty or unreadable text.
DSILogger::DSILogger() :
    m_logLevel(ConvertStringToLogLevel(OrvexSettingReader::GetLogLevel())),
    m_logNamespace(OrvexSettingReader::GetLogNamespace()),
    m_locale(OrvexSettingReader::GetDriverLocale())
{
}

DSILogger::DSILogger(LogLevel in_logLevel, const std::string& in_logNamespace) :
    m_logLevel(CheckedLevel(in_logLevel)),
    m_logNamespace(in_logNamespace),
    m_locale(OrvexSettingReader::GetDriverLocale())
{
}

DSILogger::DSILogger(LogLevel in_logLevel, const std::string& in_logNamespace, const std::string& in_locale) :
    m_logLevel(CheckedLevel(in_logLevel)),
    m_logNamespace(in_logNamespace),
    m_locale(in_locale)
{
}

DSILogger::~DSILogger()
{
}

const std::string& DSILogger::GetLocale()
{
    return m_locale;
}

LogLevel DSILogger::GetLogLevel()
{
    return m_logLevel.load(std::memory_order_relaxed);
}

void DSILogger::SetLocale(const std::string& in_locale)
{
    m_locale = in_locale;
}

void DSILogger::SetLogLevel(LogLevel in_logLevel)
{
    m_logLevel.store(in_logLevel, std::memory_order_relaxed);
}

// A plain prefix test with no look at separators: the filter "Orvex::DSI" accepts "Orvex::DSI",
// "Orvex::DSI::X" and also "Orvex::DSIX". An empty filter accepts everything, even a null
// namespace; with a filter set, null is refused.
bool DSILogger::IsInNamespace(const char* in_namespace) const
{
    if (m_logNamespace.empty())
    {
        return true;
    }
    return in_namespace && (0 == std::strncmp(in_namespace, m_logNamespace.c_str(), m_logNamespace.size()));
}

// Levels grow more verbose with their value. A logger at LOG_WARNING (3) lets LOG_ERROR (2)
// through and holds LOG_INFO (4) back. The level is compared first because it is the cheaper test.
bool DSILogger::WillLog(LogLevel in_logLevel, const char* in_namespace)
{
    return (GetLogLevel() >= in_logLevel) && IsInNamespace(in_namespace);
}

// For callers that already hold a started va_list. It is passed by reference and not ended here,
// so va_end remains the caller's duty.
void DSILogger::WriteIfWanted(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    if (WillLog(in_logLevel, in_namespace))
    {
        LogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, in_args);
    }
}

// Runs the statement with the arguments after in_messageFormat packed in args.
#define ORVEX_DSILOGGER_WITH_ARGS(statement)                                                      \
    va_list args;                                                                                 \
    va_start(args, in_messageFormat);                                                             \
    try                                                                                           \
    {                                                                                             \
        statement;                                                                                \
    }                                                                                             \
    catch (...)                                                                                   \
    {                                                                                             \
        va_end(args);                                                                             \
        throw;                                                                                    \
    }                                                                                             \
    va_end(args)

// Defines one variadic operation with a fixed level. The filter runs before va_start, so a message
// that is held back costs no argument handling or formatting. The helper macro above expects the
// last named parameter to be called in_messageFormat, and it ends the va_list on the throwing path
// too.
#define ORVEX_DSILOGGER_DEFINE(Operation, Level)                                                  \
    void DSILogger::Operation(                                                                    \
        const char* in_namespace,                                                                 \
        const char* in_className,                                                                 \
        const char* in_functionName,                                                              \
        const char* in_messageFormat,                                                             \
        ...)                                                                                      \
    {                                                                                             \
        if (!WillLog(Level, in_namespace))                                                        \
        {                                                                                         \
            return;                                                                               \
        }                                                                                         \
        ORVEX_DSILOGGER_WITH_ARGS(                                                                \
            LogLine(Level, in_namespace, in_className, in_functionName, in_messageFormat, args)); \
    }
// The list macro applies the definition above to its pairs of operation and level, so the bodies
// cannot drift apart.
ORVEX_DSILOGGER_LEVEL_OPERATIONS(ORVEX_DSILOGGER_DEFINE)
#undef ORVEX_DSILOGGER_DEFINE

void DSILogger::Log(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    ...)
{
    // LOG_OFF has to be refused by itself: its value is 0, so the comparison in WillLog would pass
    // it even on a logger that is switched off (0 >= 0).
    if (LOG_OFF == in_logLevel || !WillLog(in_logLevel, in_namespace))
    {
        return;
    }
    ORVEX_DSILOGGER_WITH_ARGS(
        LogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, args));
}

// Applies no filter, so callers test first, as LogFunctionEntrance and LogError do. It exists to
// turn ordinary arguments into the va_list that LogLine takes.
void DSILogger::LogLineVarArgs(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    ...)
{
    ORVEX_DSILOGGER_WITH_ARGS(
        LogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, args));
}

#undef ORVEX_DSILOGGER_WITH_ARGS

void DSILogger::LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName)
{
    // Equality is enough here, because LOG_TRACE is the most verbose level in the table.
    if (LOG_TRACE == GetLogLevel() && IsInNamespace(in_namespace))
    {
        LogLineVarArgs(LOG_TRACE, in_namespace, in_className, in_functionName, "+++++ enter +++++");
    }
}

void DSILogger::LogError(
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const ErrorException& in_exception)
{
    if (WillLog(LOG_ERROR, in_namespace))
    {
        // Rendered only after WillLog has agreed, since it may involve a message lookup.
        const std::string text = RenderException(in_exception, m_locale);
        // The text goes in as an argument and not as the format, so percent signs inside a message
        // are printed and not interpreted.
        LogLineVarArgs(LOG_ERROR, in_namespace, in_className, in_functionName, "%s", text.c_str());
    }
}

// Swaps atomically and returns the previous getter, which lets a caller put it back later.
DSILogger::MessageSourceGetter DSILogger::SetMessageSourceGetter(MessageSourceGetter in_getter)
{
    return s_messageSourceGetter.exchange(in_getter);
}

std::string DSILogger::RenderException(const ErrorException& in_exception, const std::string& in_locale)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the getter in between.
    const MessageSourceGetter getter = s_messageSourceGetter.load();
    SharedPtr<IMessageSource> source = getter ? getter() : SharedPtr<IMessageSource>();
    // The getter may also hand back an empty pointer; that case ends in ToString, like a missing
    // getter.
    if (source.Get())
    {
        // A copy shares the exception's message state; rendering caches into it.
        ErrorException copy(in_exception);
        return copy.GetMessageText(source, in_locale).GetAsUTF8();
    }
    return in_exception.ToString().GetAsUTF8();
}

// Returns a string literal for any input, so the result is never null and needs no freeing.
// "UNKWN" has the same five-character width as the real names.
const char* DSILogger::ConvertLogLevelToCString(LogLevel in_logLevel)
{
    if ((in_logLevel < LOG_MIN) || (in_logLevel > LOG_MAX))
    {
        return "UNKWN";
    }
    return LOGLEVEL_STRINGS[in_logLevel];
}

std::string DSILogger::ConvertLogLevelToString(LogLevel in_logLevel)
{
    return ConvertLogLevelToCString(in_logLevel);
}

// Tries names and digits first and then a number, which is clamped to the valid range. "LOG_debug"
// is stripped to "debug" and gives LOG_DEBUG; "99" matches no row, converts to 99 and is cut to
// LOG_TRACE.
LogLevel DSILogger::ConvertStringToLogLevel(const std::string& in_text)
{
    if (in_text.empty())
    {
        return LOG_OFF;
    }
    std::string name = in_text;
    // The length test leaves a bare "LOG_" untouched, so stripping cannot produce an empty name.
    if ((name.size() > 4) && DoesStringBeginWithCI(name, "LOG_", 4))
    {
        name.erase(0, 4);
    }
    for (const auto& entry : s_levelNames)
    {
        if (IsEqualCI(name, entry.m_name) || (name == entry.m_digit))
        {
            return entry.m_level;
        }
    }
    try
    {
        // Converts the text as it was given, not the stripped name.
        const int value = NumberConverter::ConvertStringToInt32(in_text, true);
        if (value < LOG_MIN)
        {
            return LOG_OFF;
        }
        if (value > LOG_MAX)
        {
            return LOG_TRACE;
        }
        return static_cast<LogLevel>(value);
    }
    catch (...)
    {
        // Swallowed on purpose: the default constructor runs through here, and a bad setting
        // should cost the log and not the logger.
        ORVEX_TRACE(1, "%s", "Unreadable log level; logging stays off");
    }
    return LOG_OFF;
}

LogLevel DSILogger::ConvertStringToLogLevel(const orvex_wstring& in_text)
{
    return ConvertStringToLogLevel(in_text.GetAsUTF8());
}

} // namespace DSI
} // namespace Orvex
