// Parameters of the test driver through unixODBC: by ctypes (dm_params.py, and one value of each
// C-to-SQL family in dm_ctosql_params.py) and through pyodbc (dm_pyodbc_params.py), all under
// /usr/bin/python3 against the interface fixture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

bool Exists(const std::string& in_path)
{
    struct stat info;
    return 0 == ::stat(in_path.c_str(), &info);
}

class ParametersDriverManager : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ParametersDriverManager, ScriptPasses)
{
    const std::string driver = std::string(ORVEX_BINARY_DIR) + "/tests/liborvextestdriver.so";
    const std::string messages = std::string(ORVEX_BINARY_DIR) + "/cmake/driver";
    const std::string source = std::string(ORVEX_SOURCE_DIR) + "/tests/odbc";
#if defined(ORVEX_TEST_SANITIZED)
    GTEST_SKIP() << "the test driver of a sanitizer build cannot be loaded by /usr/bin/python3";
#endif
    if (!Exists(driver) || !Exists("/usr/bin/python3"))
    {
        GTEST_SKIP() << "the test driver or /usr/bin/python3 is missing";
    }
    const std::string command = "/usr/bin/python3 " + source + "/descriptor/" + GetParam() + " " + driver + " " +
        messages + " " + source + "/interface/fixture.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << command;
}

// The names: Ctypes, Pyodbc and CtypesFamilies (every C-to-SQL family's value or outcome).
INSTANTIATE_TEST_SUITE_P(Clients, ParametersDriverManager,
    ::testing::Values("dm_params.py", "dm_pyodbc_params.py", "dm_ctosql_params.py"),
    [](const ::testing::TestParamInfo<const char*>& in_info) {
        const std::string script(in_info.param);
        if (script.find("pyodbc") != std::string::npos)
        {
            return std::string("Pyodbc");
        }
        return (script.find("ctosql") != std::string::npos) ? std::string("CtypesFamilies") : std::string("Ctypes");
    });

} // namespace
