/*
 * Scans JSON text once with a plain counter instead of recursion, so the check itself uses
 * constant stack at any depth. FindTooDeep yields an offset, and when it is below the length,
 * RefuseTooDeep uses it to make the parser report an error.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"

#include <cstring>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

std::size_t VJsonNesting::FindTooDeep(const char* in_text, std::size_t in_length, std::size_t in_limit)
{
    const char* const end = in_text + in_length;
    std::size_t depth = 0;
    for (const char* at = in_text; at < end; ++at)
    {
        switch (*at)
        {
            case '"':
                // To the closing quote: a backslash takes the byte after it along.
                for (++at; (at < end) && ('"' != *at) && ('\0' != *at); ++at)
                {
                    if (('\\' == *at) && (at + 1 < end) && ('\0' != at[1]))
                    {
                        ++at;
                    }
                }
                if ((at >= end) || ('\0' == *at))
                {
                    // An unclosed string hides all that follows, so no deeper bracket can count.
                    return in_length;
                }
                break;
            case '[':
            case '{':
                // With a limit of 2, "[[[" raises depth to 3 at the third bracket and returns
                // offset 2.
                if (++depth > in_limit)
                {
                    return static_cast<std::size_t>(at - in_text);
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket must not wrap the unsigned counter below zero.
                if (0 != depth)
                {
                    --depth;
                }
                break;
            case '\0':
                // Where the reader's text ends.
                return in_length;
            default:
                break;
        }
    }
    return in_length;
}

void VJsonNesting::RefuseTooDeep(const char* in_text, std::size_t in_offset, VJsonDocument& out_document)
{
    // Passing the length ends the parse at the cut: "[[[" with offset 2 is read as "[[".
    out_document.Parse<rapidjson::kParseDefaultFlags>(in_text, in_offset);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
