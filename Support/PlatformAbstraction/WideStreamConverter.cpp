/*
 * Converts a value chunk by chunk through UTF-16: the source converter decodes into a fixed
 * intermediate buffer and the target converter encodes from there into the caller's buffer. State
 * survives between passes in three places: undecoded source, units between m_intermediateStart and
 * m_intermediateEnd, and bytes of a character that did not fit, held in the target converter or in
 * m_targetPartialBuffer. Without a terminator a character may be split across two target buffers.
 * With one, split characters are taken back whole unless m_fillsCodeUnits is set. ReInitialize
 * must run before the object is used for another value.
 */
#include "Support/WideStreamConverter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <unicode/ucnv.h>

#include "ConverterSupport.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

WideStreamConverter::WideStreamConverter(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated,
    bool in_fillsCodeUnits) :
    AbstractWideStreamConverter(
        in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated, in_fillsCodeUnits),
    m_sourceConverter(nullptr),
    m_targetConverter(nullptr),
    m_intermediateStart(m_intermediateBuffer),
    m_intermediateEnd(m_intermediateBuffer),
    m_targetPartialLength(0),
    m_sourceFlushed(false)
{
    // TakeBackPartial copies up to m_maxBytesInTargetCodePoint bytes into this array, so an
    // encoding with longer characters is refused before any converter is opened.
    if (!(sizeof(m_targetPartialBuffer) >= m_maxBytesInTargetCodePoint))
    {
        ORVEX_THROW_ASSERTION("%s", "sizeof(m_targetPartialBuffer) >= m_maxBytesInTargetCodePoint");
    }
    std::memset(m_targetPartialBuffer, 0, sizeof(m_targetPartialBuffer));
    m_sourceConverter = Impl::OpenConverter(in_sourceEncoding);
    // The destructor does not run when a constructor throws, so the source converter has to be
    // closed here if opening the second one fails.
    try
    {
        m_targetConverter = Impl::OpenConverter(in_targetEncoding);
    }
    catch (...)
    {
        ucnv_close(m_sourceConverter);
        ORVEX_RETHROW;
    }
}

WideStreamConverter::~WideStreamConverter()
{
    ucnv_close(m_sourceConverter);
    ucnv_close(m_targetConverter);
}

void WideStreamConverter::ReInitialize()
{
    AbstractWideStreamConverter::ReInitialize();
    // Both converters are reset whatever the last value left in them, so nothing of it (a held
    // lead surrogate, a pending sequence, a shift state) reaches the next value.
    ucnv_resetToUnicode(m_sourceConverter);
    ucnv_resetFromUnicode(m_targetConverter);
    std::memset(m_targetPartialBuffer, 0, sizeof(m_targetPartialBuffer));
    m_targetPartialLength = 0;
    m_intermediateStart = m_intermediateBuffer;
    m_intermediateEnd = m_intermediateBuffer;
    m_sourceFlushed = false;
}

bool WideStreamConverter::HasUnflushedData() const
{
    // Counts input bytes the source converter has consumed but not yet turned into units, such as
    // the first byte of a two-byte character at the end of a chunk. ICU reports an error as -1,
    // which yields false here.
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_toUCountPending(m_sourceConverter, &status) > 0;
}

void WideStreamConverter::CheckError(UErrorCode in_status) const
{
    // Overflow is the normal sign of a full target, so it passes like success. Callers that care
    // must test for it themselves before or after this call.
    if (U_SUCCESS(in_status) || U_BUFFER_OVERFLOW_ERROR == in_status)
    {
        return;
    }
    if (U_INVALID_CHAR_FOUND == in_status || U_TRUNCATED_CHAR_FOUND == in_status || U_ILLEGAL_CHAR_FOUND == in_status)
    {
        // The message shows at most the first two bytes of the source buffer, which need not be
        // the place where the conversion failed.
        const std::size_t shown = static_cast<std::size_t>(std::min<std::int32_t>(m_sourceLength, 2));
        Impl::ThrowGeneralError("ICUEncodingError",
            { orvex_wstring(std::to_string(static_cast<int>(in_status))), orvex_wstring(u_errorName(in_status)),
              orvex_wstring(ICUUtils::s_encodings[m_sourceEnc]), orvex_wstring(ICUUtils::s_encodings[m_targetEnc]),
              orvex_wstring(Impl::ToHexString(m_sourceBuffer, shown)) });
    }
    Impl::ThrowICUConvError(in_status);
}

// Refills the intermediate buffer from its start, so it may be called only once the previous units
// have all been encoded; any left would be overwritten.
void WideStreamConverter::ConvertSourceToIntermediate()
{
    UChar* target = m_intermediateBuffer;
    const char* source = reinterpret_cast<const char*>(m_sourcePtr);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_sourceConverter, &target, m_intermediateBuffer + INTERMEDIATE_BUFFER_UNITS, &source,
        reinterpret_cast<const char*>(GetSourceEnd()), nullptr, m_isLastChunk, &status);
    m_sourcePtr = reinterpret_cast<const unsigned char*>(source);
    // Records that the flush was requested, not that the source is used up. If the intermediate
    // buffer overflows on the last chunk, this is true while m_finishedSource is left unset, so
    // the callers' loops come back for the rest.
    m_sourceFlushed = m_isLastChunk;
    m_intermediateStart = m_intermediateBuffer;
    m_intermediateEnd = target;
    m_hasPendingOutput = true;
    if (U_SUCCESS(status))
    {
        m_finishedSource = true;
    }
    else if (U_BUFFER_OVERFLOW_ERROR != status)
    {
        CheckError(status);
    }
}

// Encodes units from m_intermediateStart up to in_sourceEnd and moves the target pointer, byte
// count and start along, also when the call fails. On overflow ICU keeps the bytes that did not
// fit and writes them first on the next call, so a call with an empty range is a way to fetch
// them.
UErrorCode WideStreamConverter::EncodeStep(const UChar* in_sourceEnd, unsigned char* in_limit, bool in_flush)
{
    char* target = reinterpret_cast<char*>(m_targetPtr);
    const UChar* source = m_intermediateStart;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(m_targetConverter, &target, reinterpret_cast<char*>(in_limit), &source, in_sourceEnd, nullptr,
        in_flush, &status);
    m_bytesWritten += static_cast<std::int32_t>(reinterpret_cast<unsigned char*>(target) - m_targetPtr);
    m_targetPtr = reinterpret_cast<unsigned char*>(target);
    m_intermediateStart = const_cast<UChar*>(source);
    return status;
}

// Returns true when the target filled up to in_limit with output still to come, and false when all
// input available so far has been encoded. The first step also writes bytes held from an earlier
// pass, even if no units are waiting.
bool WideStreamConverter::DoRegularConvert(unsigned char* in_limit)
{
    for (;;)
    {
        // The end of input is signalled only with the last decoded units of the value: an
        // intermediate buffer that merely filled up may end inside a surrogate pair.
        const UErrorCode status = EncodeStep(m_intermediateEnd, in_limit, IsEndOfInput());
        if (U_FAILURE(status))
        {
            // Anything but an overflow throws here, so the return below means a full target.
            CheckError(status);
            return true;
        }
        if (m_intermediateStart != m_intermediateEnd)
        {
            return true;
        }
        // A source that was finished before the last chunk was announced still needs one more
        // decoding call, with flush set, to bring out or reject an incomplete sequence.
        if (m_finishedSource && (m_sourceFlushed || !m_isLastChunk))
        {
            return false;
        }
        ConvertSourceToIntermediate();
    }
}

void WideStreamConverter::DoConvert()
{
    unsigned char* const end = GetTargetEnd();
    if (DoRegularConvert(end))
    {
        SetTargetFullWithPendingOutput();
    }
    else
    {
        m_hasPendingOutput = false;
        m_isTargetFull = (m_targetPtr == end);
    }
}

// Undoes the bytes written since in_from, which must be the start of a single character. If a
// three-byte character meets two free bytes, ICU writes two and holds the third; the two move into
// m_targetPartialBuffer and are zeroed in the target, while the third stays in the converter.
void WideStreamConverter::TakeBackPartial(unsigned char* in_from)
{
    const std::ptrdiff_t count = m_targetPtr - in_from;
    if (count > m_maxBytesInTargetCodePoint)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("InvalidNumCodePtInBuffer"));
    }
    std::memcpy(m_targetPartialBuffer, in_from, static_cast<std::size_t>(count));
    std::memset(in_from, 0, static_cast<std::size_t>(count));
    m_bytesWritten -= static_cast<std::int32_t>(count);
    m_targetPtr = in_from;
    m_targetPartialLength = static_cast<std::uint8_t>(count);
    SetTargetFullWithPendingOutput();
}

// Puts a character taken back earlier at the start of the new target: first the saved bytes, then
// the remainder from the converter. The order matters, as the converter holds just the tail. If
// the tail does not fit either, the saved part is taken back again and false is returned.
bool WideStreamConverter::ConvertWholeCodePointWithPartials(unsigned char* in_end)
{
    if (in_end - m_targetPtr < m_targetPartialLength)
    {
        SetTargetFullWithPendingOutput();
        return false;
    }
    unsigned char* const start = m_targetPtr;
    std::memcpy(m_targetPtr, m_targetPartialBuffer, m_targetPartialLength);
    m_targetPtr += m_targetPartialLength;
    m_bytesWritten += m_targetPartialLength;
    std::memset(m_targetPartialBuffer, 0, m_maxBytesInTargetCodePoint);
    m_targetPartialLength = 0;

    // The rest of that character, still held by the target converter.
    const bool flush = IsEndOfInput() && (m_intermediateStart == m_intermediateEnd);
    const UErrorCode status = EncodeStep(m_intermediateStart, in_end, flush);
    if (U_BUFFER_OVERFLOW_ERROR == status)
    {
        TakeBackPartial(start);
        return false;
    }
    CheckError(status);
    return true;
}

// Fills the last stretch before the terminator one UTF-16 unit at a time, so that an overflow can
// be traced to a single character and callStart marks its first byte. A lead surrogate alone
// produces no output; the whole pair is written by the call that supplies the trail.
void WideStreamConverter::FinishConvertForNulTerminated(unsigned char* in_end)
{
    // Bytes the target converter held back from a character split by an earlier pass.
    unsigned char* callStart = m_targetPtr;
    UErrorCode status = EncodeStep(m_intermediateStart, in_end, false);
    for (;;)
    {
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            if (m_fillsCodeUnits)
            {
                // The code units written stay; the target converter keeps the rest of the character.
                SetTargetFullWithPendingOutput();
                return;
            }
            TakeBackPartial(callStart);
            return;
        }
        CheckError(status);
        if (m_intermediateStart == m_intermediateEnd)
        {
            if (!m_finishedSource || (m_isLastChunk && !m_sourceFlushed))
            {
                ConvertSourceToIntermediate();
                status = U_ZERO_ERROR;
                continue;
            }
            if (!IsEndOfInput())
            {
                break;
            }
            // The very end: settle whatever the target converter still holds.
            callStart = m_targetPtr;
            status = EncodeStep(m_intermediateStart, in_end, true);
            if (U_BUFFER_OVERFLOW_ERROR != status)
            {
                CheckError(status);
                break;
            }
            // Goes back with the overflow status still set, so the check at the top of the loop
            // deals with the flushed bytes that did not fit.
            continue;
        }
        callStart = m_targetPtr;
        status = EncodeStep(m_intermediateStart + 1, in_end, false);
    }
    m_isTargetFull = (m_targetPtr == in_end);
    m_hasPendingOutput = false;
}

void WideStreamConverter::DoConvertWithNul()
{
    // Too small even for the terminator, so the target is left untouched.
    if (m_targetLength < m_targetCodeUnitSize)
    {
        SetTargetFullWithPendingOutput();
        return;
    }
    unsigned char* const end = GetRoomEndBeforeNul();
    bool done = (0 != m_targetPartialLength) && !ConvertWholeCodePointWithPartials(end);
    // The bulk run stops one maximum-length character short of the end. With 100 bytes of room and
    // a 4-byte maximum it is limited to 96, and the careful loop handles the rest, starting with
    // any bytes the converter held at that limit.
    if (!done && end - m_targetPtr > m_maxBytesInTargetCodePoint)
    {
        if (!DoRegularConvert(end - m_maxBytesInTargetCodePoint))
        {
            m_isTargetFull = false;
            m_hasPendingOutput = false;
            done = true;
        }
    }
    if (!done)
    {
        FinishConvertForNulTerminated(end);
    }
    // Every target that can hold one is terminated, also when a held character did not fit.
    std::memset(m_targetPtr, 0, m_targetCodeUnitSize);
}

}}
