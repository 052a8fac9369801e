#include "DSI/DSIBinarySortKeyGetter.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

std::uint32_t DSIBinarySortKeyGetter::GetSortKey(
    const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer, std::uint32_t in_bufferLength)
{
    std::uint32_t encoded = 0;
    if (0 < in_valueLength)
    {
        ORVEX_ASSERT_THROW(0 < in_bufferLength);
        encoded = EncodeNulls(static_cast<const unsigned char*>(in_value), in_valueLength, out_buffer, in_bufferLength - 1);
    }
    ORVEX_ASSERT_THROW(out_buffer && (encoded < in_bufferLength));
    out_buffer[encoded] = 0;
    return encoded + 1;
}

std::uint32_t DSIBinarySortKeyGetter::GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength)
{
    return GetEncodeNullsBufferLength(static_cast<const unsigned char*>(in_value), in_valueLength) + 1;
}

bool DSIBinarySortKeyGetter::GetSortKeyProperty(SortKeyProperties in_property)
{
    switch (in_property)
    {
        case SORT_KEY_PROPERTY_0:
            return false;
        case SORT_KEY_PROPERTY_RETRIEVABLE:
            return true;
        default:
            ORVEX_THROW_ASSERTION("%s", "Invalid Sort Key Property.");
    }
}

bool DSIBinarySortKeyGetter::RetrieveData(const unsigned char* in_key, std::uint32_t in_keyLength,
    SqlData* out_target, std::int32_t in_offset, std::int32_t in_maxLength)
{
    ORVEX_ASSERT_THROW(in_key && out_target && (0 < in_keyLength) && (0 <= in_offset));
    const std::uint32_t encodedLength = in_keyLength - 1;
    std::vector<unsigned char> value(GetDecodeNullsBufferLength(in_key, encodedLength));
    std::uint32_t length = 0;
    if (0 < encodedLength)
    {
        length = DecodeNulls(in_key, encodedLength, value.data(), static_cast<std::uint32_t>(value.size()));
    }
    const std::uint32_t offset = static_cast<std::uint32_t>(in_offset);
    ORVEX_ASSERT_THROW(offset <= length);
    std::uint32_t size = length - offset;
    bool cut = false;
    if ((-1 != in_maxLength) && (static_cast<std::uint32_t>(in_maxLength) < size))
    {
        size = static_cast<std::uint32_t>(in_maxLength);
        cut = true;
    }
    out_target->SetLength(size);
    out_target->SetNull(false);
    if (out_target->GetLength() < size)
    {
        ORVEX_ABORT("in_destSize = %zu < %zu = in_size_toCopy", static_cast<std::size_t>(out_target->GetLength()),
            static_cast<std::size_t>(size));
    }
    if (0 < size)
    {
        std::memcpy(out_target->GetBuffer(), value.data() + offset, size);
    }
    return cut;
}

} // namespace DSI
} // namespace Orvex
