/*
 * Checks which calls reach a log line by deriving a recorder that overrides LogLine and keeps the
 * formatted text in memory. The public calls pass the level and namespace filters of DSILogger
 * first, so the recorded lines show exactly what was let through. The level conversions are static
 * and are tested without a logger. Settings and the message source getter are shared through
 * static calls, so the tests that change them reset them afterwards.
 */
#include "DSI/DSIException.h"
#include "DSI/DSILogger.h"

#include "DSILogTestSupport.h"
#include "Support/StringHelpers.h"
#include "TestMessageSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// Records each line that reaches LogLine as "<tag>|<ns>|<class>|<fn>|<text>".
class RecordingDSILogger : public DSILogger
{
public:
    RecordingDSILogger(LogLevel in_level, const std::string& in_namespace) :
        DSILogger(in_level, in_namespace, "fr-FR")
    {
    }
    // Leaves level, namespace and locale to the base class, which takes them from the settings at
    // construction.
    RecordingDSILogger() {}

    void LogLine(LogLevel in_level, const char* in_ns, const char* in_cls, const char* in_fn,
        const char* in_format, va_list& in_args) override
    {
        va_list args;
        // Formatting uses up an argument list, so it works on a copy and leaves the caller's list,
        // which came by reference, as it was.
        va_copy(args, in_args);
        const std::string text = FormatStringV(in_format, args);
        va_end(args);
        m_lines.push_back(std::string(ConvertLogLevelToCString(in_level)) + "|" + in_ns + "|" + in_cls + "|" + in_fn +
            "|" + text);
    }

    // Calls every operation once, from namespace in_ns.
    void CallAll(const char* in_ns)
    {
        LogFatal(in_ns, "C", "F", "fatal %d", 1);
        LogError(in_ns, "C", "F", "error %d", 2);
        LogWarning(in_ns, "C", "F", "warning %d", 3);
        LogInfo(in_ns, "C", "F", "info %d", 4);
        LogDebug(in_ns, "C", "F", "debug %d", 5);
        LogTrace(in_ns, "C", "F", "trace %d", 6);
        LogFunctionEntrance(in_ns, "C", "F");
    }

    std::vector<std::string> m_lines;
};

// Installs a message source getter for one block and puts the previous one back at its end, also
// when a test leaves the block early, so that later tests do not inherit it.
class SourceScope
{
public:
    explicit SourceScope(DSILogger::MessageSourceGetter in_getter) :
        m_old(DSILogger::SetMessageSourceGetter(in_getter))
    {
    }
    ~SourceScope() { DSILogger::SetMessageSourceGetter(m_old); }

private:
    DSILogger::MessageSourceGetter m_old;
};

SharedPtr<IMessageSource> TestSource()
{
    return SharedPtr<IMessageSource>(new OrvexTest::TestMessageSource());
}

} // namespace

TEST(DSILoggerLevels, ConvertStringToLogLevel)
{
    // Names match in any case, with or without the LOG_ prefix. A bare number above the range is
    // cut down to the highest level, so "42" gives LOG_TRACE, while "LOG_42", a number too large
    // to parse, a leading space or an unknown word gives LOG_OFF. Note that "Warn" is unknown
    // although the printed tag is "WARN ".
    const struct
    {
        const char* m_text;
        LogLevel m_level;
    } cases[] = {
        {"trace", LOG_TRACE}, {"TRACE", LOG_TRACE}, {"LOG_TRACE", LOG_TRACE}, {"log_trace", LOG_TRACE},
        {"Off", LOG_OFF}, {"fatal", LOG_FATAL}, {"Error", LOG_ERROR}, {"WARNING", LOG_WARNING},
        {"log_info", LOG_INFO}, {"Debug", LOG_DEBUG}, {"LOG_5", LOG_DEBUG}, {"0", LOG_OFF}, {"3", LOG_WARNING},
        {"6", LOG_TRACE}, {"LOG_", LOG_OFF}, {"", LOG_OFF}, {"-3", LOG_OFF}, {"verbose", LOG_OFF},
        {"42", LOG_TRACE}, {"+2", LOG_ERROR}, {"Warn", LOG_OFF}, {" 4", LOG_OFF}, {"99999999999", LOG_OFF},
        {"LOG_42", LOG_OFF},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_level, DSILogger::ConvertStringToLogLevel(std::string(c.m_text))) << '"' << c.m_text << '"';
        EXPECT_EQ(c.m_level, DSILogger::ConvertStringToLogLevel(orvex_wstring(c.m_text))) << '"' << c.m_text << '"';
    }
}

TEST(DSILoggerLevels, TagsAreFiveCharacters)
{
    // Short names are padded with a space so that the columns after the tag line up in the log;
    // the array index is the numeric level.
    const char* const tags[] = {"OFF  ", "FATAL", "ERROR", "WARN ", "INFO ", "DEBUG", "TRACE"};
    for (int level = 0; level <= 6; ++level)
    {
        EXPECT_STREQ(tags[level], DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(level)));
        EXPECT_EQ(tags[level], DSILogger::ConvertLogLevelToString(static_cast<LogLevel>(level)));
    }
    // Values just outside 0 to 6 get a tag of the same width instead of reading past the table.
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(7)));
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(-1)));
}

TEST(DSILoggerLevels, InvalidConstructorLevelIsAnAssertion)
{
    try
    {
        RecordingDSILogger logger(static_cast<LogLevel>(7), "");
        FAIL() << "no assertion";
    }
    catch (const std::runtime_error& e)
    {
        // The assertion text carries both the message and the failed condition, so rewording the
        // check in the constructor breaks this comparison.
        EXPECT_NE(std::string::npos,
            std::string(e.what()).find("(\"Invalid Log Level\", (in_logLevel >= LOG_MIN) && (in_logLevel <= LOG_MAX))"))
            << e.what();
    }
    EXPECT_THROW(RecordingDSILogger(static_cast<LogLevel>(-1), ""), std::runtime_error);
}

TEST(DSILoggerRule, LevelFiltering)
{
    RecordingDSILogger logger(LOG_WARNING, "");
    logger.CallAll("Orvex::ODBC");
    EXPECT_EQ((std::vector<std::string>{"FATAL|Orvex::ODBC|C|F|fatal 1", "ERROR|Orvex::ODBC|C|F|error 2",
                  "WARN |Orvex::ODBC|C|F|warning 3"}),
        logger.m_lines);

    logger.m_lines.clear();
    logger.SetLogLevel(LOG_TRACE);
    logger.CallAll("N");
    ASSERT_EQ(7u, logger.m_lines.size());
    EXPECT_EQ("TRACE|N|C|F|+++++ enter +++++", logger.m_lines.back());

    logger.m_lines.clear();
    logger.SetLogLevel(LOG_OFF);
    logger.CallAll("N");
    EXPECT_TRUE(logger.m_lines.empty());
}

TEST(DSILoggerRule, LogTakesTheGivenLevelAndOffWritesNothing)
{
    RecordingDSILogger logger(LOG_INFO, "");
    logger.Log(LOG_OFF, "N", "C", "F", "never");
    // LOG_DEBUG is more detailed than the logger's LOG_INFO and is dropped; a call at exactly the
    // logger's level is kept.
    logger.Log(LOG_DEBUG, "N", "C", "F", "dropped");
    logger.Log(LOG_INFO, "N", "C", "F", "kept %s", "x");
    EXPECT_EQ((std::vector<std::string>{"INFO |N|C|F|kept x"}), logger.m_lines);

    // Through the interface as well.
    ILogger& base = logger;
    base.Log(LOG_OFF, "N", "C", "F", "never");
    EXPECT_EQ(1u, logger.m_lines.size());
}

TEST(DSILoggerRule, NamespaceIsAPrefixFilter)
{
    RecordingDSILogger logger(LOG_TRACE, "Orvex::Vantu");
    // None of these three starts with the whole filter: the first differs, the second is shorter
    // than the filter, and a null namespace matches no filter that is set.
    logger.CallAll("Orvex::ODBC");
    logger.CallAll("Orvex::");
    logger.CallAll(nullptr);
    EXPECT_TRUE(logger.m_lines.empty());
    logger.CallAll("Orvex::Vantu");
    // The comparison is on plain text and does not stop at a namespace boundary, so VantuX passes
    // too. Two times seven calls give the 14 lines.
    logger.CallAll("Orvex::VantuX");
    EXPECT_EQ(14u, logger.m_lines.size());
}

TEST(DSILoggerRule, NamespaceAndLevelComeFromTheSettings)
{
    OrvexSettingReader::Finalize();
    OrvexSettingReader::SetSetting("LogLevel", "log_debug", true);
    OrvexSettingReader::SetSetting("LogNamespace", "Orvex::DSI", true);
    OrvexSettingReader::SetSetting("DriverLocale", "de-DE", true);
    RecordingDSILogger logger;
    // Clearing the settings after construction shows that the logger keeps its own copies; it also
    // gives the second logger below nothing but defaults.
    OrvexSettingReader::Finalize();
    EXPECT_EQ(LOG_DEBUG, logger.GetLogLevel());
    EXPECT_EQ("Orvex::DSI", logger.GetLogNamespace());
    EXPECT_EQ("de-DE", logger.GetLocale());
    logger.CallAll("Orvex::ODBC");
    logger.CallAll("Orvex::DSI");
    // The first CallAll fails the namespace filter; of the second, the trace call and the function
    // entrance fall below LOG_DEBUG, which leaves five.
    EXPECT_EQ(5u, logger.m_lines.size());

    RecordingDSILogger defaults;
    EXPECT_EQ(LOG_OFF, defaults.GetLogLevel());
    EXPECT_EQ("", defaults.GetLogNamespace());
    EXPECT_EQ("en-US", defaults.GetLocale());
}

TEST(DSILoggerRule, ExceptionsRenderThroughTheDriverSourceInTheLoggersLocale)
{
    RecordingDSILogger logger(LOG_ERROR, "");
    const DSIException error(orvex_wstring("DSIDriverPropNotFound"), std::vector<orvex_wstring>{orvex_wstring("41")});
    // The exception's own text is the expected fallback for a logger that has no driver message
    // source.
    const std::string plain = error.ToString().GetAsUTF8();
    {
        SourceScope noDriver(nullptr);
        logger.LogError("N", "C", "F", error);
    }
    {
        SourceScope driver(&TestSource);
        logger.LogError("N", "C", "F", error);
        // Below the level nothing is rendered.
        logger.SetLogLevel(LOG_FATAL);
        // Two lines in total are expected below, so this third call must leave none.
        logger.LogError("N", "C", "F", error);
    }
    ASSERT_EQ(2u, logger.m_lines.size());
    EXPECT_EQ("ERROR|N|C|F|" + plain, logger.m_lines[0]);
    // The fr-FR in the text is the locale that the recorder's constructor passed on, not the
    // default en-US.
    EXPECT_EQ("ERROR|N|C|F|[fr-FR|2] DSIDriverPropNotFound(41)", logger.m_lines[1]);
}
