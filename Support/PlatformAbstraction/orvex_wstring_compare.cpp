// Comparison, case handling, search, tokenizing and regular expressions of orvex_wstring.
#include "Support/orvex_wstring.h"

#include <cstring>
#include <memory>
#include <new>

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace {

enum LocaleLanguage
{
    LOCALE_LANGUAGE_UNKNOWN = 0,
    LOCALE_LANGUAGE_TURKEY = 1,
    LOCALE_LANGUAGE_OTHER = 2
};

LocaleLanguage g_localeLanguage = LOCALE_LANGUAGE_UNKNOWN;

const orvex_wstring LOWERCASE_I_WITH_DOT_COMBINING_CHARACTER("\x69\xCC\x87", ORVEX_NTS, ENC_UTF8);
const orvex_wstring LOWERCASE_I(L"i");

bool IsTurkishLocale()
{
    if (LOCALE_LANGUAGE_UNKNOWN != g_localeLanguage)
    {
        ORVEX_ASSERT_THROW((LOCALE_LANGUAGE_TURKEY == g_localeLanguage) || (LOCALE_LANGUAGE_OTHER == g_localeLanguage));
        return LOCALE_LANGUAGE_TURKEY == g_localeLanguage;
    }
    const char* language = icu::Locale::getDefault().getLanguage();
    const bool turkic = 0 == std::strcmp(language, "tr") || 0 == std::strcmp(language, "az");
    g_localeLanguage = turkic ? LOCALE_LANGUAGE_TURKEY : LOCALE_LANGUAGE_OTHER;
    return turkic;
}

int Sign(int in_value)
{
    return (in_value > 0) - (in_value < 0);
}

void CheckBehaviour(orvex_wstring::CaseInsensitiveBehaviour in_behaviour)
{
    if (orvex_wstring::CASE_INSENSITIVE_DEFAULT != in_behaviour && orvex_wstring::CASE_INSENSITIVE_TURKISH_I != in_behaviour)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_behaviour));
    }
}

uint32_t DefaultFoldOptions()
{
    return IsTurkishLocale() ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
}

// Null rules shared by the comparisons: null equals null and orders first. Returns true when
// they decided the result.
bool CompareNulls(const icu::UnicodeString* in_a, const icu::UnicodeString* in_b, int& out_result)
{
    if (!in_a)
    {
        out_result = in_b ? -1 : 0;
        return true;
    }
    if (!in_b)
    {
        out_result = 1;
        return true;
    }
    return false;
}

void CheckForICUError(UErrorCode in_status, const orvex_wstring& in_pattern, bool in_trace = true)
{
    if (U_FAILURE(in_status))
    {
        if (in_trace)
        {
            ORVEX_TRACE(1, "ICURegexError = %s", u_errorName(in_status));
        }
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("ICURegexError"),
            std::vector<orvex_wstring>{ in_pattern }));
    }
}

}

namespace Impl {

void ResetLocaleLanguageCache()
{
    g_localeLanguage = LOCALE_LANGUAGE_UNKNOWN;
}

}

// Comparison -----------------------------------------------------------------------------------

bool operator==(const orvex_wstring& in_a, const orvex_wstring& in_b)
{
    if (!in_a.m_string || !in_b.m_string)
    {
        return !in_a.m_string && !in_b.m_string;
    }
    return *in_a.m_string == *in_b.m_string;
}

bool operator<(const orvex_wstring& in_a, const orvex_wstring& in_b)
{
    int result = 0;
    if (CompareNulls(in_a.m_string, in_b.m_string, result))
    {
        return result < 0;
    }
    return in_a.m_string->compare(*in_b.m_string) < 0;
}

int orvex_wstring::DoCaseInsensitiveCompare(const orvex_wstring& in_string, CaseInsensitiveBehaviour in_behaviour) const
{
    ORVEX_ASSERT_THROW(m_string);
    ORVEX_ASSERT_THROW(in_string.m_string);
    CheckBehaviour(in_behaviour);
    if (CASE_INSENSITIVE_DEFAULT == in_behaviour)
    {
        return Sign(m_string->caseCompare(*in_string.m_string, DefaultFoldOptions()));
    }
    const orvex_wstring a = CaseFoldForTurkish(GetLength());
    const orvex_wstring b = in_string.CaseFoldForTurkish(in_string.GetLength());
    return Sign(a.m_string->compare(*b.m_string));
}

orvex_wstring orvex_wstring::CaseFoldForTurkish(int in_length) const
{
    orvex_wstring folded = Substr(0, in_length);
    if (folded.m_string)
    {
        folded.m_string->foldCase(U_FOLD_CASE_DEFAULT);
        folded.m_string->findAndReplace(*LOWERCASE_I_WITH_DOT_COMBINING_CHARACTER.m_string, *LOWERCASE_I.m_string);
        if (folded.m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
    }
    return folded;
}

int orvex_wstring::Compare(const orvex_wstring& in_other, bool in_caseSensitive) const
{
    int result = 0;
    if (CompareNulls(m_string, in_other.m_string, result))
    {
        return result;
    }
    if (in_caseSensitive)
    {
        return Sign(m_string->compare(*in_other.m_string));
    }
    return DoCaseInsensitiveCompare(in_other, CASE_INSENSITIVE_DEFAULT);
}

int orvex_wstring::Compare(const orvex_wstring& in_other, CaseInsensitiveBehaviour in_behaviour) const
{
    int result = 0;
    if (CompareNulls(m_string, in_other.m_string, result))
    {
        return result;
    }
    return DoCaseInsensitiveCompare(in_other, in_behaviour);
}

int orvex_wstring::Compare(const orvex_wstring& in_other, int in_length) const
{
    int result = 0;
    if (CompareNulls(m_string, in_other.m_string, result))
    {
        return result;
    }
    return Sign(m_string->compare(0, in_length < 0 ? 0 : in_length, *in_other.m_string));
}

int orvex_wstring::Compare(const orvex_wstring& in_other, int in_start, int in_length) const
{
    int result = 0;
    if (CompareNulls(m_string, in_other.m_string, result))
    {
        return result;
    }
    return Sign(m_string->compare(in_start, in_length < 0 ? 0 : in_length, *in_other.m_string));
}

int orvex_wstring::Compare(const orvex_wstring& in_other, int in_length, CaseInsensitiveBehaviour in_behaviour) const
{
    int result = 0;
    if (CompareNulls(m_string, in_other.m_string, result))
    {
        return result;
    }
    CheckBehaviour(in_behaviour);
    if (in_length < 0)
    {
        in_length = 0;
    }
    if (CASE_INSENSITIVE_DEFAULT == in_behaviour)
    {
        return Sign(m_string->caseCompare(0, in_length, *in_other.m_string, 0, in_length, DefaultFoldOptions()));
    }
    const orvex_wstring a = CaseFoldForTurkish(in_length);
    const orvex_wstring b = in_other.CaseFoldForTurkish(in_length);
    return Sign(a.m_string->compare(*b.m_string));
}

int orvex_wstring::Compare(const orvex_wstring& in_other, int in_length, bool in_caseSensitive) const
{
    return in_caseSensitive ? Compare(in_other, in_length) : Compare(in_other, in_length, CASE_INSENSITIVE_DEFAULT);
}

bool orvex_wstring::IsEqual(const orvex_wstring& in_other, bool in_caseSensitive) const
{
    if (!m_string || !in_other.m_string)
    {
        return !m_string && !in_other.m_string;
    }
    if (in_caseSensitive)
    {
        return *m_string == *in_other.m_string;
    }
    return 0 == DoCaseInsensitiveCompare(in_other, CASE_INSENSITIVE_DEFAULT);
}

bool orvex_wstring::IsEqual(const orvex_wstring& in_other, CaseInsensitiveBehaviour in_behaviour) const
{
    if (!m_string || !in_other.m_string)
    {
        return !m_string && !in_other.m_string;
    }
    return 0 == DoCaseInsensitiveCompare(in_other, in_behaviour);
}

bool orvex_wstring::StartsWith(const orvex_wstring& in_prefix) const
{
    if (!m_string || !in_prefix.m_string)
    {
        return false;
    }
    return in_prefix.m_string->isEmpty() || m_string->startsWith(*in_prefix.m_string);
}

bool orvex_wstring::EndsWith(const orvex_wstring& in_suffix) const
{
    if (!m_string || !in_suffix.m_string)
    {
        return false;
    }
    return in_suffix.m_string->isEmpty() || m_string->endsWith(*in_suffix.m_string);
}

bool orvex_wstring::CaseInsensitiveComparator::operator()(const orvex_wstring& in_a, const orvex_wstring& in_b) const
{
    if (CASE_INSENSITIVE_DEFAULT != m_behaviour)
    {
        return in_a.Compare(in_b, m_behaviour) < 0;
    }
    // Keys are names such as "DRIVER" or "UID": fold them by the locale-independent rules, so
    // that they match whatever the process's default locale is.
    int result = 0;
    if (CompareNulls(in_a.m_string, in_b.m_string, result))
    {
        return result < 0;
    }
    return in_a.m_string->caseCompare(*in_b.m_string, U_FOLD_CASE_DEFAULT) < 0;
}

// Case mapping ---------------------------------------------------------------------------------

namespace {

const icu::Locale& ToIcuLocale(orvex_wstring::Locale in_locale)
{
    switch (in_locale)
    {
        case orvex_wstring::LOCALE_DEFAULT:
            return icu::Locale::getDefault();
        case orvex_wstring::LOCALE_US:
            return icu::Locale::getUS();
    }
    ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_locale));
}

}

orvex_wstring& orvex_wstring::ToUpper(Locale in_locale)
{
    const icu::Locale& locale = ToIcuLocale(in_locale);
    if (m_string)
    {
        m_string->toUpper(locale);
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
    }
    return *this;
}

orvex_wstring& orvex_wstring::ToLower(Locale in_locale)
{
    const icu::Locale& locale = ToIcuLocale(in_locale);
    if (m_string)
    {
        m_string->toLower(locale);
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
    }
    return *this;
}

// Search ---------------------------------------------------------------------------------------

namespace {

int Pin(int in_index, int in_length)
{
    return in_index < 0 ? 0 : (in_index > in_length ? in_length : in_index);
}

}

int orvex_wstring::Find(const orvex_wstring& in_pattern, int in_start) const
{
    if (!m_string || !in_pattern.m_string || in_pattern.m_string->isEmpty())
    {
        return -1;
    }
    return m_string->indexOf(*in_pattern.m_string, Pin(in_start, m_string->length()));
}

int orvex_wstring::FindLast(const orvex_wstring& in_pattern, int in_start) const
{
    if (!m_string || !in_pattern.m_string || in_pattern.m_string->isEmpty())
    {
        return -1;
    }
    return m_string->lastIndexOf(*in_pattern.m_string, Pin(in_start, m_string->length()));
}

int orvex_wstring::FindFirstNotOf(const orvex_wstring& in_set, int in_start) const
{
    if (!m_string || !in_set.m_string)
    {
        return -1;
    }
    const int length = m_string->length();
    const char16_t* set = in_set.m_string->getBuffer();
    const std::size_t setLength = static_cast<std::size_t>(in_set.m_string->length());
    for (int i = Pin(in_start, length); i < length; ++i)
    {
        const char16_t unit = m_string->charAt(i);
        if (0 == setLength || !std::char_traits<char16_t>::find(set, setLength, unit))
        {
            return i;
        }
    }
    return -1;
}

orvex_wstring orvex_wstring::Tokenize(int& io_position, const orvex_wstring& in_delimiter) const
{
    ORVEX_ASSERT_THROW(!in_delimiter.IsNull());
    if (!m_string || io_position < 0 || io_position >= m_string->length())
    {
        io_position = -1;
        return orvex_wstring();
    }
    const int delimiterLength = in_delimiter.GetLength();
    orvex_wstring token;
    int position = io_position;
    for (;;)
    {
        const int d = (0 == delimiterLength || position >= m_string->length())
            ? -1 : m_string->indexOf(*in_delimiter.m_string, position);
        if (d < 0)
        {
            // The rest of the string; after an escaped delimiter at the very end nothing is left.
            if (position < m_string->length() || token.IsNull())
            {
                token += Substr(position);
            }
            io_position = -1;
            return token;
        }
        // Escaped when a backslash stands right before the delimiter, inside this token.
        const bool escaped = d > position && 0x5C == m_string->charAt(d - 1);
        if (!escaped)
        {
            token += Substr(position, d - position);
            io_position = d + delimiterLength;
            return token;
        }
        token += Substr(position, d - 1 - position);
        token += in_delimiter;
        position = d + delimiterLength;
    }
}

// Regular expressions --------------------------------------------------------------------------

bool orvex_wstring::RegexMatch(
    const orvex_wstring& in_regexPattern, int& io_start, int& io_length, unsigned int in_flags) const
{
    ORVEX_ASSERT_THROW(!in_regexPattern.IsNull());
    ORVEX_ASSERT_THROW(!(in_flags & (~ORVEX_REGEX_VALID_FLAGS)));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(new icu::RegexMatcher(*in_regexPattern.m_string, in_flags, status));
    CheckForICUError(status, in_regexPattern);
    if (!m_string)
    {
        return false;
    }
    matcher->reset(*m_string);
    const bool found = matcher->find(io_start, status);
    CheckForICUError(status, in_regexPattern);
    if (!found)
    {
        return false;
    }
    const int32_t start = matcher->start(status);
    CheckForICUError(status, in_regexPattern);
    const int32_t end = matcher->end(status);
    CheckForICUError(status, in_regexPattern);
    io_start = start;
    io_length = end - start;
    return true;
}

orvex_wstring& orvex_wstring::RegexReplace(
    const orvex_wstring& in_regexPattern, const orvex_wstring& in_replacement, unsigned int in_flags)
{
    ORVEX_ASSERT_THROW(!in_regexPattern.IsNull());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(
        new icu::RegexMatcher(*in_regexPattern.m_string, in_flags & ORVEX_REGEX_VALID_FLAGS, status));
    CheckForICUError(status, in_regexPattern, false);
    if (!m_string)
    {
        return *this;
    }
    matcher->reset(*m_string);
    const icu::UnicodeString replacement = in_replacement.m_string ? *in_replacement.m_string : icu::UnicodeString();
    std::unique_ptr<icu::UnicodeString> result(new icu::UnicodeString(
        (in_flags & ORVEX_REGEX_REPLACE_FIRST_ONLY) ? matcher->replaceFirst(replacement, status)
                                                    : matcher->replaceAll(replacement, status)));
    CheckForICUError(status, in_regexPattern);
    matcher.reset();
    SetImpl(result.release());
    return *this;
}

}}
