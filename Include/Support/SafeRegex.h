// A compiled regular expression (the conversion library's syntax) searched over a wide string.
// Every expression gets the same bounded backtracking stack and the same time limit, so that a
// pathological pattern or text fails the search with an error instead of exhausting memory or
// hanging; every error of the library is raised at once (SupportException with "ICUError", or
// std::bad_alloc).
#ifndef ORVEX_SUPPORT_SAFEREGEX_H
#define ORVEX_SUPPORT_SAFEREGEX_H

#include <cstdint>

#include <unicode/uregex.h>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SafeRegex
{
public:
    // Bytes of backtracking stack an expression may use.
    static constexpr std::int32_t STACK_LIMIT = 1070000000;
    // Steps of the match engine one search may take (a step is about ten thousand engine
    // operations): a linear scan of several million characters fits, an exponential one fails.
    static constexpr std::int32_t TIME_LIMIT = 2000;

    // A null-terminated ASCII pattern; the flags are the library's pattern flags, passed unchanged.
    SafeRegex(const char* in_pattern, unsigned int in_flags);
    // A wide pattern (must not be null).
    SafeRegex(const orvex_wstring& in_pattern, unsigned int in_flags);
    // A clone of the compiled expression with the same limits and no text set.
    SafeRegex(const SafeRegex& in_other);
    SafeRegex& operator=(const SafeRegex&) = delete;
    ~SafeRegex();

    // Makes in_text the subject of later searches. The text is searched in place: it must stay
    // alive and unchanged while it is set.
    void SetText(const orvex_wstring& in_text);
    // Sets an empty subject and forgets the text. Never throws.
    void ClearText();

    // The next match starting at or after the code-unit index in_start.
    bool Find(int in_start);
    // Whether the text from in_start to its end matches the whole pattern.
    bool Matches(int in_start);
    // Whether a match begins exactly at in_start (it need not reach the end of the text).
    bool LookingAt(int in_start);

    // Code-unit indexes of a group of the last match (0 is the whole match); -1 when the group
    // took no part.
    int GetGroupStart(int in_group);
    int GetGroupEnd(int in_group);
    bool HasGroup(int in_group);
    // The group's text; a null string when the group took no part.
    orvex_wstring GetGroup(int in_group);

    // The limits of this expression (the constructors apply STACK_LIMIT and TIME_LIMIT).
    void SetStackLimit(std::int32_t in_bytes);
    void SetTimeLimit(std::int32_t in_steps);
    std::int32_t GetStackLimit() const;
    std::int32_t GetTimeLimit() const;

    // A pattern that matches in_text literally.
    static orvex_wstring Escape(const orvex_wstring& in_text);

private:
    void ApplyLimits(std::int32_t in_stackBytes, std::int32_t in_timeSteps);
    void CheckTextSet() const;

    URegularExpression* m_regex;
    const orvex_wstring* m_setText;
};

}}

#endif
