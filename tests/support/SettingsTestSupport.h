// Helpers of the settings, loader and detection tests: scoped environment variables and working
// directory, a capture of the process trace, and a clean setting reader.
#ifndef ORVEX_TESTS_SETTINGSTESTSUPPORT_H
#define ORVEX_TESTS_SETTINGSTESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FileTestSupport.h"
#include "Support/OrvexSettingReader.h"
#include "orvextools/trace.h"

namespace SettingsTest {

// Sets (or, with null, removes) a variable and restores it at the end.
class ScopedEnv
{
public:
    ScopedEnv(const char* in_name, const char* in_value) : m_name(in_name)
    {
        const char* old = std::getenv(in_name);
        m_hadValue = (nullptr != old);
        if (old)
        {
            m_oldValue = old;
        }
        Set(in_value);
    }
    ~ScopedEnv() { Set(m_hadValue ? m_oldValue.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* in_value)
    {
        if (in_value)
        {
            setenv(m_name.c_str(), in_value, 1);
        }
        else
        {
            unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    bool m_hadValue;
    std::string m_oldValue;
};

class ScopedCwd
{
public:
    explicit ScopedCwd(const std::string& in_directory)
    {
        char buffer[4096];
        m_old = getcwd(buffer, sizeof(buffer)) ? buffer : "/";
        EXPECT_EQ(0, chdir(in_directory.c_str()));
    }
    ~ScopedCwd() { (void) chdir(m_old.c_str()); }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::string m_old;
};

// Traces at level 4 into a file of a scratch folder for the life of the object.
class TraceCapture
{
public:
    TraceCapture() : m_env("TR4CE", ("4:" + (m_dir / "trace")).c_str()) { Orvex::_orvex_trace_reset(); }
    ~TraceCapture()
    {
        Stop();
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything traced so far.
    std::string Text() const
    {
        if (FILE* stream = Orvex::orvex_trace_file.load())
        {
            std::fflush(stream);
        }
        return PlatformTest::ReadAll(m_dir / "trace.log");
    }

    bool Contains(const std::string& in_text) const { return std::string::npos != Text().find(in_text); }

private:
    void Stop()
    {
        unsetenv("TR4CE");
        Orvex::_orvex_trace_reset();
    }

    PlatformTest::TempDir m_dir;
    ScopedEnv m_env;
};

// A setting reader back in its state at load, and again at the end.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override { Orvex::Support::OrvexSettingReader::Finalize(); }
    void TearDown() override { Orvex::Support::OrvexSettingReader::Finalize(); }
};

} // namespace SettingsTest

#endif
