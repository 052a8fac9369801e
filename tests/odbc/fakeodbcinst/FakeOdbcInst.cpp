// A stand-in installer library for the installer-reader tests. Its sections come from the file
// named by FAKE_ODBCINST_FILE, one "section|key|value" a line. Like the common installer
// libraries, a key list reports only the length of its first name, and a value is cut to the
// buffer with the copied length returned. A section named "fail" reports failure.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string m_section;
    std::string m_key;
    std::string m_value;
};

std::string Trim(const std::string& in_text)
{
    const std::size_t first = in_text.find_first_not_of(' ');
    return (std::string::npos == first) ? std::string() : in_text.substr(first, in_text.find_last_not_of(' ') - first + 1);
}

int s_clears = 0;
int s_calls = 0;

std::vector<Entry> Read()
{
    std::vector<Entry> entries;
    const char* path = std::getenv("FAKE_ODBCINST_FILE");
    if (nullptr == path)
    {
        return entries;
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t first = line.find('|');
        const std::size_t second = (std::string::npos == first) ? first : line.find('|', first + 1);
        if (std::string::npos != second)
        {
            entries.push_back(Entry{ line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1) });
        }
    }
    return entries;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SQLGetPrivateProfileString(
    const char* in_section,
    const char* in_entry,
    const char* in_default,
    char* out_buffer,
    int in_size,
    const char* /* in_fileName */)
{
    ++s_calls;
    if (0 == std::strcmp(in_section, "fail"))
    {
        return -1;
    }
    const std::vector<Entry> entries = Read();
    if (nullptr == in_entry)
    {
        std::string list;
        std::string firstName;
        for (const Entry& entry : entries)
        {
            if (entry.m_section == in_section)
            {
                if (firstName.empty())
                {
                    firstName = entry.m_key;
                }
                list += entry.m_key;
                list.push_back('\0');
            }
        }
        list.push_back('\0');
        const std::size_t copied = std::min(list.size(), static_cast<std::size_t>(in_size));
        std::memcpy(out_buffer, list.data(), copied);
        if (copied > 0)
        {
            out_buffer[copied - 1] = '\0';
        }
        return static_cast<int>(std::min(firstName.size(), copied));
    }
    std::string value = in_default;
    for (const Entry& entry : entries)
    {
        if (entry.m_section == in_section && Trim(entry.m_key) == in_entry)
        {
            value = entry.m_value;
            break;
        }
    }
    const std::size_t copied = std::min(value.size(), static_cast<std::size_t>(in_size > 0 ? in_size - 1 : 0));
    std::memcpy(out_buffer, value.data(), copied);
    out_buffer[copied] = '\0';
    return static_cast<int>(copied);
}

__attribute__((visibility("default"))) void __clear_ini_cache()
{
    ++s_clears;
}

__attribute__((visibility("default"))) int FakeOdbcInstClears()
{
    return s_clears;
}

__attribute__((visibility("default"))) int FakeOdbcInstCalls()
{
    return s_calls;
}

} // extern "C"
