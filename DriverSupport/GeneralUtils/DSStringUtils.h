#pragma once

#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support
namespace DriverSupport {

// Unit suffixes of durations.
extern const std::string SUFFIX_DAY;
extern const std::string SUFFIX_HOUR;
extern const std::string SUFFIX_MINUTE;
extern const std::string SUFFIX_MINUTE_SHORT;
extern const std::string SUFFIX_SECOND;
extern const std::string SUFFIX_MILLISECOND;
extern const std::string SUFFIX_MICROSECOND;

// Stateless text utilities: durations and sizes with units, IN-clause bodies, escaping,
// splitting, UTF-8 prefixes.
class DSStringUtils
{
public:
    typedef std::map<char, std::uint64_t> MultiplierMap;

    // An integer with an optional unit (d, h, min, m, s, ms, us); -1 and a warning on failure.
    static std::int64_t ConvertTimeStringToMilliseconds(const std::string& in_text, Support::ILogger& in_log);

    // Leading digits and an optional multiplier character; out_value written only on success.
    // A null map is the default map (b, k, m, g in both cases); a null logger logs to the trace.
    static bool ParseNumericValueStrWithMiltiplier(
        const std::string& in_text,
        std::uint64_t in_defaultMultiplier,
        std::uint64_t& out_value,
        const MultiplierMap* in_multipliers,
        Support::ILogger* in_log);

    // A number with an optional K, M or G and an optional B; the default for anything unreadable,
    // 4294967295 for anything too large.
    static std::uint32_t ConvertStringToMaxFileSize(const std::string& in_text, std::uint32_t in_default);

    // 'A', 'B', ... of the table-type list; null when the list has no items.
    static Support::orvex_wstring ConvertTableTypesListToInClause(const Support::orvex_wstring& in_list);

    // Every occurrence of in_escape doubled.
    static Support::orvex_wstring EscapeWString(
        const Support::orvex_wstring& in_text,
        const Support::orvex_wstring& in_escape);

    // EscapeWString for each escape character in order.
    static Support::orvex_wstring EscapeCatalogQueryParam(
        const Support::orvex_wstring& in_text,
        const Support::orvex_wstring& in_escapeChars);
    // Apostrophe, then backslash.
    static Support::orvex_wstring EscapeCatalogQueryParam(const Support::orvex_wstring& in_text);

    // Appends the pieces between delimiters; empty pieces only with in_keepEmpty.
    static void Split(
        const char* in_text,
        char in_delimiter,
        std::vector<std::string>& io_tokens,
        bool in_keepEmpty);

    // Only hexadecimal digits, "." and ":" after trimming (a character-class test).
    static bool IsIpAddress(const std::string& in_host);

    // How many of the first in_byteCount bytes hold at most in_charCount whole characters.
    static std::uint32_t GetNumBytesToFetchFromUTF8String(
        const unsigned char* in_bytes,
        std::uint32_t in_byteCount,
        std::uint32_t in_charCount);

    // Advances the cursor over white space, examining at most up to in_last (inclusive).
    static const char* TrimLeadingWhiteSpace(const char*& io_cursor, const char* in_last);

    static bool DoesStringEndsWith(const std::string& in_text, const std::string& in_suffix);
};

} // namespace DriverSupport
} // namespace Orvex
