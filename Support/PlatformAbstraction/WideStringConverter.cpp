/*
 * Converts whole strings between encoded bytes and UTF-16 wide text, and measures the encoded
 * length beforehand. UTF-16LE is copied directly; other encodings try an ovconv function first
 * where one exists and fall back to an ICU converter, which also decides which error is raised.
 * ICU converters are costly to open, so they are kept in one locked pool per encoding and borrowed
 * through AutoPoolConverter for the length of a call. The ASCII helpers at the end use neither
 * library and just place or pick one byte per code unit.
 */
#include "Support/WideStringConverter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "ConverterSupport.h"
#include "Support/CriticalSectionLock.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

namespace {

// Kept unsigned so that ovconv_size results can be compared directly; a bound above it cannot be
// passed on as a signed 32-bit length.
const std::uint32_t s_int32Max = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

// Bytes of in_numUnits UTF-16 units; a count that does not fit 32 bits raises the number-cast error.
std::int32_t ByteCountOfUnits(std::int32_t in_numUnits)
{
    return orvex_number_cast_throw<std::int32_t>(
        static_cast<std::int64_t>(in_numUnits) * 2, __func__, __FILE__, __LINE__);
}

// Code-unit size and the byte of a unit that holds an ASCII character.
struct UnitLayout
{
    int m_size;
    int m_charByte;
};

// Finds where an ASCII value sits within a unit. For ENC_UTF32_BE the size is 4 and the byte is 3;
// a little-endian or one-byte encoding gives byte 0.
UnitLayout GetUnitLayout(EncodingType in_encType)
{
    const int size = EncodingInfo::GetNumBytesInCodeUnit(in_encType);
    const bool bigEndian = (ENC_UTF16_BE == in_encType) || (ENC_UTF32_BE == in_encType);
    return UnitLayout{ size, bigEndian ? size - 1 : 0 };
}

}

// Pools ------------------------------------------------------------------------------------------

WideStringConverter::Pool& WideStringConverter::CheckedPool(EncodingType in_encType) const
{
    ORVEX_ASSERT_THROW(ENC_MAX >= in_encType);
    ORVEX_ASSERT_THROW(0 <= in_encType);
    return m_pools[in_encType];
}

// Takes the most recently returned idle converter or opens a new one. An instance must not outlive
// its owner, since it keeps a reference to the owner's pool and uses it on destruction.
WideStringConverter::AutoPoolConverter::AutoPoolConverter(WideStringConverter& in_owner, EncodingType in_encType) :
    m_pool(in_owner.CheckedPool(in_encType)),
    m_converter(nullptr)
{
    {
        CriticalSectionLock lock(m_pool.m_lock);
        if (!m_pool.m_idle.empty())
        {
            m_converter = m_pool.m_idle.back();
            m_pool.m_idle.pop_back();
            return;
        }
    }
    // Reached with the lock already released, so a slow open does not hold up other threads using
    // the same encoding. If it throws, nothing has been taken from the pool.
    m_converter = Impl::OpenConverter(in_encType);
}

WideStringConverter::AutoPoolConverter::~AutoPoolConverter()
{
    // Cheap, and it keeps every pooled converter clean whatever path the call took.
    ucnv_reset(m_converter);
    CriticalSectionLock lock(m_pool.m_lock);
    // An exception leaving a destructor would end the process. If the list cannot grow, the
    // converter is closed instead of being returned, and the pool is merely one smaller.
    try
    {
        m_pool.m_idle.push_back(m_converter);
    }
    catch (const std::bad_alloc&)
    {
        ucnv_close(m_converter);
    }
}

WideStringConverter::WideStringConverter()
{
}

WideStringConverter::~WideStringConverter()
{
    // Closes idle converters only; a borrowed one is not in any list, so every borrowing call must
    // have ended by now.
    for (int i = ENC_MAX; i >= 0; --i)
    {
        for (UConverter* converter : m_pools[i].m_idle)
        {
            ucnv_close(converter);
        }
    }
}

// Counts idle converters, not those in use at the moment.
std::size_t WideStringConverter::GetPooledConverterCount(EncodingType in_encType) const
{
    const Pool& pool = CheckedPool(in_encType);
    CriticalSectionLock lock(pool.m_lock);
    return pool.m_idle.size();
}

// Into wide text --------------------------------------------------------------------------------

void WideStringConverter::ConvertToWString(
    const void* in_source,
    std::int32_t in_lengthInBytes,
    EncodingType in_encType,
    orvex_wstring& out_string)
{
    if (!in_source)
    {
        out_string.Clear();
        return;
    }
    if (ORVEX_NTS == in_lengthInBytes)
    {
        in_lengthInBytes = GetNulTerminatedStringLength(in_source, in_encType);
    }
    // Tested after ORVEX_NTS has been resolved, so any other negative length is rejected.
    ORVEX_ASSERT_THROW(in_lengthInBytes >= 0);
    if (0 == in_lengthInBytes)
    {
        // Empties an existing string in place, keeping its storage.
        out_string.GetWritableBuffer(0);
        out_string.ReleaseWritableBuffer(0);
        return;
    }

    if (ENC_UTF16_LE == in_encType)
    {
        // Drops an odd last byte: 7 bytes are copied as 6, which is three units.
        const std::int32_t length = in_lengthInBytes & ~1;
        char16_t* dest = out_string.GetWritableBuffer(length);
        std::memcpy(dest, in_source, static_cast<std::size_t>(length));
        out_string.ReleaseWritableBuffer(length);
        return;
    }

    const OVCONV_TYPE fastType = Impl::GetOvconvType(in_encType);
    if (OVCONV_FUNC fast = Impl::GetOvconvFunction(fastType, OVCONV_UTF16LE))
    {
        const std::uint32_t bound = ovconv_size(fastType, OVCONV_UTF16LE, static_cast<std::uint32_t>(in_lengthInBytes));
        // The bound is a worst case in bytes, so the buffer can be reserved once and cut to the
        // real length afterwards.
        if (bound <= s_int32Max)
        {
            char16_t* dest = out_string.GetWritableBuffer(static_cast<int>(bound));
            BUF source = Impl::MakeFixedBuf(in_source, static_cast<std::size_t>(in_lengthInBytes),
                static_cast<std::size_t>(in_lengthInBytes));
            BUF target = Impl::MakeFixedBuf(dest, bound, 0);
            if (OVCONV_OK == fast(&source, &target, OVCONV_FLAG_FINAL))
            {
                if (!(buf_leng(&target) <= bound))
                {
                    ORVEX_ABORT("Assertion Failed: %s", "buf_len(&dest) <= maxLength");
                }
                out_string.ReleaseWritableBuffer(static_cast<int>(buf_leng(&target)));
                return;
            }
            // The fast attempt failed, perhaps after writing part of the text. The string is
            // emptied and ICU starts again from the first source byte.
            out_string.ReleaseWritableBuffer(0);
        }
    }

    AutoPoolConverter converter(*this, in_encType);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::UnicodeString> converted(
        new icu::UnicodeString(static_cast<const char*>(in_source), in_lengthInBytes, converter.Get(), status));
    // ICU can signal lack of memory through a bogus string as well as through the status, so both
    // are turned into bad_alloc before other errors are considered.
    if (U_MEMORY_ALLOCATION_ERROR == status || (U_SUCCESS(status) && converted->isBogus()))
    {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status))
    {
        Impl::ThrowICUConvError(status);
    }
    // The unique_ptr owns the string up to here, so the throws above do not leak it.
    out_string.SetImpl(converted.release());
}

// Lengths --------------------------------------------------------------------------------------

std::int32_t WideStringConverter::GetUpperBoundLengthAsEncoding(
    const char16_t* in_source,
    std::int32_t in_numUnits,
    EncodingType in_encType)
{
    if (!in_source)
    {
        return 0;
    }
    const std::int32_t byteCount = ByteCountOfUnits(in_numUnits);
    if (ENC_UTF16_LE == in_encType)
    {
        return byteCount;
    }
    const OVCONV_TYPE fastType = Impl::GetOvconvType(in_encType);
    if (OVCONV_TYPE_COUNT != fastType)
    {
        const std::uint32_t bound = ovconv_size(OVCONV_UTF16LE, fastType, static_cast<std::uint32_t>(byteCount));
        if (bound <= s_int32Max)
        {
            return static_cast<std::int32_t>(bound);
        }
    }
    return orvex_number_cast_throw<std::int32_t>(
        GetLengthAsEncoding(in_source, in_numUnits, in_encType), __func__, __FILE__, __LINE__);
}

std::uint32_t WideStringConverter::GetLengthAsEncoding(
    const char16_t* in_source,
    std::int32_t in_numUnits,
    EncodingType in_encType)
{
    if (!in_source)
    {
        return 0;
    }
    if (ENC_UTF16_LE == in_encType)
    {
        return static_cast<std::uint32_t>(ByteCountOfUnits(in_numUnits));
    }
    AutoPoolConverter converter(*this, in_encType);
    UErrorCode status = U_ZERO_ERROR;
    // With no buffer and zero capacity ICU just counts the bytes needed. It reports an overflow
    // for any non-empty result, which is why that status is accepted below.
    const std::int32_t length = ucnv_fromUChars(converter.Get(), nullptr, 0, in_source, in_numUnits, &status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
    {
        Impl::ThrowICUConvError(status);
    }
    return static_cast<std::uint32_t>(length);
}

// The result is in bytes, not code units, as ConvertToWString uses it in place of a byte length.
std::int32_t WideStringConverter::GetNulTerminatedStringLength(const void* in_source, EncodingType in_encType)
{
    return EncodingInfo::GetNullTerminatedStringLength(in_source, in_encType);
}

// Out of wide text -------------------------------------------------------------------------------

std::uint32_t WideStringConverter::ConvertFromWString(
    const char16_t* in_source,
    std::int32_t in_numUnits,
    void* out_buffer,
    std::int32_t in_bufferLength,
    EncodingType in_encType,
    bool& out_isTruncated)
{
    ORVEX_ASSERT_THROW(in_bufferLength >= 0);
    if (!out_buffer)
    {
        ORVEX_THROW_ASSERTION("%s", "in_buffer");
    }
    // Computed before the null test, so a count too large for 32 bits raises the cast error even
    // without a source.
    const std::int32_t byteCount = ByteCountOfUnits(in_numUnits);
    out_isTruncated = false;
    if (!in_source)
    {
        return 0;
    }
    ORVEX_ASSERT_THROW(in_numUnits >= 0);
    char* const buffer = static_cast<char*>(out_buffer);

    if (ENC_UTF16_LE == in_encType)
    {
        // Four units need 8 bytes; a 5-byte buffer takes 4, which is two units. If the second is a
        // lead surrogate whose trail comes next, the copy shrinks to 2 bytes.
        std::int32_t copied = std::min(byteCount, in_bufferLength) & ~1;
        if (copied < byteCount && copied > 0 && U16_IS_LEAD(in_source[copied / 2 - 1]) &&
            U16_IS_TRAIL(in_source[copied / 2]))
        {
            // Never half of a surrogate pair.
            copied -= 2;
        }
        std::memcpy(buffer, in_source, static_cast<std::size_t>(copied));
        out_isTruncated = (copied < byteCount);
        return static_cast<std::uint32_t>(copied);
    }

    const OVCONV_TYPE fastType = Impl::GetOvconvType(in_encType);
    if (OVCONV_FUNC fast = Impl::GetOvconvFunction(OVCONV_UTF16LE, fastType))
    {
        const std::uint32_t bound = ovconv_size(OVCONV_UTF16LE, fastType, static_cast<std::uint32_t>(byteCount));
        // The fast route is taken only when the buffer can hold the worst case, so it has no
        // truncation to handle. A smaller buffer goes to ICU even if the actual text would fit.
        if (bound <= s_int32Max && static_cast<std::uint32_t>(in_bufferLength) >= bound)
        {
            BUF source = Impl::MakeFixedBuf(in_source, static_cast<std::size_t>(byteCount),
                static_cast<std::size_t>(byteCount));
            BUF target = Impl::MakeFixedBuf(buffer, static_cast<std::size_t>(in_bufferLength), 0);
            // Any other result falls through to ICU, which writes again from the start of the
            // buffer.
            if (OVCONV_OK == fast(&source, &target, OVCONV_FLAG_FINAL))
            {
                if (!(buf_leng(&target) <= bound))
                {
                    ORVEX_ABORT("Assertion Failed: %s", "buf_len(&dest) <= maxSize");
                }
                return static_cast<std::uint32_t>(buf_leng(&target));
            }
        }
    }

    AutoPoolConverter converter(*this, in_encType);
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        ucnv_fromUChars(converter.Get(), buffer, in_bufferLength, in_source, in_numUnits, &status);
    if (U_SUCCESS(status))
    {
        // Includes the output filling the buffer exactly (no terminator written then).
        return static_cast<std::uint32_t>(length);
    }
    if (U_BUFFER_OVERFLOW_ERROR != status)
    {
        Impl::ThrowICUConvError(status);
    }
    // Cut short: write again, whole characters only, so the count is what the buffer holds.
    ucnv_reset(converter.Get());
    // Both pointers start over, because the first attempt may have ended in the middle of a
    // character. The call moves target forward, and its distance from the buffer start is the
    // returned count.
    const UChar* source = in_source;
    char* target = buffer;
    out_isTruncated = !Impl::FromUnicodeWholeCodePoints(converter.Get(), source, in_source + in_numUnits, target,
        buffer + in_bufferLength, EncodingInfo::GetMaxBytesInCodePoint(in_encType));
    return static_cast<std::uint32_t>(target - buffer);
}

// ASCII helpers ----------------------------------------------------------------------------------

bool WideStringConverter::ConvertFromASCIIString(
    const char* in_source,
    std::int32_t in_length,
    void* out_buffer,
    std::int32_t in_bufferLength,
    EncodingType in_encType,
    bool in_addTerminator)
{
    if (in_length < 0)
    {
        return true;
    }
    const UnitLayout layout = GetUnitLayout(in_encType);
    // Calculated in 64 bits, since a large length times a 4-byte unit would overflow 32.
    const std::int64_t needed = (static_cast<std::int64_t>(in_length) + (in_addTerminator ? 1 : 0)) * layout.m_size;
    unsigned char* const out = static_cast<unsigned char*>(out_buffer);
    // All or nothing: a buffer that is too small is filled with zeros and holds no part of the
    // text.
    if (in_bufferLength < needed)
    {
        if (in_bufferLength > 0)
        {
            std::memset(out, 0, static_cast<std::size_t>(in_bufferLength));
        }
        return false;
    }
    // Zeroing first supplies the terminator and the padding bytes of each unit, so the loop has a
    // single byte per character to set.
    std::memset(out, 0, static_cast<std::size_t>(needed));
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        out[static_cast<std::size_t>(i) * layout.m_size + layout.m_charByte] = static_cast<unsigned char>(in_source[i]);
    }
    return true;
}

// Narrows each code unit to one byte and terminates the result. False can mean that the buffer was
// too small and is untouched, or that a unit had a nonzero byte outside its character position, in
// which case the buffer is still filled.
bool WideStringConverter::ConvertToASCIIString(
    const void* in_source,
    std::int32_t in_lengthInBytes,
    EncodingType in_encType,
    char* out_buffer,
    std::int32_t in_bufferLength)
{
    if (in_lengthInBytes < 0)
    {
        return true;
    }
    const UnitLayout layout = GetUnitLayout(in_encType);
    // Bytes that do not make up a whole unit are ignored: 7 bytes of a two-byte encoding give 3
    // units.
    const std::int32_t units = in_lengthInBytes / layout.m_size;
    // Equality fails too, because the terminator needs a place of its own: 3 units require a
    // 4-byte buffer.
    if (units >= in_bufferLength)
    {
        return false;
    }
    const unsigned char* const source = static_cast<const unsigned char*>(in_source);
    bool ascii = true;
    for (std::int32_t i = 0; i < units; ++i)
    {
        const unsigned char* unit = source + static_cast<std::size_t>(i) * layout.m_size;
        for (int b = 0; b < layout.m_size; ++b)
        {
            if (b != layout.m_charByte && unit[b])
            {
                ascii = false;
            }
        }
        out_buffer[i] = static_cast<char>(unit[layout.m_charByte]);
    }
    out_buffer[units] = '\0';
    return ascii;
}

}}
