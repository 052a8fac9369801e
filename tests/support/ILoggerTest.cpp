#include "LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Support/ErrorException.h"
#include "Support/ILogger.h"

using namespace Orvex::Support;
using LoggingTest::RecordingLogger;
using LoggingTest::ScopedSink;

TEST(ILoggerGlobal, WithoutSinksIsOffAndDropsMessages)
{
    ILogger* global = ILogger::GetGlobalLogger();
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(global, ILogger::GetGlobalLogger());
    EXPECT_EQ(LOG_OFF, global->GetLogLevel());
    EXPECT_EQ("en-US", global->GetLocale());
    EXPECT_EQ("", global->GetLoggerContext());
    global->LogInfo("Orvex::Test", "Global", "Run", "%s %d", "dropped", 1);
    global->Log(LOG_FATAL, "Orvex::Test", "Global", "Run", "%s", "dropped");
    // Setting the level or locale of the fan-out logger changes nothing.
    global->SetLogLevel(LOG_TRACE);
    global->SetLocale("fr-FR");
    EXPECT_EQ(LOG_OFF, global->GetLogLevel());
    EXPECT_EQ("en-US", global->GetLocale());
}

TEST(ILoggerGlobal, FansOutToSinksThatApplyTheirOwnLevel)
{
    RecordingLogger errors(LOG_ERROR, "de-DE");
    RecordingLogger debug(LOG_DEBUG, "fr-FR");
    ScopedSink first(errors);
    ScopedSink second(debug);
    ILogger* global = ILogger::GetGlobalLogger();

    EXPECT_EQ(LOG_DEBUG, global->GetLogLevel());
    EXPECT_EQ("de-DE", global->GetLocale());

    // Log tests the highest sink level, formats once and hands "%s" and the text to every sink.
    global->Log(LOG_DEBUG, "Orvex::Test", "Global", "Run", "%d-%s", 7, "x");
    global->Log(LOG_TRACE, "Orvex::Test", "Global", "Run", "%s", "too verbose for every sink");
    global->LogError("Orvex::Test", "Global", "Fail", "code %d", 42);
    global->LogFunctionEntrance("Orvex::Test", "Global", "Enter");
    global->LogError("Orvex::Test", "Global", "Raise",
        ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("SomeKey")));

    ASSERT_EQ(2u, errors.m_records.size());
    EXPECT_EQ("LogError Orvex::Test::Global::Fail code 42", errors.m_records[0]);
    EXPECT_EQ(0u, errors.m_records[1].find("LogError(exception) Orvex::Test::Global::Raise "));

    ASSERT_EQ(3u, debug.m_records.size());
    EXPECT_EQ("LogDebug Orvex::Test::Global::Run 7-x", debug.m_records[0]);
    EXPECT_EQ("LogError Orvex::Test::Global::Fail code 42", debug.m_records[1]);
    EXPECT_EQ(0u, debug.m_records[2].find("LogError(exception) Orvex::Test::Global::Raise "));
}

TEST(ILoggerGlobal, RegistrationKeepsOrderAndRefusesDuplicates)
{
    RecordingLogger a(LOG_WARNING, "a");
    RecordingLogger b(LOG_TRACE, "b");
    RecordingLogger c(LOG_INFO, "c");
    ILogger::RegisterGlobalLoggerSink(a);
    ILogger::RegisterGlobalLoggerSink(b);
    ILogger::RegisterGlobalLoggerSink(c);
    ILogger* global = ILogger::GetGlobalLogger();

    try
    {
        ILogger::RegisterGlobalLoggerSink(b);
        ADD_FAILURE() << "registering twice did not throw";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Attempted to register the same logger twice!"))
            << e.what();
    }
    // Still registered once: one call reaches it once.
    global->LogWarning("Orvex::Test", "Global", "Run", "once");
    EXPECT_EQ(1u, b.m_records.size());

    ILogger::UnregisterGlobalLoggerSink(b);
    EXPECT_EQ(LOG_INFO, global->GetLogLevel());
    EXPECT_EQ("a", global->GetLocale());
    ILogger::UnregisterGlobalLoggerSink(a);
    EXPECT_EQ("c", global->GetLocale());
    ILogger::UnregisterGlobalLoggerSink(c);
    EXPECT_EQ(LOG_OFF, global->GetLogLevel());
}

TEST(ILoggerGlobal, SinkExceptionPassesOutAndReleasesTheLock)
{
    RecordingLogger failing(LOG_TRACE);
    failing.m_throwOnMessage = true;
    ScopedSink sink(failing);
    EXPECT_THROW(ILogger::GetGlobalLogger()->LogInfo("Orvex::Test", "Global", "Run", "boom"),
        std::runtime_error);
    // The read lock is free again: registration (a write lock) goes through.
    RecordingLogger other(LOG_INFO);
    ILogger::RegisterGlobalLoggerSink(other);
    ILogger::UnregisterGlobalLoggerSink(other);
}

TEST(ILoggerGlobalDeathTest, UnregisteringAnUnknownSinkEndsTheProcess)
{
    RecordingLogger stranger(LOG_INFO);
    EXPECT_DEATH(ILogger::UnregisterGlobalLoggerSink(stranger),
        "Attempted to unregister logger which wasn't registered!");
}

TEST(ILoggerLog, TestsTheLevelBeforeFormatting)
{
    RecordingLogger logger(LOG_TRACE);
    logger.Log(LOG_OFF, "Orvex::Test", "Base", "Run", "%s", "never");
    // Above the logger's level: no call and no error.
    logger.Log(static_cast<LogLevel>(7), "Orvex::Test", "Base", "Run", "%s", "never");
    EXPECT_TRUE(logger.m_records.empty());

    try
    {
        logger.Log(static_cast<LogLevel>(-1), "Orvex::Test", "Base", "Run", "%s", "bad");
        ADD_FAILURE() << "level -1 did not throw";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("LogLevelToMethod")) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Invalid enum value -1")) << e.what();
    }

    // Every level reaches its own operation; a text longer than the stack block survives whole.
    const std::string longText(3000, 'z');
    const char* const names[] = { "LogFatal", "LogError", "LogWarning", "LogInfo", "LogDebug", "LogTrace" };
    for (int level = LOG_FATAL; level <= LOG_TRACE; ++level)
    {
        logger.Log(static_cast<LogLevel>(level), "N", "C", "F", "%d%s", level, longText.c_str());
    }
    ASSERT_EQ(6u, logger.m_records.size());
    for (int level = LOG_FATAL; level <= LOG_TRACE; ++level)
    {
        EXPECT_EQ(std::string(names[level - 1]) + " N::C::F " + std::to_string(level) + longText,
            logger.m_records[level - 1]);
    }

    // Below the level nothing is formatted: formatting this argument fails in the C locale.
    ASSERT_THROW(FormatString("%ls", L"\u00e9"), std::runtime_error);
    RecordingLogger quiet(LOG_WARNING);
    EXPECT_NO_THROW(quiet.Log(LOG_INFO, "N", "C", "F", "%ls", L"\u00e9"));
}
