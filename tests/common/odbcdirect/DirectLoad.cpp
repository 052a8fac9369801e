/*
 * Sets up private files and environment variables for a driver loaded with dlopen, counts
 * statement executions from a journal file, and runs code in forked children. Configuration and
 * journal live in TestFolder, whose name contains the process id. PrepareDriverEnvironment has to
 * run before the driver reads its configuration.
 */
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace OrvexTest {

// Without ORVEX_TEST_TMP, process 4711 gets /tmp/interface-4711. A forked child has another id and
// so another folder, while the variables it inherits still name the parent's.
std::string TestFolder()
{
    const char* base = std::getenv("ORVEX_TEST_TMP");
    std::string folder = std::string((nullptr != base) ? base : "/tmp") + "/interface-" + std::to_string(getpid());
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    return folder;
}

void PrepareDriverEnvironment(const std::string& in_settings)
{
    const std::string folder = TestFolder();
    const std::string ini = folder + "/orvex.ini";
    std::ofstream file(ini);
    // No driver manager is loaded: the settings name the one whose wide text (UTF-16) and
    // installer library the test uses.
    file << "[Driver]\nERRORMESSAGESPATH=" << ORVEX_MESSAGES_DIR << "\nOverrideDM=UnixODBC\nDRIVERMANAGERENCODING=UTF-16\n"
         << "ODBCInstLib=libodbcinst.so.2\n" << in_settings << "\n";
    file.close();
    // The names form a chain: the data source orvextest in odbc.ini names the driver OrvexTest,
    // whose section here gives the library's path.
    std::ofstream(folder + "/odbcinst.ini") << "[OrvexTest]\nDriver = " << ORVEX_TEST_DRIVER << "\n";
    std::ofstream(folder + "/odbc.ini") << "[orvextest]\nDriver = OrvexTest\n";
    setenv("ORVEXINI", ini.c_str(), 1);
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
    setenv("HOME", folder.c_str(), 1);
    setenv("ORVEX_TEST_FIXTURE", (std::string(ORVEX_INTERFACE_TESTS_DIR) + "/fixture.txt").c_str(), 1);
    setenv("ORVEX_TEST_EXECUTIONS", (folder + "/executions").c_str(), 1);
}

std::size_t Executions(const std::string& in_sql)
{
    std::ifstream journal(std::string(TestFolder()) + "/executions");
    std::size_t count = 0;
    // Whole lines are compared, and a journal that does not exist yet counts as 0.
    for (std::string line; std::getline(journal, line);)
    {
        count += (line == in_sql) ? 1 : 0;
    }
    return count;
}

bool WaitForExecutions(const std::string& in_sql, std::size_t in_count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Executions(in_sql) < in_count)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

DirectDriver::DirectDriver()
{
    // The driver loads and unloads the installer library for each data source it reads; kept
    // loaded here, what that library keeps in its globals stays reachable for the leak checker.
    static void* const s_installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    (void)s_installer;
    // Never unloaded: what the library keeps in its globals stays reachable.
    m_library = dlopen(ORVEX_TEST_DRIVER, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (nullptr == m_library)
    {
        ADD_FAILURE() << "cannot load " << ORVEX_TEST_DRIVER << ": " << dlerror();
    }
}

DirectDriver::~DirectDriver()
{
    if (nullptr != m_library)
    {
        // This gives the handle back, but RTLD_NODELETE keeps the library mapped, so its globals
        // carry over to the next DirectDriver of the process.
        dlclose(m_library);
    }
}

void* DirectDriver::Symbol(const char* in_name) const
{
    void* symbol = (nullptr != m_library) ? dlsym(m_library, in_name) : nullptr;
    if (nullptr == symbol)
    {
        ADD_FAILURE() << "missing export " << in_name;
    }
    return symbol;
}

ChildResult RunInChild(const std::function<int()>& in_body)
{
    ChildResult result;
    int pipeEnds[2];
    if (0 != pipe(pipeEnds))
    {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    // Output still buffered here would be copied by fork and written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (0 == child)
    {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        const int code = in_body();
        std::fflush(nullptr);
        // exit runs atexit handlers and static destructors, and what they write to standard error
        // still reaches the pipe.
        std::exit(code);
    }
    // The read below returns 0 once all write ends are closed, so the parent has to drop its own
    // copy first.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count;
    // Reading to the end comes before waitpid: a child that fills the pipe would block while the
    // parent waited for it.
    while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
    {
        result.m_stderr.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is reported as 128 plus its number, so signal 11 gives 139.
    result.m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace OrvexTest
