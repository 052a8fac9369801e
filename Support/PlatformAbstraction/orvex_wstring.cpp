/*
 * Holds text as UTF-16 in a heap-allocated ICU string behind one owned pointer, where a null
 * pointer is a state of its own, distinct from empty text. Narrow, wide and raw input ends in
 * Assign, which hands the bytes and their encoding to WStringConversion; SetFromUTF8 decodes
 * through ICU directly. Editing methods change the ICU string in place, and indexes and lengths
 * count 16-bit units unless a method works in code points. Process-wide encoding settings decide
 * how narrow and database bytes are read, so they have to be set before text that depends on them
 * arrives.
 */
#include "Support/orvex_wstring.h"

#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "Support/EncodingInfo.h"
#include "Support/ICUUtils.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools/trace.h"
#include "WStringConversion.h"

namespace Orvex { namespace Support {

// Shared by the whole process and read at each conversion. They are plain variables with no lock,
// so a change must not overlap with conversions on other threads. Strings already converted are
// UTF-16 and keep their text when a setting changes.
EncodingType orvex_wstring::s_appCharEncoding = ENC_UTF8;
EncodingType orvex_wstring::s_driverManagerEncoding = ENC_UTF8;
EncodingType orvex_wstring::s_databaseCharEncoding = ENC_UTF8;
EncodingType orvex_wstring::s_databaseWCharEncoding = ENC_UTF8;

namespace {

// The encodings start as ENC_UTF8, which is also a legitimate choice, so their values cannot tell
// whether anyone has set them. These flags can.
bool s_appCharEncodingSet = false;
bool s_databaseWCharEncodingSet = false;

// Appends a code point: one unit, a surrogate pair, or U+FFFD for a value that is no code point.
// A lone surrogate value is kept as the unit it is.
void AppendCodePoint(icu::UnicodeString& io_string, wchar_t in_char)
{
    // Unsigned, so that a negative wchar_t counts as a huge value and ends as U+FFFD instead of
    // passing the first test.
    const std::uint32_t c = static_cast<std::uint32_t>(in_char);
    if (c <= 0xFFFF)
    {
        io_string.append(static_cast<char16_t>(c));
    }
    else if (c <= 0x10FFFF)
    {
        // The UChar32 overload writes the surrogate pair: U+1F600 becomes D83D DE00.
        io_string.append(static_cast<UChar32>(c));
    }
    else
    {
        io_string.append(static_cast<char16_t>(0xFFFD));
    }
}

// Has to agree with AppendCodePoint, because PadTrailing uses it to foresee the growth. A value
// above 0x10FFFF counts as one unit since it is appended as U+FFFD.
int CodePointUnits(wchar_t in_char)
{
    const std::uint32_t c = static_cast<std::uint32_t>(in_char);
    return (c > 0xFFFF && c <= 0x10FFFF) ? 2 : 1;
}

// ICU's whitespace test leaves out the no-break spaces such as U+00A0, so Trim keeps them.
bool IsTrimmable(UChar32 in_char)
{
    return 0x20 == in_char || u_isWhitespace(in_char);
}

// Narrower than IsTrimmable: line breaks do not count. Neither character is a surrogate, so LTrim
// and RTrim can step by single units without splitting a pair.
bool IsBlankOrTab(char16_t in_unit)
{
    return 0x20 == in_unit || 0x09 == in_unit;
}

}

// Construction ---------------------------------------------------------------------------------

orvex_wstring::orvex_wstring() : m_string(nullptr) {}

orvex_wstring::orvex_wstring(const orvex_wstring& in_string) : m_string(nullptr)
{
    if (in_string.m_string)
    {
        m_string = new icu::UnicodeString(*in_string.m_string);
        // ICU marks a string bogus when it runs out of memory instead of throwing. The copy is
        // deleted by hand because the destructor does not run for an object whose constructor
        // throws.
        if (m_string->isBogus())
        {
            delete m_string;
            m_string = nullptr;
            ORVEX_THROW(std::bad_alloc());
        }
    }
}

orvex_wstring::orvex_wstring(orvex_wstring&& io_string) noexcept : m_string(io_string.m_string)
{
    // Leaves the source null, so the two destructors do not delete the same string.
    io_string.m_string = nullptr;
}

orvex_wstring::orvex_wstring(const char* in_text) : m_string(nullptr)
{
    // AssignNarrow measures the text with strlen and must not get a null pointer. Null input
    // leaves the string null, not empty.
    if (in_text)
    {
        AssignNarrow(in_text, ORVEX_NTS);
    }
}

orvex_wstring::orvex_wstring(const char* in_text, int in_length) : m_string(nullptr)
{
    if (in_text)
    {
        AssignNarrow(in_text, in_length);
    }
}

orvex_wstring::orvex_wstring(const std::string& in_text) : m_string(nullptr)
{
    AssignNarrow(in_text.c_str(), CheckedLength(in_text.size()));
}

orvex_wstring::orvex_wstring(const wchar_t* in_text) : m_string(nullptr)
{
    AssignPlatformWide(in_text, ORVEX_NTS);
}

orvex_wstring::orvex_wstring(const wchar_t* in_text, int in_length) : m_string(nullptr)
{
    AssignPlatformWide(in_text, in_length);
}

orvex_wstring::orvex_wstring(const std::wstring& in_text) : m_string(nullptr)
{
    // The size in bytes has to fit an int. With four-byte characters the limit is 536870911; one
    // more gives 2147483648, one past the largest int. Such a size goes to the checked cast as a
    // 64-bit product, before the narrowing below could cut it.
    if (in_text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / sizeof(wchar_t))
    {
        CheckedLength(static_cast<std::uint64_t>(in_text.size()) * sizeof(wchar_t));
    }
    Assign(in_text.c_str(), static_cast<int>(in_text.size() * sizeof(wchar_t)), ENC_UTF32_LE);
}

orvex_wstring::orvex_wstring(const void* in_data, int in_length, EncodingType in_encoding) : m_string(nullptr)
{
    Assign(in_data, in_length, in_encoding);
}

orvex_wstring::orvex_wstring(orvex_thirdparty_tcb::span<const unsigned char> in_data, EncodingType in_encoding)
    : m_string(nullptr)
{
    if (in_data.data())
    {
        Assign(in_data.data(), CheckedLength(in_data.size()), in_encoding);
    }
}

orvex_wstring::orvex_wstring(const unsigned char* in_bytes, int in_length) : m_string(nullptr)
{
    // Fetched before the bytes are looked at, so this constructor throws until
    // SetDatabaseWCharEncoding has been called, even for null bytes.
    const EncodingType encoding = GetDataBaseWCharEncoding();
    Assign(in_bytes, in_length, encoding);
}

orvex_wstring::orvex_wstring(char in_char, int in_count) : m_string(nullptr)
{
    // A byte carries no encoding; it becomes the code unit of the same value.
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(in_char));
    // Owned by the smart pointer until it is known to be good, since a throw from here would skip
    // the destructor. A count of zero or less gives an empty string, not a null one.
    std::unique_ptr<icu::UnicodeString> s(new icu::UnicodeString());
    if (in_count > 0)
    {
        s->padTrailing(in_count, unit);
    }
    if (s->isBogus())
    {
        ORVEX_THROW(std::bad_alloc());
    }
    m_string = s.release();
}

orvex_wstring::~orvex_wstring()
{
    delete m_string;
}

// The text must not be null. The length is in bytes, and ORVEX_NTS is the one negative value
// accepted.
void orvex_wstring::AssignNarrow(const char* in_text, int in_length)
{
    ORVEX_ASSERT_THROW((in_length >= 0) || (ORVEX_NTS == in_length));
    if (ORVEX_NTS == in_length)
    {
        in_length = CheckedLength(std::strlen(in_text));
    }
    // Built aside, so that a failed guard leaves nothing behind in the half-made object.
    orvex_wstring converted;
    converted.Assign(in_text, in_length, s_appCharEncoding);
    CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_text, static_cast<std::size_t>(in_length));
    Swap(converted);
}

void orvex_wstring::AssignPlatformWide(const wchar_t* in_text, int in_length)
{
    if (!in_text)
    {
        SetImpl(nullptr);
        return;
    }
    // ORVEX_NTS is a marker and not a count, so it goes on unscaled; a real length is turned from
    // characters into bytes.
    if (ORVEX_NTS != in_length)
    {
        ORVEX_ASSERT_THROW(in_length >= 0);
        if (in_length > std::numeric_limits<int>::max() / static_cast<int>(sizeof(wchar_t)))
        {
            CheckedLength(static_cast<std::uint64_t>(in_length) * sizeof(wchar_t));
        }
        in_length *= static_cast<int>(sizeof(wchar_t));
    }
    Assign(in_text, in_length, ENC_UTF32_LE);
}

// Sizes from the standard library are wider than the int lengths used here, so they are narrowed
// in this one place instead of by plain casts.
int orvex_wstring::CheckedLength(std::uint64_t in_length)
{
    return ORVEX_NUMBER_CAST(int, in_length);
}

// Until the application encoding is set, only bytes below 0x80 are let through; the meaning of
// higher ones depends on the encoding still to be chosen.
void orvex_wstring::CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(
    const char* in_bytes, std::size_t in_length)
{
    if (s_appCharEncodingSet)
    {
        return;
    }
    for (std::size_t i = 0; i < in_length; ++i)
    {
        // Without the cast, a signed char such as 0xE9 would be negative and pass the test.
        if (static_cast<unsigned char>(in_bytes[i]) >= 0x80)
        {
            ORVEX_THROW(std::runtime_error("orvex_wstring::InitializeAppCharEncoding() not yet called!"));
        }
    }
}

// Assignment -----------------------------------------------------------------------------------

orvex_wstring& orvex_wstring::operator=(const orvex_wstring& in_string)
{
    if (this == &in_string)
    {
        return *this;
    }
    // A null source makes this string null. An existing ICU string is assigned in place, and
    // otherwise a copy is made first and swapped in, so a failed copy leaves this one null.
    if (!in_string.m_string)
    {
        SetImpl(nullptr);
    }
    else if (m_string)
    {
        *m_string = *in_string.m_string;
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
    }
    else
    {
        orvex_wstring copy(in_string);
        Swap(copy);
    }
    return *this;
}

orvex_wstring& orvex_wstring::operator=(orvex_wstring&& io_string) noexcept
{
    // Moving a string onto itself would otherwise delete its text and leave it null.
    if (this != &io_string)
    {
        delete m_string;
        m_string = io_string.m_string;
        io_string.m_string = nullptr;
    }
    return *this;
}

orvex_wstring& orvex_wstring::operator=(const char* in_text)
{
    if (!in_text)
    {
        SetImpl(nullptr);
        return *this;
    }
    const std::size_t length = std::strlen(in_text);
    // Checked before the conversion, so rejected text leaves the old value untouched.
    CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_text, length);
    return Assign(in_text, CheckedLength(length), s_appCharEncoding);
}

orvex_wstring& orvex_wstring::operator=(const std::string& in_text)
{
    CheckOnlyAsciiUsedForAppCharEncodingDataBeforeInitialization(in_text.data(), in_text.size());
    return Assign(in_text.c_str(), CheckedLength(in_text.size()), s_appCharEncoding);
}

orvex_wstring& orvex_wstring::operator=(const wchar_t* in_text)
{
    return Assign(in_text, ORVEX_NTS, ENC_UTF32_LE);
}

orvex_wstring& orvex_wstring::operator=(const std::wstring& in_text)
{
    // Converted aside and swapped in: if the conversion throws, the old value stays.
    orvex_wstring converted(in_text);
    Swap(converted);
    return *this;
}

// The length is in bytes for every encoding, not in characters. Null data makes the string null
// whatever the length says.
orvex_wstring& orvex_wstring::Assign(const void* in_data, int in_length, EncodingType in_encoding)
{
    if (!in_data)
    {
        SetImpl(nullptr);
        return *this;
    }
    Impl::WStringConversion::ConvertToWString(in_data, in_length, in_encoding, *this);
    return *this;
}

orvex_wstring& orvex_wstring::SetFromUTF8(const void* in_data, int in_length)
{
    // Null data gives an empty string here, whereas Assign makes the string null.
    if (!in_data)
    {
        SetImpl(new icu::UnicodeString());
        return *this;
    }
    if (ORVEX_NTS == in_length)
    {
        in_length = CheckedLength(std::strlen(static_cast<const char*>(in_data)));
    }
    // The old text is replaced only after the new one has proved good, so a throw keeps it.
    std::unique_ptr<icu::UnicodeString> converted(
        new icu::UnicodeString(static_cast<const char*>(in_data), in_length, "UTF-8"));
    if (converted->isBogus())
    {
        ORVEX_THROW(std::bad_alloc());
    }
    SetImpl(converted.release());
    return *this;
}

orvex_wstring& orvex_wstring::SetFromUTF8(const std::string& in_text)
{
    return SetFromUTF8(in_text.data(), CheckedLength(in_text.size()));
}

// Takes ownership of the pointer, which must come from new or be null. Passing the string already
// held does nothing, as deleting it first would leave a dangling pointer.
void orvex_wstring::SetImpl(icu::UnicodeString* in_impl)
{
    if (in_impl != m_string)
    {
        delete m_string;
        m_string = in_impl;
    }
}

void orvex_wstring::Clear()
{
    SetImpl(nullptr);
}

// Conversion out -------------------------------------------------------------------------------

std::string orvex_wstring::GetAsAnsiString(EncodingType in_encoding) const
{
    // Tested before the shortcut for empty text, so an encoding with wider code units is refused
    // even when there is nothing to convert.
    ORVEX_ASSERT_THROW(EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1);
    if (!m_string || m_string->isEmpty())
    {
        return std::string();
    }
    return Impl::WStringConversion::ConvertToNarrow(*this, in_encoding);
}

std::wstring orvex_wstring::GetAsPlatformWString() const
{
    if (!m_string || m_string->isEmpty())
    {
        return std::wstring();
    }
    return Impl::WStringConversion::ConvertToPlatformWide(*this);
}

// Lengths and buffers --------------------------------------------------------------------------

bool orvex_wstring::IsEmpty() const
{
    return !m_string || m_string->isEmpty();
}

int orvex_wstring::GetLength() const
{
    return m_string ? m_string->length() : 0;
}

// A surrogate pair counts once: "a" followed by U+1F600 is 3 units long but 2 code points.
int orvex_wstring::GetLengthInCodePoints() const
{
    return m_string ? m_string->countChar32() : 0;
}

int orvex_wstring::GetBufferLength() const
{
    // The allocated room in bytes, which may exceed the text; two bytes for each unit of capacity.
    return m_string ? m_string->getCapacity() * 2 : 0;
}

// The text need not end in a NUL, so read it together with its length. The pointer holds only
// until the string is next changed. A null string gives null.
const char16_t* orvex_wstring::GetConstBuffer() const
{
    return m_string ? m_string->getBuffer() : nullptr;
}

orvex_thirdparty_tcb::span<const unsigned char> orvex_wstring::GetConstBufferAsSpan() const
{
    const char16_t* buffer = GetConstBuffer();
    if (!buffer)
    {
        return orvex_thirdparty_tcb::span<const unsigned char>();
    }
    return orvex_thirdparty_tcb::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(GetLengthInBytes()));
}

// Opens the string for writing and must be paired with ReleaseWritableBuffer, which sets the new
// length; in between, the ICU string is not usable for other work. The size is in bytes, and a
// null string is created first.
char16_t* orvex_wstring::GetWritableBuffer(int in_byteSize)
{
    if (in_byteSize < 0)
    {
        in_byteSize = 0;
    }
    if (!m_string)
    {
        // The initial capacity rounds an odd size up: 5 bytes reserve 3 units. The fill count of
        // zero leaves the string empty.
        std::unique_ptr<icu::UnicodeString> s(new icu::UnicodeString(static_cast<int32_t>((in_byteSize + 1) / 2), 0, 0));
        if (s->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
        m_string = s.release();
    }
    char16_t* buffer = m_string->getBuffer(in_byteSize / 2);
    if (!buffer)
    {
        // ICU returns null both when memory runs out and when the buffer is already open; only the
        // bogus mark tells the two apart.
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
        ORVEX_THROW(std::logic_error("orvex_wstring already open for writing."));
    }
    return buffer;
}

// Opens the buffer at its present capacity, and unlike the sized form returns null for a null
// string instead of creating one. It needs the same release call.
char16_t* orvex_wstring::GetWritableBuffer()
{
    if (!m_string)
    {
        return nullptr;
    }
    char16_t* buffer = m_string->getBuffer(m_string->getCapacity());
    if (!buffer)
    {
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
        ORVEX_THROW(std::logic_error("orvex_wstring already open for writing."));
    }
    return buffer;
}

void orvex_wstring::ReleaseWritableBuffer(int in_byteLength)
{
    if (!m_string)
    {
        ORVEX_ABORT("Assertion Failed: %s", "m_string");
    }
    // A negative length lets ICU find the end by looking for a NUL. Otherwise bytes are halved and
    // an odd one is dropped: 7 bytes give 3 units.
    m_string->releaseBuffer(in_byteLength < 0 ? -1 : in_byteLength / 2);
}

// Editing --------------------------------------------------------------------------------------

void orvex_wstring::Swap(orvex_wstring& io_string) noexcept
{
    // Only pointers change hands, so this cannot fail, which is why other methods build a value
    // aside and finish with a swap.
    icu::UnicodeString* tmp = m_string;
    m_string = io_string.m_string;
    io_string.m_string = tmp;
}

void swap(orvex_wstring& io_a, orvex_wstring& io_b) noexcept
{
    io_a.Swap(io_b);
}

orvex_wstring& orvex_wstring::operator+=(const orvex_wstring& in_string)
{
    // A null right side changes nothing, and a null left side becomes a copy of the right. The
    // result is therefore null only when both are.
    if (!in_string.m_string)
    {
        return *this;
    }
    if (!m_string)
    {
        return *this = in_string;
    }
    m_string->append(*in_string.m_string);
    if (m_string->isBogus())
    {
        ORVEX_THROW(std::bad_alloc());
    }
    return *this;
}

orvex_wstring orvex_wstring::operator+(const orvex_wstring& in_string) const
{
    orvex_wstring result(*this);
    result += in_string;
    return result;
}

// A null left pointer becomes a null string, so the result is then simply a copy of the right
// side. Otherwise the bytes are read in the application encoding.
orvex_wstring operator+(const char* in_left, const orvex_wstring& in_right)
{
    return orvex_wstring(in_left) + in_right;
}

orvex_wstring operator+(const std::string& in_left, const orvex_wstring& in_right)
{
    return orvex_wstring(in_left) + in_right;
}

orvex_wstring operator+(const wchar_t* in_left, const orvex_wstring& in_right)
{
    return orvex_wstring(in_left) + in_right;
}

orvex_wstring& orvex_wstring::Insert(int in_start, const orvex_wstring& in_string)
{
    // A null string stays null here even when there is text to insert, unlike with +=. ICU pins
    // the start into the text, so a position past the end appends.
    if (m_string && in_string.m_string)
    {
        m_string->insert(in_start, *in_string.m_string);
    }
    return *this;
}

orvex_wstring& orvex_wstring::Remove(int in_start, int in_count)
{
    if (m_string)
    {
        m_string->remove(in_start, in_count);
    }
    return *this;
}

orvex_wstring& orvex_wstring::Replace(const orvex_wstring& in_from, const orvex_wstring& in_to)
{
    // Null or empty search text leaves the string as it is, and so does a null replacement. To
    // delete matches, pass an empty string that is not null.
    if (m_string && in_from.m_string && in_to.m_string && !in_from.m_string->isEmpty())
    {
        m_string->findAndReplace(*in_from.m_string, *in_to.m_string);
    }
    return *this;
}

// The whole range gives way to a single character, not one for each unit removed: replacing 2
// units from index 1 of "abcd" by 'x' gives "axd".
orvex_wstring& orvex_wstring::Replace(int in_start, int in_count, wchar_t in_char)
{
    if (m_string)
    {
        icu::UnicodeString replacement;
        AppendCodePoint(replacement, in_char);
        m_string->replace(in_start, in_count, replacement);
    }
    return *this;
}

orvex_wstring orvex_wstring::Substr(int in_start, int in_count) const
{
    orvex_wstring result;
    if (m_string)
    {
        if (in_count < 0)
        {
            in_count = 0;
        }
        // ICU pins the range into the text, so a start past the end yields an empty string. A null
        // source yields a null result.
        result.SetImpl(new icu::UnicodeString(*m_string, in_start, in_count));
    }
    return result;
}

orvex_wstring orvex_wstring::Substr(int in_start) const
{
    orvex_wstring result;
    if (m_string)
    {
        result.SetImpl(new icu::UnicodeString(*m_string, in_start));
    }
    return result;
}

orvex_wstring& orvex_wstring::ShrinkToNullChar(int in_start)
{
    if (m_string)
    {
        // The search begins at in_start, and a NUL before it is ignored. With units a, b, NUL, c,
        // start 0 leaves "ab" while start 3 changes nothing.
        const int index = m_string->indexOf(static_cast<char16_t>(0), in_start < 0 ? 0 : in_start);
        if (index >= 0)
        {
            m_string->truncate(index);
        }
    }
    return *this;
}

orvex_wstring& orvex_wstring::Trim()
{
    if (!m_string)
    {
        return *this;
    }
    int32_t end = m_string->length();
    // Works back by code points so that a surrogate pair is judged and kept whole. In an all-blank
    // string this reaches 0, the second loop never runs, and the result is empty but not null.
    while (end > 0)
    {
        const int32_t previous = m_string->moveIndex32(end, -1);
        if (!IsTrimmable(m_string->char32At(previous)))
        {
            break;
        }
        end = previous;
    }
    m_string->truncate(end);
    int32_t start = 0;
    while (start < end && IsTrimmable(m_string->char32At(start)))
    {
        start = m_string->moveIndex32(start, 1);
    }
    m_string->remove(0, start);
    return *this;
}

orvex_wstring& orvex_wstring::LTrim()
{
    if (m_string)
    {
        int32_t start = 0;
        const int32_t length = m_string->length();
        while (start < length && IsBlankOrTab(m_string->charAt(start)))
        {
            ++start;
        }
        m_string->remove(0, start);
    }
    return *this;
}

orvex_wstring& orvex_wstring::RTrim()
{
    if (m_string)
    {
        int32_t end = m_string->length();
        while (end > 0 && IsBlankOrTab(m_string->charAt(end - 1)))
        {
            --end;
        }
        m_string->truncate(end);
    }
    return *this;
}

// The target length is in units. A pair that would overshoot it is not added: padding from 3 to 6
// with U+1F600 stops at 5. The result says whether the string was shorter than the target, and a
// null string becomes empty even when that is false.
bool orvex_wstring::PadTrailing(int in_length, wchar_t in_char)
{
    if (!m_string)
    {
        SetImpl(new icu::UnicodeString());
    }
    if (m_string->length() >= in_length)
    {
        return false;
    }
    const int units = CodePointUnits(in_char);
    while (m_string->length() + units <= in_length)
    {
        AppendCodePoint(*m_string, in_char);
        if (m_string->isBogus())
        {
            ORVEX_THROW(std::bad_alloc());
        }
    }
    return true;
}

orvex_wstring orvex_wstring::Repeat(unsigned int in_repeatCount) const
{
    if (!m_string)
    {
        return orvex_wstring();
    }
    if (m_string->isEmpty() || 0 == in_repeatCount)
    {
        // The caller receives its own copy, not the shared object. Leaving here for empty text
        // also keeps the division below from dividing by zero.
        return Empty();
    }
    const unsigned int toRepeatbytes = static_cast<unsigned int>(GetLengthInBytes());
    const unsigned int ORVEX_INT32_MAX = 0x7FFFFFFFu;
    // Dividing avoids an overflow in the check itself. For 4 bytes of text the quotient is
    // 536870911, so at most 536870910 repeats pass and the product fits an int.
    ORVEX_ASSERT_THROW(ORVEX_INT32_MAX/(toRepeatbytes) > in_repeatCount);

    const int totalBytes = static_cast<int>(toRepeatbytes * in_repeatCount);
    const std::size_t units = toRepeatbytes / 2;
    orvex_wstring result;
    char16_t* out = result.GetWritableBuffer(totalBytes);
    const char16_t* source = m_string->getBuffer();
    for (unsigned int i = 0; i < in_repeatCount; ++i)
    {
        // Offsets are in units, while the buffer calls take bytes. "ab" three times needs 12
        // bytes, with copies written at units 0, 2 and 4.
        std::char_traits<char16_t>::copy(out + i * units, source, units);
    }
    result.ReleaseWritableBuffer(totalBytes);
    return result;
}

void orvex_wstring::ThrowJoinAssertion(const char* in_condition)
{
    // The condition goes in as an argument, so a percent sign in it is not taken for a format.
    Impl::throw_assertion_exception("Join", __FILE__, __LINE__, "%s", in_condition);
}

// Character access -----------------------------------------------------------------------------

void orvex_wstring::CheckIndex(int in_index) const
{
    if (!m_string)
    {
        ORVEX_THROW_ASSERTION("Object is NULL");
    }
    // The length itself is out of range, so there is no valid index in an empty string.
    if (in_index < 0 || in_index >= m_string->length())
    {
        ORVEX_THROW_ASSERTION("Index %d not in valid range [0, %d)", in_index, m_string->length());
    }
}

char16_t orvex_wstring::CodeUnitAt(int in_index) const
{
    CheckIndex(in_index);
    return m_string->charAt(in_index);
}

std::int32_t orvex_wstring::Char32At(int in_index) const
{
    CheckIndex(in_index);
    // An index on either half of a surrogate pair gives the whole code point, where CodeUnitAt
    // gives just that half.
    return m_string->char32At(in_index);
}

// The start must lie on a unit, so a backward walk cannot begin at the length. The result may be
// the length, though: from index 2 of "abc", a step of 1 gives 3.
int orvex_wstring::MoveIndex32(int in_index, int in_delta) const
{
    CheckIndex(in_index);
    return m_string->moveIndex32(in_index, in_delta);
}

// Unlike the accessors above, these tests answer false for a null string or a bad index instead of
// throwing, so a scan may run past the end. They judge the full code point at the index.
#define ORVEX_WSTRING_CLASSIFY(method, function) \
    bool orvex_wstring::method(int in_index) const \
    { \
        if (!m_string || in_index < 0 || in_index >= m_string->length()) \
        { \
            return false; \
        } \
        return function(m_string->char32At(in_index)); \
    }
ORVEX_WSTRING_CLASSIFY(IsAlpha, u_isalpha)
ORVEX_WSTRING_CLASSIFY(IsAlphaNumeric, u_isalnum)
ORVEX_WSTRING_CLASSIFY(IsDigit, u_isdigit)
ORVEX_WSTRING_CLASSIFY(IsWhitespace, u_isWhitespace)
#undef ORVEX_WSTRING_CLASSIFY

// Process-wide encodings -----------------------------------------------------------------------

void orvex_wstring::InitializeAppCharEncoding()
{
    s_appCharEncoding = Impl::WStringConversion::ReadAppCharEncoding();
    // With no usable setting, ICU's default encoding is taken.
    if (ENC_INVALID == s_appCharEncoding)
    {
        s_appCharEncoding = ICUUtils::GetDefaultAnsiEncoding();
    }
    Impl::WStringConversion::LogToStdErr(
        std::string("orvex_wstring::InitializeAppCharEncoding(): ") + GetEncodingName(s_appCharEncoding));
    // Set last, once the encoding is final: from here on the ASCII check lets every byte through.
    s_appCharEncodingSet = true;
}

void orvex_wstring::SetDriverManagerEncoding(EncodingType in_encoding)
{
    Impl::WStringConversion::LogToStdErr(
        std::string("orvex_wstring::SetDriverManagerEncoding(") + GetEncodingName(in_encoding) + ")");
    s_driverManagerEncoding = in_encoding;
}

void orvex_wstring::SetDatabaseCharEncoding(EncodingType in_encoding)
{
    s_databaseCharEncoding = in_encoding;
}

void orvex_wstring::SetDatabaseWCharEncoding(EncodingType in_encoding)
{
    s_databaseWCharEncoding = in_encoding;
    // Unlocks GetDataBaseWCharEncoding, and with it the constructor that takes raw database bytes.
    s_databaseWCharEncodingSet = true;
}

EncodingType orvex_wstring::GetDataBaseWCharEncoding()
{
    if (!s_databaseWCharEncodingSet)
    {
        ORVEX_THROW(std::runtime_error("orvex_wstring::SetDatabaseWCharEncoding() not yet called!"));
    }
    return s_databaseWCharEncoding;
}

const char* orvex_wstring::GetEncodingName(EncodingType in_encoding)
{
    return ICUUtils::GetEncoding(in_encoding);
}

std::size_t orvex_wstring::WideCharStringLength(const wchar_t* in_text)
{
    return std::wcslen(in_text);
}

std::size_t orvex_wstring::WideCharStringLength(const wchar_t* in_text, unsigned int in_max)
{
    std::size_t n = 0;
    // The limit is tested before the character is read, so text without a terminator is fine as
    // long as in_max characters are readable.
    while (n < in_max && 0 != in_text[n])
    {
        ++n;
    }
    return n;
}

// The shared empty string: its storage lives beside it and is never deleted through it.
class EmptyString
{
public:
    EmptyString() { m_string.m_string = &m_storage; }
    // Runs before the members are destroyed, so the string's destructor deletes null rather than
    // storage that never came from new.
    ~EmptyString() { m_string.m_string = nullptr; }

    icu::UnicodeString m_storage;
    orvex_wstring m_string;
};

// Built on first use and the same object on every call. It has a real, zero-length ICU string
// behind it, so it differs from a default-constructed string, which is null.
const orvex_wstring& orvex_wstring::Empty()
{
    static EmptyString s_empty;
    return s_empty.m_string;
}

namespace Impl {

// Brings back the ASCII check for narrow text and leaves the database and driver manager settings
// alone.
void ResetAppCharEncodingMarker()
{
    s_appCharEncodingSet = false;
    orvex_wstring::s_appCharEncoding = ENC_UTF8;
}

// Returns to the state at process start: non-ASCII narrow text and raw database bytes throw again
// until their encodings are set.
void ResetProcessEncodings()
{
    s_appCharEncodingSet = false;
    s_databaseWCharEncodingSet = false;
    orvex_wstring::s_appCharEncoding = ENC_UTF8;
    orvex_wstring::s_driverManagerEncoding = ENC_UTF8;
    orvex_wstring::s_databaseCharEncoding = ENC_UTF8;
    orvex_wstring::s_databaseWCharEncoding = ENC_UTF8;
}

}

}}
