#include "DSI/DSIBinaryCollator.h"

#include "DSICollationConverter.h"
#include "Support/OrvexAbort.h"

#include <algorithm>
#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIBinaryCollator::DSIBinaryCollator(EncodingType in_encoding) :
    m_encoding(in_encoding),
    m_leftTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding, DSICollationConverter())),
    m_rightTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding, DSICollationConverter()))
{
}

int DSIBinaryCollator::Compare(
    const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2, std::uint32_t in_length2)
{
    ORVEX_ASSERT_THROW(in_string1);
    ORVEX_ASSERT_THROW(in_string2);
    const RightTrimmer::TrimResult left = m_leftTrimmer->RightTrim(in_string1, in_length1);
    const RightTrimmer::TrimResult right = m_rightTrimmer->RightTrim(in_string2, in_length2);
    return DoCompare(left.first, left.second, right.first, right.second);
}

int DSIBinaryCollator::DoCompare(
    const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2, std::uint32_t in_length2)
{
    const std::uint32_t common = std::min(in_length1, in_length2);
    const int result = (0 == common) ? 0 : std::memcmp(in_string1, in_string2, common);
    if ((0 != result) || (in_length1 == in_length2))
    {
        return result;
    }
    return (in_length1 < in_length2) ? -1 : 1;
}

} // namespace DSI
} // namespace Orvex
