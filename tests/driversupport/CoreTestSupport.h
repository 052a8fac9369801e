#pragma once
// Helpers of the driver-support core tests: a logger that keeps its lines in memory, settings
// maps from literals, and a scratch folder per test.

#include "DSI/DSIConnSettingMaps.h"
#include "DSI/DSILogger.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Orvex {
namespace Support {
// Test output of wide texts.
inline std::ostream& operator<<(std::ostream& io_out, const Orvex::Support::orvex_wstring& in_text)
{
    return io_out << (in_text.IsNull() ? std::string("<null>") : "\"" + in_text.GetAsUTF8() + "\"");
}
} // namespace Support
} // namespace Orvex

namespace DsCoreTest {

// Keeps "LEVEL function: message" lines, or "LEVEL message" lines without the function names.
class MemoryLogger : public Orvex::DSI::DSILogger
{
public:
    explicit MemoryLogger(
        Orvex::Support::LogLevel in_level = Orvex::Support::LOG_TRACE, bool in_withFunctionNames = true)
        : Orvex::DSI::DSILogger(in_level, ""), m_withFunctionNames(in_withFunctionNames)
    {
    }

    void LogLine(
        Orvex::Support::LogLevel in_logLevel,
        const char*,
        const char*,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) override
    {
        char buffer[8192];
        va_list copy;
        va_copy(copy, in_args);
        std::vsnprintf(buffer, sizeof(buffer), in_messageFormat, copy);
        va_end(copy);
        std::lock_guard<std::mutex> lock(m_mutex);
        static const char* const s_names[] = {"OFF", "FATAL", "ERROR", "WARNING", "INFO", "DEBUG", "TRACE"};
        const char* name = (in_logLevel >= 0 && in_logLevel <= 6) ? s_names[in_logLevel] : "?";
        m_lines.push_back(
            std::string(name) + " " + (m_withFunctionNames ? std::string(in_functionName) + ": " : "") + buffer);
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    // The number of lines that contain the text.
    std::size_t Count(const std::string& in_text)
    {
        std::size_t count = 0;
        for (const std::string& line : Lines())
        {
            count += line.find(in_text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    bool Has(const std::string& in_text) { return Count(in_text) > 0; }

    // Whether one line is exactly the text.
    bool HasLine(const std::string& in_line)
    {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), in_line) != lines.end();
    }

    std::string All()
    {
        std::string all;
        for (const std::string& line : Lines())
        {
            all += line + "\n";
        }
        return all;
    }

private:
    const bool m_withFunctionNames;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

inline Orvex::Support::orvex_wstring W(const std::string& in_text)
{
    Orvex::Support::orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

inline Orvex::DSI::DSIConnSettingRequestMap Settings(
    std::initializer_list<std::pair<std::string, std::string>> in_entries)
{
    Orvex::DSI::DSIConnSettingRequestMap settings;
    for (const auto& entry : in_entries)
    {
        settings[W(entry.first)] = Orvex::Support::Variant(W(entry.second));
    }
    return settings;
}

// The program's scratch root: a test may run in two programs at once (alone and in the shuffled
// whole-program run), each with folders of its own. A forked child keeps its parent's root.
inline const pid_t g_scratchOwner = getpid();

inline std::filesystem::path ScratchRoot()
{
    const char* root = std::getenv("ORVEX_TEST_TMP");
    const std::filesystem::path base = root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    return base / ("dscore-" + std::to_string(static_cast<long long>(g_scratchOwner)));
}

// Removes the scratch root when the program, not a forked child, ends.
struct ScratchRootRemover
{
    ~ScratchRootRemover()
    {
        if (getpid() == g_scratchOwner)
        {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchRoot(), ignored);
        }
    }
};
inline ScratchRootRemover g_scratchRootRemover;

// A fresh folder under the process's scratch root, named after the running test.
inline std::filesystem::path ScratchDir(const std::string& in_tag)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = in_tag;
    if (info)
    {
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    }
    for (char& c : name)
    {
        if (c == '/')
        {
            c = '_';
        }
    }
    std::filesystem::path dir = ScratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// What an error carries, in plain texts.
struct Raised
{
    std::string m_key;
    std::vector<std::string> m_parameters;
    int m_component = 0;
    Orvex::Support::DiagState m_state = Orvex::Support::DIAG_GENERAL_ERROR;
};

inline Raised Describe(const Orvex::Support::ErrorException& in_error)
{
    Raised raised;
    const Orvex::Support::LocalizableDiagnostic& diagnostic = in_error.GetLocalizableDiagnostic();
    raised.m_key = diagnostic.GetMessageKey().GetAsUTF8();
    for (const Orvex::Support::LocalizableString& parameter : diagnostic.GetMessageParameters())
    {
        raised.m_parameters.push_back(parameter.GetStringForLogging().GetAsUTF8());
    }
    raised.m_component = in_error.GetComponentId();
    raised.m_state = in_error.GetStateKey();
    return raised;
}

// Runs the callable and describes the ErrorException it raises; an empty key when it raises none.
template <class Callable>
Raised Catch(Callable in_callable)
{
    try
    {
        in_callable();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        return Describe(e);
    }
    return Raised();
}

// Runs the body in a new process (the test program started again for this test alone), so that
// the process-wide product record, identity file and driver-wide settings start empty. The body
// returns the number of failed checks; ISO_EXPECT prints each failure to the standard error.
template <class Body>
void RunIsolated(Body in_body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int failures = in_body();
            std::fflush(stderr);
            // _Exit skips the remover of the child's own scratch root.
            std::error_code ignored;
            std::filesystem::remove_all(ScratchRoot(), ignored);
            std::_Exit(0 == failures ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

template <class A, class B>
bool IsoCompare(const A& in_expected, const B& in_actual, const char* in_text, const char* in_file, int in_line)
{
    if (in_expected == in_actual)
    {
        return true;
    }
    std::ostringstream out;
    out << in_file << ":" << in_line << ": " << in_text << "\n  expected: " << in_expected << "\n  actual:   " << in_actual;
    std::fprintf(stderr, "%s\n", out.str().c_str());
    return false;
}

} // namespace DsCoreTest


#define ISO_EXPECT_EQ(expected, actual) \
    (failures += ::DsCoreTest::IsoCompare((expected), (actual), #actual, __FILE__, __LINE__) ? 0 : 1)
#define ISO_EXPECT_TRUE(condition) ISO_EXPECT_EQ(true, static_cast<bool>(condition))
