#include "Support/SafeRegex.h"

#include <new>
#include <vector>

#include <unicode/utypes.h>

#include "Support/ICUUtils.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportException.h"

namespace Orvex { namespace Support {

namespace {

const UChar s_emptyText[1] = { 0 };

// Raises the library's failures at once; warnings only go to the trace.
void Check(const char* in_function, UErrorCode in_status)
{
    ICUUtils::CheckStatus(in_function, in_status);
}

} // namespace

SafeRegex::SafeRegex(const char* in_pattern, unsigned int in_flags) : m_regex(nullptr), m_setText(nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    m_regex = uregex_openC(in_pattern, in_flags, &parseError, &status);
    Check("uregex_openC", status);
    ORVEX_ASSERT_THROW(m_regex);
    ApplyLimits(STACK_LIMIT, TIME_LIMIT);
}

SafeRegex::SafeRegex(const orvex_wstring& in_pattern, unsigned int in_flags) : m_regex(nullptr), m_setText(nullptr)
{
    ORVEX_ASSERT_THROW(!in_pattern.IsNull());
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    // The library refuses a counted pattern of length 0; the terminated empty one is fine.
    if (in_pattern.IsEmpty())
    {
        m_regex = uregex_open(s_emptyText, -1, in_flags, &parseError, &status);
    }
    else
    {
        m_regex = uregex_open(in_pattern.GetConstBuffer(), in_pattern.GetLength(), in_flags, &parseError, &status);
    }
    Check("uregex_open", status);
    ORVEX_ASSERT_THROW(m_regex);
    ApplyLimits(STACK_LIMIT, TIME_LIMIT);
}

SafeRegex::SafeRegex(const SafeRegex& in_other) : m_regex(nullptr), m_setText(nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    m_regex = uregex_clone(in_other.m_regex, &status);
    Check("uregex_clone", status);
    ORVEX_ASSERT_THROW(m_regex);
    // A clone starts with the library's default limits: give it the original's.
    ApplyLimits(in_other.GetStackLimit(), in_other.GetTimeLimit());
}

SafeRegex::~SafeRegex()
{
    uregex_close(m_regex);
}

void SafeRegex::ApplyLimits(std::int32_t in_stackBytes, std::int32_t in_timeSteps)
{
    try
    {
        SetStackLimit(in_stackBytes);
        SetTimeLimit(in_timeSteps);
    }
    catch (...)
    {
        uregex_close(m_regex);
        m_regex = nullptr;
        ORVEX_RETHROW;
    }
}

void SafeRegex::SetStackLimit(std::int32_t in_bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    uregex_setStackLimit(m_regex, in_bytes, &status);
    Check("uregex_setStackLimit", status);
}

void SafeRegex::SetTimeLimit(std::int32_t in_steps)
{
    UErrorCode status = U_ZERO_ERROR;
    uregex_setTimeLimit(m_regex, in_steps, &status);
    Check("uregex_setTimeLimit", status);
}

std::int32_t SafeRegex::GetStackLimit() const
{
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t limit = uregex_getStackLimit(m_regex, &status);
    Check("uregex_getStackLimit", status);
    return limit;
}

std::int32_t SafeRegex::GetTimeLimit() const
{
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t limit = uregex_getTimeLimit(m_regex, &status);
    Check("uregex_getTimeLimit", status);
    return limit;
}

void SafeRegex::SetText(const orvex_wstring& in_text)
{
    try
    {
        UErrorCode status = U_ZERO_ERROR;
        const UChar* buffer = in_text.IsNull() ? s_emptyText : in_text.GetConstBuffer();
        uregex_setText(m_regex, buffer, in_text.IsNull() ? 0 : in_text.GetLength(), &status);
        Check("uregex_setText", status);
    }
    catch (...)
    {
        ClearText();
        ORVEX_RETHROW;
    }
    m_setText = &in_text;
}

void SafeRegex::ClearText()
{
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(m_regex, s_emptyText, 0, &status);
    m_setText = nullptr;
}

void SafeRegex::CheckTextSet() const
{
    ORVEX_ASSERT_THROW(m_setText);
}

bool SafeRegex::Find(int in_start)
{
    CheckTextSet();
    UErrorCode status = U_ZERO_ERROR;
    const UBool found = uregex_find(m_regex, in_start, &status);
    Check("uregex_find", status);
    return found;
}

bool SafeRegex::Matches(int in_start)
{
    CheckTextSet();
    UErrorCode status = U_ZERO_ERROR;
    const UBool matched = uregex_matches(m_regex, in_start, &status);
    Check("uregex_matches", status);
    return matched;
}

bool SafeRegex::LookingAt(int in_start)
{
    CheckTextSet();
    UErrorCode status = U_ZERO_ERROR;
    const UBool matched = uregex_lookingAt(m_regex, in_start, &status);
    Check("uregex_lookingAt", status);
    return matched;
}

int SafeRegex::GetGroupStart(int in_group)
{
    CheckTextSet();
    UErrorCode status = U_ZERO_ERROR;
    const int start = uregex_start(m_regex, in_group, &status);
    Check("uregex_start", status);
    return start;
}

int SafeRegex::GetGroupEnd(int in_group)
{
    CheckTextSet();
    UErrorCode status = U_ZERO_ERROR;
    const int end = uregex_end(m_regex, in_group, &status);
    Check("uregex_end", status);
    return end;
}

bool SafeRegex::HasGroup(int in_group)
{
    return -1 != GetGroupStart(in_group);
}

orvex_wstring SafeRegex::GetGroup(int in_group)
{
    CheckTextSet();
    const int startIndex = GetGroupStart(in_group);
    if (startIndex < 0)
    {
        return orvex_wstring();
    }
    const int endIndex = GetGroupEnd(in_group);
    ORVEX_ASSERT_THROW(endIndex >= startIndex);
    return m_setText->Substr(startIndex, endIndex - startIndex);
}

orvex_wstring SafeRegex::Escape(const orvex_wstring& in_text)
{
    // Inside \Q...\E only \E is special: end the quotation, match a literal backslash and E,
    // and quote again.
    orvex_wstring quoted(in_text.IsNull() ? orvex_wstring::Empty() : in_text);
    quoted.Replace(orvex_wstring("\\E"), orvex_wstring("\\E\\\\E\\Q"));
    return orvex_wstring("\\Q") + quoted + orvex_wstring("\\E");
}

}}
