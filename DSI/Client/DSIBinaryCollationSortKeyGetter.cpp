#include "DSI/DSIBinaryCollationSortKeyGetter.h"

#include "DSICollationConverter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIBinaryCollationSortKeyGetter::DSIBinaryCollationSortKeyGetter(EncodingType in_encoding) :
    m_trimmer(RightTrimmer::CreateRightTrimmer(in_encoding, DSICollationConverter()))
{
}

RightTrimmer::TrimResult DSIBinaryCollationSortKeyGetter::RightTrimSortKey(
    const void* in_value, std::uint32_t in_valueLength)
{
    return m_trimmer->RightTrim(static_cast<const unsigned char*>(in_value), in_valueLength);
}

std::uint32_t DSIBinaryCollationSortKeyGetter::GetSortKey(
    const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer, std::uint32_t in_bufferLength)
{
    const RightTrimmer::TrimResult trimmed = RightTrimSortKey(in_value, in_valueLength);
    return DSIBinarySortKeyGetter::GetSortKey(trimmed.first, trimmed.second, out_buffer, in_bufferLength);
}

std::uint32_t DSIBinaryCollationSortKeyGetter::GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength)
{
    const RightTrimmer::TrimResult trimmed = RightTrimSortKey(in_value, in_valueLength);
    return DSIBinarySortKeyGetter::GetSortKeyLength(trimmed.first, trimmed.second);
}

} // namespace DSI
} // namespace Orvex
