// Child programs: start, cancel and collect the exit status.
#include "orvextools/thread.h"
#include "net_internal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Orvex
{

int prog_start(const char* in_pgm, const char* in_arg)
{
    // Only a path is run: a bare name would depend on the search path or the working directory.
    if (!in_pgm || !std::strchr(in_pgm, '/'))
    {
        errno = EINVAL;
        ORVEX_TRACE(1, "pgm=%s arg='%s' > pid=%d", in_pgm ? in_pgm : "<NULL>", in_arg ? in_arg : "", -1);
        return -1;
    }
    char* argv[3] = {const_cast<char*>(in_pgm), const_cast<char*>(in_arg), nullptr};
    const pid_t pid = fork();
    if (pid == 0)
    {
        execv(in_pgm, argv);
        _exit(255);
    }
    ORVEX_TRACE(1, "pgm=%s arg='%s' > pid=%d", in_pgm, in_arg ? in_arg : "", int(pid));
    return pid < 0 ? -1 : int(pid);
}

int prog_spawn(const char* in_pgm, const char* in_arg)
{
    return prog_start(in_pgm, in_arg);
}

int prog_cancel(int in_pid)
{
    // 0 and negative ids name process groups or every process: never ours to signal here.
    if (in_pid <= 0)
    {
        errno = EINVAL;
        return -1;
    }
    return kill(pid_t(in_pid), SIGTERM);
}

int prog_result(int in_pid)
{
    if (in_pid <= 0)
    {
        errno = EINVAL;
        return -1;
    }
    int status = 0;
    pid_t rc;
    do
        rc = waitpid(pid_t(in_pid), &status, 0);
    while (rc < 0 && errno == EINTR);
    int result;
    if (rc < 0)
        result = int(rc);
    else if (WIFEXITED(status))
        result = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result = 128 + WTERMSIG(status);
    else
        result = 255;
    ORVEX_TRACE(1, "pid=%zd > %d status=0x%X ", ssize_t(in_pid), result, unsigned(status));
    return result;
}

} // namespace Orvex
