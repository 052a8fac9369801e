// Helpers for the socket, watcher and thread tests.
#ifndef ORVEX_TESTS_NET_TEST_UTIL_H
#define ORVEX_TESTS_NET_TEST_UTIL_H

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvexNetTest
{

// A fresh directory under ORVEX_TEST_TMP (or /tmp), removed with its plain files at the end.
class TempDir
{
public:
    TempDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        std::string base = root && *root ? root : "/tmp";
        mkdir(base.c_str(), 0700);
        std::string pattern = base + "/net.XXXXXX";
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~TempDir()
    {
        if (m_path.empty())
            return;
        if (DIR* dir = opendir(m_path.c_str()))
        {
            while (dirent* entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    unlink((m_path + "/" + name).c_str());
            }
            closedir(dir);
        }
        rmdir(m_path.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The number of descriptors open in this process.
inline int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd"))
    {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
    }
    return count - 1; // the directory's own descriptor
}

} // namespace OrvexNetTest

#endif
