#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class IColumn;
class ILikeMatcher;

// LIKE matching of NUL-terminated texts, characters compared exactly.
class DSIPatternUtilities
{
public:
    // The escape may be null (none); only its first character counts. An escape not followed by
    // "%", "_" or itself is an ordinary character. Trailing spaces of the value are tolerated.
    static bool LikeCompare(const char* in_value, const char* in_pattern, const char* in_escape);
    static bool LikeCompare(const wchar_t* in_value, const wchar_t* in_pattern, const wchar_t* in_escape);

    // Not supported: raises "InvalidOperation".
    static Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const unsigned char* in_pattern,
        std::uint32_t in_patternLength, const unsigned char* in_escape, std::uint32_t in_escapeLength,
        IColumn& in_column);
};

} // namespace DSI
} // namespace Orvex
