// Results the test driver caches in temporary tables, through unixODBC and pyodbc under a 16 MiB
// memory budget (dm_temporary_tables.py): one process per memory strategy, encryption switch and
// swap-disk limit, each over plain and compressed tables.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Runs a Python script as a child process for a parameter tuple and turns its exit status into the
// test result. The test body builds its paths from the build and source directory macros, skips
// when the driver or the interpreter is absent, and otherwise passes the three tuple fields on the
// command line. The file check behind those skips counts every failed stat as absence, so a path
// that cannot be searched also leads to a skip.
bool PathExists(const std::string& in_path)
{
    struct stat info;
    return 0 == ::stat(in_path.c_str(), &info);
}

// Strategy, "EncryptSwapFile", swap-disk limit in MiB (0: none).
typedef std::tuple<std::string, std::string, std::string> Configuration;

class TemporaryTablesDriverManager : public ::testing::TestWithParam<Configuration>
{
};

TEST_P(TemporaryTablesDriverManager, ScriptPasses)
{
    const std::string driver = std::string(ORVEX_BINARY_DIR) + "/tests/liborvextestdriver.so";
    const std::string messages = std::string(ORVEX_BINARY_DIR) + "/cmake/driver";
    const std::string source = std::string(ORVEX_SOURCE_DIR) + "/tests/odbc/output";
#if defined(ORVEX_TEST_SANITIZED)
    GTEST_SKIP() << "the test driver of a sanitizer build cannot be loaded by /usr/bin/python3";
#endif
    if (!PathExists(driver) || !PathExists("/usr/bin/python3"))
    {
        GTEST_SKIP() << "the test driver or /usr/bin/python3 is missing";
    }
    // The second field is quoted because it may be empty: without the quotes the shell would drop
    // it and the limit would move into its place.
    const std::string command = "/usr/bin/python3 " + source + "/dm_temporary_tables.py " + driver + " " + messages +
        " " + source + "/temporary_fixture.txt " + std::get<0>(GetParam()) + " '" + std::get<1>(GetParam()) + "' " +
        std::get<2>(GetParam());
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so a shell ended by a signal has to stop
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << command;
}

INSTANTIATE_TEST_SUITE_P(Swapping, TemporaryTablesDriverManager,
    ::testing::Values(Configuration{"2", "", "0"}, Configuration{"2", "1", "0"}, Configuration{"3", "", "0"},
        Configuration{"3", "1", "0"}, Configuration{"1", "", "0"}, Configuration{"2", "", "1"},
        Configuration{"3", "1", "1"}),
    [](const ::testing::TestParamInfo<Configuration>& in_info) {
        // A limit of "0" adds nothing to the name: {"2", "", "0"} becomes Strategy2Clear and {"3",
        // "1", "1"} becomes Strategy3EncryptedSwapLimit1MiB. Names must be unique within the
        // suite.
        const std::string limit = std::get<2>(in_info.param);
        return std::string("Strategy") + std::get<0>(in_info.param) + ("1" == std::get<1>(in_info.param) ? "Encrypted" : "Clear") +
            ("0" == limit ? std::string() : "SwapLimit" + limit + "MiB");
    });

} // namespace
