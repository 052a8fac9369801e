#include "DSI/DSIPatternUtilities.h"

#include "DSI/ILikeMatcher.h"
#include "DSIErrorSites.h"

namespace Orvex {
namespace DSI {

namespace {

// Walks pattern and value together; a failure after a "%" lets that "%" take one more
// character and retries, which finds a match whenever one exists.
template <class TChar>
bool LikeCompareImpl(const TChar* in_value, const TChar* in_pattern, const TChar* in_escape)
{
    const TChar escape = in_escape ? in_escape[0] : TChar(0);
    auto isEscaped = [escape](const TChar* in_at) {
        return (TChar(0) != escape) && (escape == in_at[0]) &&
            ((TChar('%') == in_at[1]) || (TChar('_') == in_at[1]) || (escape == in_at[1]));
    };
    const TChar* value = in_value;
    const TChar* pattern = in_pattern;
    // The pattern after the latest "%" run and the value position it was tried from.
    const TChar* starPattern = nullptr;
    const TChar* starValue = nullptr;
    for (;;)
    {
        if (TChar(0) == *pattern)
        {
            const TChar* rest = value;
            while (TChar(' ') == *rest)
            {
                ++rest;
            }
            if (TChar(0) == *rest)
            {
                return true;
            }
        }
        else if (TChar('%') == *pattern && !isEscaped(pattern))
        {
            while (TChar('%') == *pattern)
            {
                ++pattern;
            }
            if (TChar(0) == *pattern)
            {
                return true;
            }
            starPattern = pattern;
            starValue = value;
            continue;
        }
        else if (TChar(0) != *value)
        {
            bool same = false;
            if (isEscaped(pattern))
            {
                same = (pattern[1] == *value);
                pattern += same ? 2 : 0;
            }
            else
            {
                same = (TChar('_') == *pattern) || (*pattern == *value);
                pattern += same ? 1 : 0;
            }
            if (same)
            {
                ++value;
                continue;
            }
        }
        // No way on from here: the latest "%" takes one more character, if there is one.
        if (!starPattern || (TChar(0) == *starValue))
        {
            return false;
        }
        pattern = starPattern;
        value = ++starValue;
    }
}

} // namespace

bool DSIPatternUtilities::LikeCompare(const char* in_value, const char* in_pattern, const char* in_escape)
{
    return LikeCompareImpl(in_value, in_pattern, in_escape);
}

bool DSIPatternUtilities::LikeCompare(const wchar_t* in_value, const wchar_t* in_pattern, const wchar_t* in_escape)
{
    return LikeCompareImpl(in_value, in_pattern, in_escape);
}

Support::AutoPtr<ILikeMatcher> DSIPatternUtilities::CreateLikeMatcher(
    const unsigned char*, std::uint32_t, const unsigned char*, std::uint32_t, IColumn&)
{
    ErrorSites::ThrowInvalidOperation("CreateLikeMatcher", __FILE__, __LINE__);
}

} // namespace DSI
} // namespace Orvex
