#include "DSI/DSITypeUtilities.h"

#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSIException.h"
#include "Support/EncodingInfo.h"
#include "Support/IWStreamConverter.h"
#include "Support/IWStringConverter.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypeConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Orvex { namespace DSI {

using namespace Support;

const std::int32_t DSITypeUtilities::RETRIEVE_ALL_DATA;
const std::uint64_t DSITypeUtilities::NO_TOTAL;

namespace {

typedef std::uint64_t orvex_uint64;
typedef DSITypeUtilities::ConstByteSpan ConstByteSpan;
typedef orvex_thirdparty_tcb::span<unsigned char> ByteSpan;

const std::int32_t RETRIEVE_ALL_DATA = DSITypeUtilities::RETRIEVE_ALL_DATA;
const std::uint64_t NO_TOTAL = DSITypeUtilities::NO_TOTAL;
// Skipped output is converted through a scratch buffer of at least this size.
const std::uint64_t MIN_SCRATCH_SIZE = 32768;
// The converted-text holder of attached output grows by 1.5 up to two thirds of 2^32.
const std::uint32_t MAX_HOLDER_GROWTH = 0xAAAAAAAAu;

IWStringConverter& WStringConverter()
{
    Platform* const platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    return *platform->GetWStringConverter();
}

ConstByteSpan BytesOf(const std::string& in_text)
{
    return ConstByteSpan(reinterpret_cast<const unsigned char*>(in_text.data()), in_text.size());
}

ConstByteSpan BytesOf(const orvex_wstring& in_text)
{
    return ConstByteSpan(reinterpret_cast<const unsigned char*>(in_text.GetConstBuffer()),
        static_cast<std::size_t>(in_text.GetLengthInBytes()));
}

// The bytes from the offset to the end; in_maxSize of them at most.
std::uint32_t CountToCopy(std::uint64_t in_left, std::int32_t in_maxSize)
{
    const std::uint64_t count =
        (RETRIEVE_ALL_DATA == in_maxSize) ? in_left : std::min<std::uint64_t>(in_left, static_cast<std::uint64_t>(in_maxSize));
    return ORVEX_NUMBER_CAST(std::uint32_t, count);
}

// Makes room for in_length bytes in an owned cell; a holder that cannot grow to it fails.
unsigned char* ReserveInOwnedCell(SqlData& out_data, std::uint32_t in_length)
{
    out_data.SetLength(in_length);
    ORVEX_ASSERT_THROW(out_data.GetLength() >= in_length);
    return out_data.GetBuffer();
}

void CopyIntoOwnedCell(SqlData& out_data, const unsigned char* in_source, std::uint32_t in_count)
{
    unsigned char* const target = ReserveInOwnedCell(out_data, in_count);
    if (in_count > 0)
    {
        std::memcpy(target, in_source, in_count);
    }
}

// The owned byte copy behind every byte and narrow-text form.
std::uint64_t OutputBinaryData(ConstByteSpan in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(out_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_OWNED);
    if (nullptr == in_value.data())
    {
        out_data.SetNull(true);
        return 0;
    }
    out_data.SetNull(false);
    ORVEX_ASSERT_THROW((RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0));
    ORVEX_ASSERT_THROW(in_offset <= in_value.size());

    const std::uint64_t left = in_value.size() - in_offset;
    CopyIntoOwnedCell(out_data, in_value.data() + in_offset, CountToCopy(left, in_maxSize));
    return left;
}

// The whole value converted into the target, which holds at least the catalogue's bound.
std::uint32_t ConvertStringToEncoding(
    ConstByteSpan in_value, EncodingType in_sourceEnc, ByteSpan io_targetData, EncodingType in_targetEnc)
{
    ORVEX_ASSERT_THROW(in_value.data());
    ORVEX_ASSERT_THROW(io_targetData.data());
    ORVEX_ASSERT_THROW(in_sourceEnc != in_targetEnc);
    if (in_value.empty())
    {
        return 0;
    }

    orvex_wstring decoded;
    const char16_t* units = nullptr;
    std::int32_t unitCount = 0;
    if ((ENC_UTF16_LE == in_sourceEnc) && (0 == reinterpret_cast<std::uintptr_t>(in_value.data()) % alignof(char16_t)))
    {
        units = reinterpret_cast<const char16_t*>(in_value.data());
        unitCount = ORVEX_NUMBER_CAST(std::int32_t, in_value.size() / 2);
    }
    else
    {
        decoded = orvex_wstring(in_value.data(), ORVEX_NUMBER_CAST(int, in_value.size()), in_sourceEnc);
        units = decoded.GetConstBuffer();
        unitCount = decoded.GetLength();
    }
    if (0 == unitCount)
    {
        return 0;
    }

    IWStringConverter& converter = WStringConverter();
    // Never beyond the target, whatever bound the converter gives.
    const std::int32_t targetLength = std::min<std::int32_t>(
        converter.GetUpperBoundLengthAsEncoding(units, unitCount, in_targetEnc),
        ORVEX_NUMBER_CAST(std::int32_t, std::min<std::size_t>(io_targetData.size(), INT32_MAX)));
    bool conversionTruncated = false;
    const std::uint32_t written = converter.ConvertFromWString(
        units, unitCount, io_targetData.data(), targetLength, in_targetEnc, conversionTruncated);
    ORVEX_ASSERT_THROW(!conversionTruncated);
    return written;
}

// The result of the older shape from the result of the current one.
bool HasMoreData(const SqlData& in_data, std::uint64_t in_left)
{
    if (in_data.IsNull())
    {
        return false;
    }
    if (NO_TOTAL == in_left)
    {
        return true;
    }
    return in_data.GetLength() < in_left;
}

std::uint64_t WidenOffset(std::int32_t in_offset)
{
    return ORVEX_NUMBER_CAST(std::uint64_t, in_offset);
}

unsigned char HexToBinary(char in_digit)
{
    const int upper = std::toupper(static_cast<unsigned char>(in_digit));
    if (('A' <= upper) && (upper <= 'F'))
    {
        return static_cast<unsigned char>(upper - 'A' + 10);
    }
    if (('0' <= upper) && (upper <= '9'))
    {
        return static_cast<unsigned char>(upper - '0');
    }
    std::vector<orvex_wstring> parameters;
    // Every byte is a Latin-1 character.
    parameters.emplace_back(&in_digit, 1, ENC_LATIN1);
    ORVEX_THROW(DSIException(orvex_wstring("DSIHexToBinaryConversionInvalidCharacterError"), parameters));
}

} // namespace

std::uint64_t DSITypeUtilities::OutputVarBinaryData(
    ConstByteSpan in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    return OutputBinaryData(in_value, out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputVarCharStringData(
    const std::string* in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    return OutputBinaryData((nullptr == in_value) ? ConstByteSpan() : BytesOf(*in_value), out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputVarCharStringData(
    const std::string& in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    return OutputBinaryData(BytesOf(in_value), out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputVarCharStringData(
    ConstCharSpan in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    return OutputBinaryData(ConstByteSpan(reinterpret_cast<const unsigned char*>(in_value.data()), in_value.size()),
        out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputConvertedStringData(
    ConstByteSpan in_value,
    EncodingType in_sourceEnc,
    SqlData& out_data,
    std::uint64_t in_offset,
    std::int32_t in_maxSize)
{
    ConvertedStringCursor cursor;
    return OutputConvertedStringData(in_value, in_sourceEnc, out_data, in_offset, in_maxSize, cursor);
}

std::uint64_t DSITypeUtilities::OutputConvertedStringData(
    ConstByteSpan in_value,
    EncodingType in_sourceEnc,
    SqlData& out_data,
    std::uint64_t in_offset,
    std::int32_t in_maxSize,
    ConvertedStringCursor& io_cursor)
{
    ORVEX_ASSERT_THROW((RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0));
    ORVEX_ASSERT_THROW(out_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_OWNED);
    ORVEX_ASSERT_THROW(out_data.GetMetadata()->IsAnyCharacterType());
    if (nullptr == in_value.data())
    {
        out_data.SetNull(true);
        return 0;
    }
    out_data.SetNull(false);

    const EncodingType targetEnc = out_data.GetMetadata()->GetEncoding();
    const std::uint64_t codeUnit = static_cast<std::uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(targetEnc));

    if (in_sourceEnc == targetEnc)
    {
        ORVEX_ASSERT_THROW(static_cast<orvex_uint64>(in_offset) <= in_value.size());
        const std::uint64_t left = in_value.size() - in_offset;
        if ((RETRIEVE_ALL_DATA == in_maxSize) || (static_cast<std::uint64_t>(in_maxSize) >= left))
        {
            CopyIntoOwnedCell(out_data, in_value.data() + in_offset, ORVEX_NUMBER_CAST(std::uint32_t, left));
            return left;
        }
        // Cut on a code-unit boundary: first the bytes that finish the unit the offset falls in,
        // then whole units.
        std::uint64_t count = static_cast<std::uint64_t>(in_maxSize);
        const std::uint64_t lead = (0 == in_offset % codeUnit) ? 0 : codeUnit - (in_offset % codeUnit);
        if ((count > lead) && (0 != (count - lead) % codeUnit))
        {
            count = lead + ((count - lead) / codeUnit) * codeUnit;
        }
        CopyIntoOwnedCell(out_data, in_value.data() + in_offset, static_cast<std::uint32_t>(count));
        return left;
    }

    // The cursor keeps its converter only when this part leaves more of the value to read.
    struct KeepOrReset
    {
        ConvertedStringCursor& m_cursor;
        bool m_keep;
        ~KeepOrReset()
        {
            if (!m_keep)
            {
                m_cursor.Reset();
            }
        }
    } keepOrReset = {io_cursor, false};

    const std::uint32_t lengthUpperBound = ORVEX_NUMBER_CAST(
        std::uint32_t, EncodingInfo::DoGetMaxBytesAfterConversion(in_value.size(), in_sourceEnc, targetEnc));
    if (0 != in_offset)
    {
        ORVEX_ASSERT_THROW(in_offset <= lengthUpperBound);
    }

    // The whole value at once, straight into the cell.
    if ((0 == in_offset) &&
        ((RETRIEVE_ALL_DATA == in_maxSize) || (static_cast<std::uint32_t>(in_maxSize) >= lengthUpperBound)))
    {
        if (in_value.empty())
        {
            ReserveInOwnedCell(out_data, 0);
            return 0;
        }
        unsigned char* const target = ReserveInOwnedCell(out_data, lengthUpperBound);
        const std::uint32_t converted =
            ConvertStringToEncoding(in_value, in_sourceEnc, ByteSpan(target, lengthUpperBound), targetEnc);
        out_data.SetLength(converted);
        return converted;
    }

    // In whole characters through a stream converter: the cursor's, where the last part ended,
    // or a new one from the start; converted text before the offset is thrown away.
    const std::uint64_t maxOutputCodePointSize = static_cast<std::uint64_t>(EncodingInfo::GetMaxBytesInCodePoint(targetEnc));
    std::uint64_t toOutput = lengthUpperBound - in_offset;
    if (RETRIEVE_ALL_DATA != in_maxSize)
    {
        toOutput = std::min<std::uint64_t>(toOutput, static_cast<std::uint64_t>(in_maxSize));
    }

    IWStreamConverter& converter = io_cursor.Seek(in_value.data(), in_value.size(), in_sourceEnc, targetEnc, in_offset);

    // Every target below is at most this long; checked before anything is sized by it.
    const std::int32_t outputLength = ORVEX_NUMBER_CAST(std::int32_t, toOutput + codeUnit);
    std::vector<unsigned char> output(static_cast<std::size_t>(outputLength));
    std::uint64_t prefix = 0;
    std::uint64_t skipped = io_cursor.GetOffset();
    if (skipped < in_offset)
    {
        std::vector<unsigned char> scratch(
            static_cast<std::size_t>(std::max<std::uint64_t>(MIN_SCRATCH_SIZE, static_cast<std::uint64_t>(outputLength))));
        while ((skipped < in_offset) && converter.HasTargetDataLeft())
        {
            const std::uint64_t toSkip = in_offset - skipped;
            const std::uint64_t targetLength = std::min<std::uint64_t>(scratch.size(), toSkip + codeUnit);
            converter.SetTarget(scratch.data(), static_cast<std::int32_t>(targetLength));
            const std::int32_t skippedNow = converter.Convert(true);
            if (skippedNow > 0)
            {
                skipped += static_cast<std::uint64_t>(skippedNow);
                continue;
            }
            if (!converter.HasTargetDataLeft())
            {
                break;
            }

            // The offset falls inside the next character: its tail comes first.
            ORVEX_ASSERT_THROW(toSkip < maxOutputCodePointSize);
            std::vector<unsigned char> split(static_cast<std::size_t>(codeUnit + maxOutputCodePointSize));
            converter.SetTarget(split.data(), static_cast<std::int32_t>(split.size()));
            const std::uint64_t converted = static_cast<std::uint64_t>(std::max<std::int32_t>(converter.Convert(true), 0));
            ORVEX_ASSERT_THROW((converted >= toSkip) && (converted <= maxOutputCodePointSize));
            prefix = converted - toSkip;
            if (prefix > toOutput)
            {
                // The rest of the character is not kept: a later part converts from the start.
                CopyIntoOwnedCell(out_data, split.data() + toSkip, static_cast<std::uint32_t>(toOutput));
                return NO_TOTAL;
            }
            std::memcpy(output.data(), split.data() + toSkip, static_cast<std::size_t>(prefix));
            skipped = in_offset;
        }
        if (skipped != in_offset)
        {
            ORVEX_THROW_ASSERTION("in_offset(== %llu) was greater than the total converted length of the value(== %llu)",
                static_cast<unsigned long long>(in_offset), static_cast<unsigned long long>(skipped));
        }
    }

    converter.SetTarget(output.data() + prefix, static_cast<std::int32_t>(outputLength - static_cast<std::int32_t>(prefix)));
    const std::int32_t convertedNow = std::max<std::int32_t>(converter.Convert(true), 0);
    const std::uint32_t cellLength = static_cast<std::uint32_t>(prefix + static_cast<std::uint64_t>(convertedNow));
    CopyIntoOwnedCell(out_data, output.data(), cellLength);
    if (!converter.HasTargetDataLeft())
    {
        return cellLength;
    }
    io_cursor.SetOffset(in_offset + cellLength);
    keepOrReset.m_keep = true;
    return NO_TOTAL;
}

std::uint64_t DSITypeUtilities::OutputWVarCharStringData(
    const orvex_wstring* in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    const ConstByteSpan bytes = ((nullptr == in_value) || in_value->IsNull()) ? ConstByteSpan() : BytesOf(*in_value);
    return OutputConvertedStringData(bytes, ENC_UTF16_LE, out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputWVarCharStringData(
    const orvex_wstring& in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    return OutputWVarCharStringData(&in_value, out_data, in_offset, in_maxSize);
}

std::uint64_t DSITypeUtilities::OutputAttachedVarBinaryData(
    ConstByteSpan in_value, SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW((RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0));
    ORVEX_ASSERT_THROW(in_offset <= in_value.size());
    ORVEX_ASSERT_THROW(TDW_BUFFER_ATTACHED == out_data.GetMetadata()->GetBufferOwnership());
    if (nullptr == in_value.data())
    {
        out_data.SetNull(true);
        return 0;
    }
    out_data.SetNull(false);
    const std::uint64_t left = in_value.size() - in_offset;
    out_data.AttachBuffer(const_cast<unsigned char*>(in_value.data() + in_offset), CountToCopy(left, in_maxSize));
    return left;
}

bool DSITypeUtilities::OutputVarCharStringData(
    const std::string* in_value, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(io_data);
    return HasMoreData(*io_data, OutputVarCharStringData(in_value, *io_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputVarCharStringData(
    const std::string& in_value, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(io_data);
    return HasMoreData(*io_data, OutputVarCharStringData(in_value, *io_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputVarCharStringData(
    const char* in_value, std::uint32_t in_length, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(io_data);
    return HasMoreData(*io_data,
        OutputVarCharStringData(ConstCharSpan(in_value, in_length), *io_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputVarBinaryData(
    const void* in_value, std::uint32_t in_length, SqlData* in_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(in_data);
    const ConstByteSpan bytes(static_cast<const unsigned char*>(in_value), in_length);
    return HasMoreData(*in_data, OutputVarBinaryData(bytes, *in_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputConvertedStringData(
    const void* in_value,
    std::uint32_t in_length,
    EncodingType in_sourceEnc,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    ConvertedStringCursor cursor;
    return OutputConvertedStringData(in_value, in_length, in_sourceEnc, io_data, in_offset, in_maxSize, cursor);
}

bool DSITypeUtilities::OutputConvertedStringData(
    const void* in_value,
    std::uint32_t in_length,
    EncodingType in_sourceEnc,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize,
    ConvertedStringCursor& io_cursor)
{
    ORVEX_ASSERT_THROW(io_data);
    const ConstByteSpan bytes(static_cast<const unsigned char*>(in_value), in_length);
    return HasMoreData(*io_data,
        OutputConvertedStringData(bytes, in_sourceEnc, *io_data, WidenOffset(in_offset), in_maxSize, io_cursor));
}

bool DSITypeUtilities::OutputWVarCharStringData(
    const orvex_wstring* in_value, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(io_data);
    return HasMoreData(*io_data, OutputWVarCharStringData(in_value, *io_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputWVarCharStringData(
    const orvex_wstring& in_value, SqlData* in_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    ORVEX_ASSERT_THROW(in_data);
    return HasMoreData(*in_data, OutputWVarCharStringData(in_value, *in_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputAttachedVarBinaryData(
    const void* in_value, std::uint32_t in_length, SqlData& io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    const ConstByteSpan bytes(static_cast<const unsigned char*>(in_value), in_length);
    return HasMoreData(io_data, OutputAttachedVarBinaryData(bytes, io_data, WidenOffset(in_offset), in_maxSize));
}

bool DSITypeUtilities::OutputAttachedStringData(
    ConstByteSpan in_value,
    EncodingType in_sourceEnc,
    SqlData& io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize,
    AutoArrayPtr<unsigned char>& io_convertedData)
{
    ORVEX_ASSERT_THROW((RETRIEVE_ALL_DATA == in_maxSize) || (in_maxSize >= 0));
    ORVEX_ASSERT_THROW(io_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_ATTACHED);
    ORVEX_ASSERT_THROW(io_data.GetMetadata()->IsAnyCharacterType());
    if (nullptr == in_value.data())
    {
        io_data.SetNull(true);
        return false;
    }
    io_data.SetNull(false);

    ConstByteSpan toAttach = in_value;
    const EncodingType targetEnc = io_data.GetMetadata()->GetEncoding();
    if (in_sourceEnc != targetEnc)
    {
        const std::uint32_t lengthUpperBound = ORVEX_NUMBER_CAST(
            std::uint32_t, EncodingInfo::DoGetMaxBytesAfterConversion(in_value.size(), in_sourceEnc, targetEnc));
        const std::uint32_t capacity = io_convertedData.GetLength();
        if (io_convertedData.IsNull() || (0 == capacity))
        {
            io_convertedData.Attach(new unsigned char[lengthUpperBound], lengthUpperBound);
        }
        else if (capacity < lengthUpperBound)
        {
            const std::uint32_t goal = std::min(lengthUpperBound, MAX_HOLDER_GROWTH);
            double grown = capacity;
            do
            {
                grown *= 1.5;
            } while (static_cast<std::uint32_t>(grown) < goal);
            const std::uint32_t newSize = std::max(static_cast<std::uint32_t>(grown), lengthUpperBound);
            io_convertedData.Attach(new unsigned char[newSize], newSize);
        }
        const std::uint32_t converted = ConvertStringToEncoding(in_value, in_sourceEnc,
            ByteSpan(io_convertedData.Get(), io_convertedData.GetLength()), targetEnc);
        toAttach = ConstByteSpan(io_convertedData.Get(), converted);
    }

    const std::uint64_t left = OutputAttachedVarBinaryData(toAttach, io_data, WidenOffset(in_offset), in_maxSize);
    return HasMoreData(io_data, left);
}

void DSITypeUtilities::BinaryToHexString(const unsigned char* in_buffer, std::uint32_t in_length, char* out_buffer)
{
    ORVEX_ASSERT_THROW(in_buffer);
    ORVEX_ASSERT_THROW(out_buffer);
    TypeConverter::ConvertToHexString(in_buffer, in_length, out_buffer, false);
}

void DSITypeUtilities::HexStringToBinary(const char* in_hexString, std::size_t in_length, unsigned char* out_buffer)
{
    ORVEX_ASSERT_THROW(in_hexString);
    ORVEX_ASSERT_THROW(out_buffer);
    if (0 != in_length % 2)
    {
        ORVEX_THROW_ASSERTION("odd number of bytes: %zu", in_length);
    }
    for (std::size_t i = 0; i < in_length / 2; ++i)
    {
        const unsigned char high = HexToBinary(in_hexString[2 * i]);
        const unsigned char low = HexToBinary(in_hexString[2 * i + 1]);
        out_buffer[i] = static_cast<unsigned char>((high << 4) | low);
    }
}

void DSITypeUtilities::GetDefaultTypeName(std::int16_t in_sqlType, orvex_wstring& out_typeName)
{
    out_typeName = SingletonWrapperT<SqlDataTypeUtilities>::GetInstance().GetStringForSqlType(in_sqlType);
}

}} // namespace Orvex::DSI
