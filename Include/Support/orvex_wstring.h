// The system's text type: UTF-16 code units in a conversion-library string. A null string (no
// storage) and an empty string (storage of length 0) are different values.
#ifndef ORVEX_SUPPORT_ORVEX_WSTRING_H
#define ORVEX_SUPPORT_ORVEX_WSTRING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <unicode/uversion.h>

#include "Support/EncodingType.h"
#include "Support/tcb_span.h"

U_NAMESPACE_BEGIN
class UnicodeString;
U_NAMESPACE_END

namespace Orvex { namespace Support {

// A length meaning "up to the terminating null character".
const int ORVEX_NTS = -3;

class orvex_wstring
{
public:
    // How case-insensitive comparisons fold.
    // A fixed type: a value outside the list stays one the callee can refuse.
    enum CaseInsensitiveBehaviour : std::int32_t
    {
        // Full case folding; under a Turkish or Azeri default locale, I folds to dotless i and
        // dotted I to i.
        CASE_INSENSITIVE_DEFAULT = 0,
        // Full default folding with i + U+0307 read as i: I, dotted I and i are equal.
        CASE_INSENSITIVE_TURKISH_I = 1
    };

    // Locale of case mapping.
    // A fixed type: a value outside the list stays one the callee can refuse.
    enum Locale : std::int32_t
    {
        LOCALE_DEFAULT = 0,
        LOCALE_US = 1
    };

    // Ordering of maps keyed by names (settings, connection keys). With CASE_INSENSITIVE_DEFAULT
    // it folds by the locale-independent rules, so keys match under every default locale.
    class CaseInsensitiveComparator
    {
    public:
        CaseInsensitiveComparator(CaseInsensitiveBehaviour in_behaviour = CASE_INSENSITIVE_DEFAULT)
            : m_behaviour(in_behaviour)
        {
        }
        bool operator()(const orvex_wstring& in_a, const orvex_wstring& in_b) const;
        CaseInsensitiveBehaviour GetBehaviour() const { return m_behaviour; }

    private:
        CaseInsensitiveBehaviour m_behaviour;
    };

    // Regular-expression flags (the conversion library's own pattern flag values).
    static const unsigned int ORVEX_REGEX_CASE_INSENSITIVE = 0x2;
    static const unsigned int ORVEX_REGEX_COMMENTS = 0x4;
    static const unsigned int ORVEX_REGEX_MULTILINE = 0x8;
    static const unsigned int ORVEX_REGEX_DOTALL = 0x20;
    static const unsigned int ORVEX_REGEX_VALID_FLAGS = 0x2E;
    static const unsigned int ORVEX_REGEX_REPLACE_FIRST_ONLY = 0x80000000u;

    // Process-wide encodings, settled at start-up.
    static EncodingType s_appCharEncoding;
    static EncodingType s_driverManagerEncoding;
    static EncodingType s_databaseCharEncoding;
    static EncodingType s_databaseWCharEncoding;

    // Construction -------------------------------------------------------------------------------

    orvex_wstring();
    orvex_wstring(const orvex_wstring& in_string);
    orvex_wstring(orvex_wstring&& io_string) noexcept;

    // Narrow application text, read in s_appCharEncoding; null text gives a null string.
    orvex_wstring(const char* in_text);
    orvex_wstring(const char* in_text, int in_length);
    orvex_wstring(const std::string& in_text);

    // Platform wide text (UTF-32LE); in_length counts wchar_t units or is ORVEX_NTS.
    orvex_wstring(const wchar_t* in_text);
    orvex_wstring(const wchar_t* in_text, int in_length);
    orvex_wstring(const std::wstring& in_text);

    // Bytes in the given encoding; in_length in bytes or ORVEX_NTS.
    orvex_wstring(const void* in_data, int in_length, EncodingType in_encoding);
    orvex_wstring(orvex_thirdparty_tcb::span<const unsigned char> in_data, EncodingType in_encoding);

    // Bytes in s_databaseWCharEncoding; throws until SetDatabaseWCharEncoding has been called.
    orvex_wstring(const unsigned char* in_bytes, int in_length);

    // in_count copies of the code unit of in_char.
    orvex_wstring(char in_char, int in_count);

    ~orvex_wstring();

    // Assignment ---------------------------------------------------------------------------------

    orvex_wstring& operator=(const orvex_wstring& in_string);
    orvex_wstring& operator=(orvex_wstring&& io_string) noexcept;
    orvex_wstring& operator=(const char* in_text);
    orvex_wstring& operator=(const std::string& in_text);
    orvex_wstring& operator=(const wchar_t* in_text);
    orvex_wstring& operator=(const std::wstring& in_text);

    // Converts in_length bytes (or ORVEX_NTS) of in_encoding text; null data gives a null string.
    orvex_wstring& Assign(const void* in_data, int in_length, EncodingType in_encoding);

    // Always decodes UTF-8 directly; null data gives an empty string.
    orvex_wstring& SetFromUTF8(const void* in_data, int in_length);
    orvex_wstring& SetFromUTF8(const std::string& in_text);

    // Takes ownership of in_impl (may be null), deleting the current storage.
    void SetImpl(icu::UnicodeString* in_impl);
    // The storage; null for a null string.
    const icu::UnicodeString* GetImpl() const { return m_string; }
    void Clear();

    // Conversion out -----------------------------------------------------------------------------

    // The text in an encoding of one-byte code units; empty for a null or empty string.
    std::string GetAsAnsiString(EncodingType in_encoding) const;
    // The text as UTF-8.
    std::string GetAsUTF8() const { return GetAsAnsiString(ENC_UTF8); }
    // The text as UTF-32LE wchar_t units.
    std::wstring GetAsPlatformWString() const;

    // Lengths and buffers ------------------------------------------------------------------------

    bool IsNull() const { return nullptr == m_string; }
    bool IsEmpty() const;
    int GetLength() const;
    int GetLengthInCodePoints() const;
    int GetLengthInBytes() const { return GetLength() * 2; }
    int GetBufferLength() const;
    const char16_t* GetConstBuffer() const;
    orvex_thirdparty_tcb::span<const unsigned char> GetConstBufferAsSpan() const;

    // Opens the storage for writing UTF-16 code units, with room for at least in_byteSize / 2.
    char16_t* GetWritableBuffer(int in_byteSize);
    char16_t* GetWritableBuffer();
    // Closes it; the length becomes in_byteLength / 2 units, or up to the first null unit with
    // ORVEX_NTS.
    void ReleaseWritableBuffer(int in_byteLength);

    // Editing ------------------------------------------------------------------------------------

    void Swap(orvex_wstring& io_string) noexcept;
    orvex_wstring& operator+=(const orvex_wstring& in_string);
    orvex_wstring operator+(const orvex_wstring& in_string) const;
    orvex_wstring& Insert(int in_start, const orvex_wstring& in_string);
    orvex_wstring& Remove(int in_start, int in_count);
    orvex_wstring& Replace(const orvex_wstring& in_from, const orvex_wstring& in_to);
    // The range becomes the code point in_char (a surrogate pair above U+FFFF).
    orvex_wstring& Replace(int in_start, int in_count, wchar_t in_char);
    orvex_wstring Substr(int in_start, int in_count) const;
    orvex_wstring Substr(int in_start) const;
    orvex_wstring& ShrinkToNullChar(int in_start);
    orvex_wstring& Trim();
    orvex_wstring& LTrim();
    orvex_wstring& RTrim();
    // Appends the code point in_char until the length reaches in_length code units (a surrogate
    // pair is never split); false when the string was already that long.
    bool PadTrailing(int in_length, wchar_t in_char);
    orvex_wstring Repeat(unsigned int in_count) const;

    template <class Iterator>
    static orvex_wstring Join(Iterator in_first, Iterator in_last, const orvex_wstring& in_separator);

    // Character access ---------------------------------------------------------------------------

    char16_t CodeUnitAt(int in_index) const;
    std::int32_t Char32At(int in_index) const;
    std::int32_t CharAt(int in_index) const { return Char32At(in_index); }
    int MoveIndex32(int in_index, int in_delta) const;
    bool IsAlpha(int in_index) const;
    bool IsAlphaNumeric(int in_index) const;
    bool IsDigit(int in_index) const;
    bool IsWhitespace(int in_index) const;

    // Comparison ---------------------------------------------------------------------------------

    int Compare(const orvex_wstring& in_other, bool in_caseSensitive) const;
    int Compare(const orvex_wstring& in_other, CaseInsensitiveBehaviour in_behaviour) const;
    int Compare(const orvex_wstring& in_other, int in_length) const;
    int Compare(const orvex_wstring& in_other, int in_start, int in_length) const;
    int Compare(const orvex_wstring& in_other, int in_length, CaseInsensitiveBehaviour in_behaviour) const;
    int Compare(const orvex_wstring& in_other, int in_length, bool in_caseSensitive) const;
    bool IsEqual(const orvex_wstring& in_other, bool in_caseSensitive) const;
    bool IsEqual(const orvex_wstring& in_other, CaseInsensitiveBehaviour in_behaviour) const;
    bool StartsWith(const orvex_wstring& in_prefix) const;
    bool EndsWith(const orvex_wstring& in_suffix) const;

    friend bool operator==(const orvex_wstring& in_a, const orvex_wstring& in_b);
    friend bool operator!=(const orvex_wstring& in_a, const orvex_wstring& in_b) { return !(in_a == in_b); }
    friend bool operator<(const orvex_wstring& in_a, const orvex_wstring& in_b);
    friend bool operator>(const orvex_wstring& in_a, const orvex_wstring& in_b) { return in_b < in_a; }
    friend bool operator<=(const orvex_wstring& in_a, const orvex_wstring& in_b) { return !(in_b < in_a); }
    friend bool operator>=(const orvex_wstring& in_a, const orvex_wstring& in_b) { return !(in_a < in_b); }

    // Case mapping -------------------------------------------------------------------------------

    orvex_wstring& ToUpper(Locale in_locale);
    orvex_wstring& ToLower(Locale in_locale);

    // Search -------------------------------------------------------------------------------------

    int Find(const orvex_wstring& in_pattern, int in_start) const;
    int FindLast(const orvex_wstring& in_pattern, int in_start) const;
    int FindFirstNotOf(const orvex_wstring& in_set, int in_start) const;
    // The next token from io_position; io_position becomes -1 after the last one. A delimiter
    // preceded by a backslash does not end a token: the token keeps the delimiter, without the
    // backslash.
    orvex_wstring Tokenize(int& io_position, const orvex_wstring& in_delimiter) const;

    bool RegexMatch(const orvex_wstring& in_regexPattern, int& io_start, int& io_length, unsigned int in_flags) const;
    orvex_wstring& RegexReplace(
        const orvex_wstring& in_regexPattern, const orvex_wstring& in_replacement, unsigned int in_flags);

    // Process-wide encodings ---------------------------------------------------------------------

    static void InitializeAppCharEncoding();
    static void SetDriverManagerEncoding(EncodingType in_encoding);
    static void SetDatabaseCharEncoding(EncodingType in_encoding);
    static void SetDatabaseWCharEncoding(EncodingType in_encoding);
    static EncodingType GetDataBaseWCharEncoding();
    static const char* GetEncodingName(EncodingType in_encoding);
    static std::size_t WideCharStringLength(const wchar_t* in_text);
    static std::size_t WideCharStringLength(const wchar_t* in_text, unsigned int in_max);

    // The shared empty (not null) string.
    static const orvex_wstring& Empty();

private:
    friend class EmptyString;

    static void CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(const char* in_bytes, std::size_t in_length);
    static int CheckedLength(std::uint64_t in_length);
    void AssignNarrow(const char* in_text, int in_length);
    void AssignPlatformWide(const wchar_t* in_text, int in_length);
    int DoCaseInsensitiveCompare(const orvex_wstring& in_string, CaseInsensitiveBehaviour in_behaviour) const;
    orvex_wstring CaseFoldForTurkish(int in_length) const;
    void CheckIndex(int in_index) const;
    [[noreturn]] static void ThrowJoinAssertion(const char* in_condition);

    icu::UnicodeString* m_string;
};

void swap(orvex_wstring& io_a, orvex_wstring& io_b) noexcept;

orvex_wstring operator+(const char* in_left, const orvex_wstring& in_right);
orvex_wstring operator+(const std::string& in_left, const orvex_wstring& in_right);
orvex_wstring operator+(const wchar_t* in_left, const orvex_wstring& in_right);

namespace Impl {
// Test hooks: forget the cached default-locale language, and return the four process-wide
// encodings and their markers to their state at load.
void ResetLocaleLanguageCache();
void ResetProcessEncodings();
// Test hook: return only the application encoding and its marker to their state at load.
void ResetAppCharEncodingMarker();
}

template <class Iterator>
orvex_wstring orvex_wstring::Join(Iterator in_first, Iterator in_last, const orvex_wstring& in_separator)
{
    typedef std::uint32_t orvex_size_t;
    const orvex_size_t ORVEX_SIZE_MAX = 0xFFFFFFFFu;
    const orvex_size_t ORVEX_INT32_MAX = 0x7FFFFFFFu;
    if (in_first == in_last)
    {
        return orvex_wstring();
    }
    orvex_size_t combinedSize = 0;
    orvex_size_t numElements = 0;
    for (Iterator it = in_first; it != in_last; ++it)
    {
        if (!((ORVEX_SIZE_MAX - combinedSize) >= static_cast<orvex_size_t>(it->GetLength())))
        {
            ThrowJoinAssertion("(ORVEX_SIZE_MAX - combinedSize) >= static_cast<orvex_size_t>(in_first->GetLength())");
        }
        combinedSize += static_cast<orvex_size_t>(it->GetLength());
        ++numElements;
    }
    const orvex_size_t combinedStrSize = combinedSize;
    const orvex_size_t gaps = numElements - 1;
    if (!((gaps == 0) || ((ORVEX_SIZE_MAX / gaps) >= static_cast<orvex_size_t>(in_separator.GetLength()))))
    {
        ThrowJoinAssertion("(numElements == 0) || ((ORVEX_SIZE_MAX / numElements) >= "
                           "static_cast<orvex_size_t>(in_separator.GetLength()))");
    }
    const orvex_size_t combinedSepSize = gaps * static_cast<orvex_size_t>(in_separator.GetLength());
    if (!((ORVEX_SIZE_MAX - combinedStrSize) >= combinedSepSize))
    {
        ThrowJoinAssertion("(ORVEX_SIZE_MAX - combinedStrSize) >= combinedSepSize");
    }
    const orvex_size_t resultSize = combinedStrSize + combinedSepSize;
    if (!((ORVEX_SIZE_MAX / 2) >= resultSize))
    {
        ThrowJoinAssertion("(ORVEX_SIZE_MAX / 2) >= resultSize");
    }
    const orvex_size_t resultSizeInBytes = resultSize * 2;
    if (!(resultSizeInBytes <= ORVEX_INT32_MAX))
    {
        ThrowJoinAssertion("resultSizeInBytes <= ORVEX_INT32_MAX");
    }

    orvex_wstring result;
    char16_t* out = result.GetWritableBuffer(static_cast<int>(resultSizeInBytes));
    const char16_t* sep = in_separator.GetConstBuffer();
    const std::size_t sepLength = static_cast<std::size_t>(in_separator.GetLength());
    bool first = true;
    for (Iterator it = in_first; it != in_last; ++it)
    {
        if (!first && sepLength)
        {
            std::char_traits<char16_t>::copy(out, sep, sepLength);
            out += sepLength;
        }
        first = false;
        const std::size_t length = static_cast<std::size_t>(it->GetLength());
        if (length)
        {
            std::char_traits<char16_t>::copy(out, it->GetConstBuffer(), length);
            out += length;
        }
    }
    result.ReleaseWritableBuffer(static_cast<int>(resultSizeInBytes));
    return result;
}

}}

#endif
