// Block fetch and SQLGetData of the test driver through unixODBC (dm_block_fetch.py, by ctypes).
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

TEST(OutputDriverManager, BlockFetchAndGetDataThroughUnixOdbc)
{
    const std::string driver = std::string(ORVEX_BINARY_DIR) + "/tests/liborvextestdriver.so";
    const std::string messages = std::string(ORVEX_BINARY_DIR) + "/cmake/driver";
    const std::string source = std::string(ORVEX_SOURCE_DIR) + "/tests/odbc";
#if defined(ORVEX_TEST_SANITIZED)
    // A sanitized driver cannot be loaded into the uninstrumented python process.
    GTEST_SKIP() << "the test driver of a sanitizer build cannot be loaded by /usr/bin/python3";
#endif
    if (!Exists(driver) || !Exists("/usr/bin/python3"))
    {
        GTEST_SKIP() << "the test driver or /usr/bin/python3 is missing";
    }
    const std::string command = "/usr/bin/python3 " + source + "/output/dm_block_fetch.py " + driver + " " + messages +
        " " + source + "/interface/fixture.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace
