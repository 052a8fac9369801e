#include "DSI/DSIBinaryLikeMatcher.h"

#include "Support/EncodingInfo.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIBinaryLikeMatcher::DSIBinaryLikeMatcher(const unsigned char* in_pattern, std::uint32_t in_patternLength,
    const unsigned char* in_escape, std::uint32_t in_escapeLength, EncodingType in_encoding) :
    DSILikeMatcher<DSIBinaryLikeMatcher>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding)),
    DSIBinaryLikeHelper(in_encoding),
    m_pattern(in_pattern, in_patternLength, m_codeUnitWidth, (0 < in_escapeLength) ? in_escape : nullptr,
        in_escapeLength,
        (0 < in_escapeLength) ? orvex_wstring(in_escape, static_cast<int>(in_escapeLength), in_encoding) : orvex_wstring(),
        m_percent.data(), m_underscore.data())
{
    InitializeLikeNodeTree(
        m_pattern.GetText().data(), static_cast<int>(m_pattern.GetText().size()), m_pattern.GetWildCards());
}

bool DSIBinaryLikeMatcher::ConvertAndMatch(const unsigned char* in_value, std::uint32_t in_length)
{
    return MatchImpl(in_value, in_length);
}

} // namespace DSI
} // namespace Orvex
