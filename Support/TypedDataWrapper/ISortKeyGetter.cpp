/*
 * Supplies default behaviour for sort key getters and a pair of static transformations that remove
 * zero bytes from a key and restore it. Encoding spreads the key's bits over bytes that carry
 * seven bits each and have the top bit set, so no output byte can be zero; decoding drops the top
 * bits and joins the rest. The two length functions give the buffer sizes that the transformations
 * insist on. Bits are taken most significant first, so keys of equal length keep their bytewise
 * order.
 */
#include "Support/TypedDataWrapper/ISortKeyGetter.h"

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"

#include "TDWErrors.h"

#include <vector>

namespace Orvex { namespace Support {

ISortKeyGetter::~ISortKeyGetter() = default;

bool ISortKeyGetter::GetSortKeyProperty(SortKeyProperties /* in_property */)
{
    return false;
}

// The default implementation always throws, so a getter that is asked for data this way has to
// override it.
bool ISortKeyGetter::RetrieveData(const unsigned char*, std::uint32_t, SqlData*, std::int32_t, std::int32_t)
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("NotImplYet")));
}

std::uint32_t ISortKeyGetter::GetEncodeNullsBufferLength(const unsigned char*, std::uint32_t in_length)
{
    // Rounds 8n/7 up, in 64 bits so that the product cannot wrap. One byte needs 2 encoded bytes,
    // and seven bytes need exactly 8.
    return static_cast<std::uint32_t>((8ull * in_length + 6) / 7);
}

std::uint32_t ISortKeyGetter::GetDecodeNullsBufferLength(const unsigned char*, std::uint32_t in_nonNullSortKeyBufferLength)
{
    // Rounds down, because the bits left over at the end are padding: 2 encoded bytes hold 14 bits
    // and give 1 byte.
    return static_cast<std::uint32_t>((7ull * in_nonNullSortKeyBufferLength) / 8);
}

// Returns the number of bytes written. For the single byte 0xFF the first output is 0xFF with its
// upper seven bits, and the one bit left is moved to the top of the next seven, giving 0xC0.
std::uint32_t ISortKeyGetter::EncodeNulls(const unsigned char* in_variableSortKeyBuffer, std::uint32_t in_length,
    unsigned char* out_nonNullSortKeyBuffer, std::uint32_t in_nonNullSortKeyBufferLength)
{
    ORVEX_ASSERT_THROW(in_variableSortKeyBuffer);
    ORVEX_ASSERT_THROW(out_nonNullSortKeyBuffer);
    ORVEX_ASSERT_THROW(in_length != 0 && in_nonNullSortKeyBufferLength != 0);
    ORVEX_ASSERT_THROW(in_nonNullSortKeyBufferLength >=
        ISortKeyGetter::GetEncodeNullsBufferLength(in_variableSortKeyBuffer, in_length));
    unsigned char* currNonNullBuff = out_nonNullSortKeyBuffer;
    unsigned char* const endNonNullBuff = out_nonNullSortKeyBuffer + in_nonNullSortKeyBufferLength;
    std::uint32_t residue = 0;
    int residueLength = 0;
    for (std::uint32_t i = 0; i < in_length; ++i)
    {
        residue = (residue << 8) | in_variableSortKeyBuffer[i];
        residueLength += 8;
        // Up to 6 bits may wait from before, so one input byte can complete two output bytes.
        while (residueLength >= 7)
        {
            ORVEX_ASSERT_THROW(currNonNullBuff < endNonNullBuff);
            *currNonNullBuff++ = static_cast<unsigned char>(0x80 | ((residue >> (residueLength - 7)) & 0x7F));
            residueLength -= 7;
            residue &= (1u << residueLength) - 1;
        }
    }
    if (residueLength > 0)
    {
        ORVEX_ASSERT_THROW(currNonNullBuff < endNonNullBuff);
        *currNonNullBuff++ = static_cast<unsigned char>(0x80 | ((residue << (7 - residueLength)) & 0x7F));
    }
    return static_cast<std::uint32_t>(currNonNullBuff - out_nonNullSortKeyBuffer);
}

std::uint32_t ISortKeyGetter::DecodeNulls(const unsigned char* in_nonNullSortKeyBuffer,
    std::uint32_t in_nonNullSortKeyBufferLength, unsigned char* out_variableSortKeyBuffer, std::uint32_t in_length)
{
    ORVEX_ASSERT_THROW(in_nonNullSortKeyBuffer);
    ORVEX_ASSERT_THROW(out_variableSortKeyBuffer);
    // Full groups of 7 bytes encode to 8, and a rest of 1 to 6 bytes to one more than itself, so a
    // length of 1 modulo 8 cannot come from EncodeNulls.
    ORVEX_ASSERT_THROW(
        in_length >= ISortKeyGetter::GetDecodeNullsBufferLength(in_nonNullSortKeyBuffer, in_nonNullSortKeyBufferLength));
    // A last byte that could only begin an output byte no further byte completes.
    ORVEX_ASSERT_THROW((0 == in_nonNullSortKeyBufferLength) || (1 != in_nonNullSortKeyBufferLength % 8));
    unsigned char* currBuff = out_variableSortKeyBuffer;
    unsigned char* const endBuff = out_variableSortKeyBuffer + in_length;
    std::uint32_t residue = 0;
    int residueLength = 0;
    for (std::uint32_t i = 0; i < in_nonNullSortKeyBufferLength; ++i)
    {
        residue = (residue << 7) | (in_nonNullSortKeyBuffer[i] & 0x7F);
        residueLength += 7;
        // At most 7 bits are waiting before 7 more arrive, so a single output byte per input byte
        // is enough.
        if (residueLength >= 8)
        {
            ORVEX_ASSERT_THROW(currBuff < endBuff);
            *currBuff++ = static_cast<unsigned char>(residue >> (residueLength - 8));
            residueLength -= 8;
            residue &= (1u << residueLength) - 1;
        }
    }
    // The remaining bits are the encoder's zero padding. A set bit here means the input was not
    // produced by EncodeNulls.
    if (0 != residue)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("InvalidArgument"),
            std::vector<orvex_wstring>{TDWErrors::SourceName(__FILE__), NumberConverter::ConvertInt32ToWString(__LINE__)}));
    }
    return static_cast<std::uint32_t>(currBuff - out_variableSortKeyBuffer);
}

}} // namespace Orvex::Support
