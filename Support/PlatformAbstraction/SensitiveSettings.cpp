#include "Support/SensitiveSettings.h"

#include <mutex>
#include <vector>

#include "Support/StringHelpers.h"

namespace Orvex { namespace Support {

namespace {

const char* const s_secretWords[] = { "PWD", "PASSWORD", "SECRET", "TOKEN", "KEY" };

char UpperAscii(char in_char)
{
    return ('a' <= in_char && in_char <= 'z') ? static_cast<char>(in_char - 'a' + 'A') : in_char;
}

bool ContainsCI(const std::string& in_text, const char* in_word)
{
    const std::string::size_type length = std::char_traits<char>::length(in_word);
    if (in_text.size() < length)
    {
        return false;
    }
    for (std::string::size_type start = 0; start + length <= in_text.size(); ++start)
    {
        std::string::size_type i = 0;
        while (i < length && UpperAscii(in_text[start + i]) == in_word[i])
        {
            ++i;
        }
        if (i == length)
        {
            return true;
        }
    }
    return false;
}

struct MarkedKeys
{
    std::mutex m_lock;
    std::vector<std::string> m_keys;
};

MarkedKeys& GetMarkedKeys()
{
    static MarkedKeys s_marked;
    return s_marked;
}

const std::string s_mask("***");

} // namespace

const char* const SensitiveSettings::MASK = "***";

bool SensitiveSettings::IsSensitive(const std::string& in_key)
{
    for (const char* word : s_secretWords)
    {
        if (ContainsCI(in_key, word))
        {
            return true;
        }
    }
    MarkedKeys& marked = GetMarkedKeys();
    std::lock_guard<std::mutex> lock(marked.m_lock);
    for (const std::string& key : marked.m_keys)
    {
        if (IsEqualCI(key, in_key))
        {
            return true;
        }
    }
    return false;
}

bool SensitiveSettings::IsSensitive(const orvex_wstring& in_key)
{
    return IsSensitive(in_key.GetAsUTF8());
}

void SensitiveSettings::MarkSensitive(const std::string& in_key)
{
    if (IsSensitive(in_key))
    {
        return;
    }
    MarkedKeys& marked = GetMarkedKeys();
    std::lock_guard<std::mutex> lock(marked.m_lock);
    marked.m_keys.push_back(in_key);
}

const std::string& SensitiveSettings::ForDisplay(const std::string& in_key, const std::string& in_value)
{
    return IsSensitive(in_key) ? s_mask : in_value;
}

}}
