// Helpers of the toolkit tests: scratch folders, files and child processes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace OrvexTest {

// The scratch folders this process made, removed when it ends; a child process that ends through
// exit() leaves its parent's folders alone.
class TempDirs {
public:
    static TempDirs& Made() {
        static TempDirs s_made;
        return s_made;
    }
    void Add(const std::string& in_dir) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dirs.push_back(in_dir);
    }
    ~TempDirs() {
        if (getpid() != m_owner)
            return;
        for (const std::string& dir : m_dirs) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }

private:
    TempDirs() : m_owner(getpid()) {}
    const pid_t m_owner;
    std::mutex m_lock;
    std::vector<std::string> m_dirs;
};

// A fresh folder under ORVEX_TEST_TMP (or /tmp), removed when the process ends.
inline std::string MakeTempDir() {
    const char* root = getenv("ORVEX_TEST_TMP");
    std::string base = root && *root ? root : "/tmp";
    mkdir(base.c_str(), 0700);
    std::string templ = base + "/qeltools.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror(templ.c_str());
        std::abort();
    }
    TempDirs::Made().Add(buf.data());
    return buf.data();
}

inline std::string ReadFile(const std::string& in_path) {
    std::ifstream in(in_path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

inline bool FileExists(const std::string& in_path) {
    struct stat st;
    return lstat(in_path.c_str(), &st) == 0;
}

struct ChildResult {
    int status = -1;     // raw wait status
    std::string err;     // what the child wrote to stderr
    bool Exited0() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs `in_body` in a forked child whose stderr goes to a pipe; the child ends with exit status
// 0 when the body returns.
inline ChildResult RunInChild(const std::function<void()>& in_body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        close(fds[1]);
        in_body();
        fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.err.append(chunk, static_cast<size_t>(n));
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, &result.status, 0);
    return result;
}

inline std::vector<std::string> Lines(const std::string& in_text) {
    std::vector<std::string> lines;
    std::istringstream is(in_text);
    std::string line;
    while (std::getline(is, line))
        lines.push_back(line);
    return lines;
}

}  // namespace OrvexTest
