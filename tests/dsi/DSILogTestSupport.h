// Helpers of the data-store logger tests: scratch folders, file reading, a clean setting reader,
// a fixed clock in UTC and a capture of the standard error stream.
#pragma once

#include "DSI/DSILogLineUtilities.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Thread.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace DSILogHelpers {

// A fresh folder under ORVEX_TEST_TMP, removed with its files at the end.
class TempDir
{
public:
    TempDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        std::string base = (root && *root) ? root : "/tmp";
        // The result is ignored because the folder may already exist; if it is still missing
        // afterwards, mkdtemp fails and the check below reports it.
        mkdir(base.c_str(), 0700);
        std::string pattern = base + "/dsilog-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer with its
        // own terminating null, which the string's range does not include.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
        {
            m_path = buffer.data();
        }
        EXPECT_FALSE(m_path.empty());
    }
    ~TempDir()
    {
        if (!m_path.empty())
        {
            // FTW_DEPTH visits the contents before their folder, so each folder is empty when its
            // turn comes. FTW_PHYS keeps the walk from following symbolic links, so a link is
            // removed without touching its target.
            EXPECT_EQ(0, nftw(m_path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS));
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& in_name) const { return m_path + "/" + in_name; }

    // The names of the folder's entries, sorted.
    std::set<std::string> Entries(const std::string& in_sub = "") const
    {
        std::set<std::string> names;
        // A folder that cannot be opened gives an empty set, the same result as an empty folder.
        if (DIR* dir = opendir((m_path + "/" + in_sub).c_str()))
        {
            while (struct dirent* entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                if ("." != name && ".." != name)
                {
                    names.insert(name);
                }
            }
            closedir(dir);
        }
        return names;
    }

private:
    // A nonzero result from remove stops the walk and becomes the result of nftw, which fails the
    // check in the destructor.
    static int RemoveEntry(const char* in_path, const struct stat*, int, struct FTW*) { return remove(in_path); }

    std::string m_path;
};

inline std::string ReadAll(const std::string& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& in_text)
{
    std::vector<std::string> lines;
    std::istringstream stream(in_text);
    for (std::string line; std::getline(stream, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

inline long FileSize(const std::string& in_path)
{
    struct stat status;
    // Returns -1 when stat fails, so a missing file can be told from an empty one, whose size is
    // 0.
    return (0 == stat(in_path.c_str(), &status)) ? static_cast<long>(status.st_size) : -1;
}

inline std::string ThreadId()
{
    return std::to_string(static_cast<unsigned long long>(Orvex::Support::Thread::GetThreadId()));
}

// Dec 14 2023 22:19:03.045 UTC.
const time_t FIXED_SECONDS = 1702592343;
// 45,000,000 nanoseconds are the 45 milliseconds of the time above.
const long FIXED_NANOS = 45000000;

inline void FixedClock(struct timespec& out_now)
{
    out_now.tv_sec = FIXED_SECONDS;
    out_now.tv_nsec = FIXED_NANOS;
}

// A setting reader without configuration file, the fixed clock and local time in UTC, for the
// life of the test; each test then sets the settings it needs.
class LogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops settings that an earlier test may have left, so each test starts from the
        // defaults.
        Orvex::Support::OrvexSettingReader::Finalize();
        const char* tz = std::getenv("TZ");
        m_hadTz = (nullptr != tz);
        // The value is copied because the setenv call below may invalidate the pointer from
        // getenv. The separate flag tells an unset TZ from an empty one, which TearDown must
        // restore differently.
        m_oldTz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        // The C library picks up the changed TZ here; TearDown needs the same call after it
        // restores the variable.
        tzset();
        m_oldClock = Orvex::DSI::DSILogLineUtilities::SetClock(&FixedClock);
    }

    void TearDown() override
    {
        Orvex::DSI::DSILogLineUtilities::SetClock(m_oldClock);
        if (m_hadTz)
        {
            setenv("TZ", m_oldTz.c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
        Orvex::Support::OrvexSettingReader::Finalize();
    }

    static void Set(const char* in_key, const std::string& in_value)
    {
        Orvex::Support::OrvexSettingReader::SetSetting(in_key, in_value, true);
    }

    // Built before SetUp and destroyed after TearDown, so the folder outlives the loggers that are
    // local to a test body.
    TempDir m_dir;

private:
    bool m_hadTz = false;
    std::string m_oldTz;
    Orvex::DSI::DSILogLineUtilities::ClockFunction m_oldClock = nullptr;
};

} // namespace DSILogHelpers
