// Helpers of the file and platform tests: scratch folders, a logger that records its lines, and
// the key and parameters of a raised support error.
#ifndef ORVEX_TESTS_FILETESTSUPPORT_H
#define ORVEX_TESTS_FILETESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/ILogger.h"

namespace PlatformTest {

// A fresh folder under ORVEX_TEST_TMP, removed with its contents at the end.
class TempDir
{
public:
    TempDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        std::string base = (root && *root) ? root : "/tmp";
        mkdir(base.c_str(), 0700);
        std::string pattern = base + "/platform.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
        {
            ADD_FAILURE() << "mkdtemp failed under " << base;
        }
        m_path = buffer.data();
    }
    ~TempDir()
    {
        // Children first; links are removed, never followed.
        nftw(m_path.c_str(),
            [](const char* in_path, const struct stat*, int, struct FTW*) { return std::remove(in_path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& in_name) const { return m_path + "/" + in_name; }

private:
    std::string m_path;
};

inline std::string ReadAll(const std::string& in_path)
{
    std::ifstream in(in_path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteAll(const std::string& in_path, const std::string& in_content)
{
    std::ofstream out(in_path, std::ios::binary | std::ios::trunc);
    out << in_content;
}

inline bool Exists(const std::string& in_path)
{
    struct stat status;
    return 0 == lstat(in_path.c_str(), &status);
}

// One recorded line.
struct LogLine
{
    Orvex::Support::LogLevel m_level;
    std::string m_function;
    std::string m_text;
};

// Records every line it is given; its level is fixed by the test.
class RecordingLogger : public Orvex::Support::ILogger
{
public:
    explicit RecordingLogger(Orvex::Support::LogLevel in_level = Orvex::Support::LOG_TRACE) : m_level(in_level) {}

    const std::string& GetLocale() override { return m_locale; }
    Orvex::Support::LogLevel GetLogLevel() override { return m_level; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Orvex::Support::LogLevel in_level) override { m_level = in_level; }

#define RECORDINGLOGGER_FORMATTED(Name, Level)                                                          \
    void Name(const char*, const char*, const char* in_function, const char* in_format, ...) override   \
    {                                                                                                   \
        va_list args;                                                                                   \
        va_start(args, in_format);                                                                      \
        Record(Orvex::Support::Level, in_function, in_format, args);                                    \
        va_end(args);                                                                                   \
    }
    RECORDINGLOGGER_FORMATTED(LogDebug, LOG_DEBUG)
    RECORDINGLOGGER_FORMATTED(LogError, LOG_ERROR)
    RECORDINGLOGGER_FORMATTED(LogFatal, LOG_FATAL)
    RECORDINGLOGGER_FORMATTED(LogInfo, LOG_INFO)
    RECORDINGLOGGER_FORMATTED(LogTrace, LOG_TRACE)
    RECORDINGLOGGER_FORMATTED(LogWarning, LOG_WARNING)
#undef RECORDINGLOGGER_FORMATTED

    void LogError(const char*, const char*, const char* in_function,
        const Orvex::Support::ErrorException& in_exception) override
    {
        m_lines.push_back({ Orvex::Support::LOG_ERROR, in_function, in_exception.ToString().GetAsUTF8() });
    }
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void Log(Orvex::Support::LogLevel in_level, const char*, const char*, const char* in_function,
        const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record(in_level, in_function, in_format, args);
        va_end(args);
    }

    // The texts of the lines of a level, in order.
    std::vector<std::string> Texts(Orvex::Support::LogLevel in_level) const
    {
        std::vector<std::string> texts;
        for (const LogLine& line : m_lines)
        {
            if (line.m_level == in_level)
            {
                texts.push_back(line.m_text);
            }
        }
        return texts;
    }

    bool Has(Orvex::Support::LogLevel in_level, const std::string& in_text) const
    {
        for (const LogLine& line : m_lines)
        {
            if ((line.m_level == in_level) && (line.m_text == in_text))
            {
                return true;
            }
        }
        return false;
    }

    std::vector<LogLine> m_lines;

private:
    void Record(Orvex::Support::LogLevel in_level, const char* in_function, const char* in_format, va_list in_args)
    {
        char text[4096];
        std::vsnprintf(text, sizeof(text), in_format, in_args);
        m_lines.push_back({ in_level, in_function ? in_function : "", text });
    }

    Orvex::Support::LogLevel m_level;
    std::string m_locale = "en-US";
};

// What a call raised: the message key and parameters of an ErrorException, the text of another
// exception, or nothing.
struct Raised
{
    bool m_raised = false;
    bool m_isErrorException = false;
    int m_component = -1;
    std::string m_key;
    std::vector<std::string> m_parameters;
    std::string m_what;
};

inline Raised Capture(const std::function<void()>& in_call)
{
    Raised result;
    try
    {
        in_call();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        result.m_raised = true;
        result.m_isErrorException = true;
        result.m_component = e.GetComponentId();
        result.m_key = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const Orvex::Support::orvex_wstring& parameter : e.GetMessageParams())
        {
            result.m_parameters.push_back(parameter.GetAsUTF8());
        }
    }
    catch (const std::exception& e)
    {
        result.m_raised = true;
        result.m_what = e.what();
    }
    return result;
}

inline Orvex::Support::orvex_wstring W(const std::string& in_text)
{
    Orvex::Support::orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

}

#endif
