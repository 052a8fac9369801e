// The test driver loaded directly (no driver manager), and programs run in a child process whose
// standard error is captured, for what a driver manager would hide.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstddef>
#include <functional>
#include <string>

namespace OrvexTest {

// The ODBC functions of a loaded driver library, resolved by name.
class DirectDriver
{
public:
    // Loads the test driver; the process gets a private configuration file first.
    DirectDriver();
    ~DirectDriver();

    DirectDriver(const DirectDriver&) = delete;
    DirectDriver& operator=(const DirectDriver&) = delete;

    // The address of an export; fails the test when missing.
    void* Symbol(const char* in_name) const;

    template <class F>
    F* Get(const char* in_name) const
    {
        return reinterpret_cast<F*>(Symbol(in_name));
    }

private:
    void* m_library;
};

// Writes the private configuration (driver settings) and the fixture, and points the process's
// variables at them. Settings are "Key=Value" lines of the section [Driver].
void PrepareDriverEnvironment(const std::string& in_settings = std::string());

// The folder of this test run's files.
std::string TestFolder();

// How often the fixture's delayed statement of the text has begun running in this test run (its
// journal of executions).
std::size_t Executions(const std::string& in_sql);

// Waits until the statement has begun running that often; false after a minute.
bool WaitForExecutions(const std::string& in_sql, std::size_t in_count);

struct ChildResult
{
    int m_exitCode = -1;
    std::string m_stderr;
};

// Runs the body in a forked child and returns its exit code (what the body returned, or the
// code it exited with) and what it wrote to standard error.
ChildResult RunInChild(const std::function<int()>& in_body);

} // namespace OrvexTest
