#include "DSI/DSIUnicodeLikeMatcher.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

const unsigned char* BytesOf(const orvex_wstring& in_text)
{
    return reinterpret_cast<const unsigned char*>(in_text.GetConstBuffer());
}

} // namespace

DSIUnicodeLikeMatcher::DSIUnicodeLikeMatcher(const DSICollatingSequence& in_collatingSequence,
    const unsigned char* in_pattern, std::uint32_t in_patternLength, const unsigned char* in_escape,
    std::uint32_t in_escapeLength, EncodingType in_encoding) :
    DSILikeMatcher<DSIUnicodeLikeMatcher>(CODE_UNIT_SIZE),
    DSIUnicodeLikeHelper(in_collatingSequence),
    m_pattern(ParsePatternAndEscapeStrings(in_pattern, in_patternLength, in_escape, in_escapeLength, in_encoding)),
    m_valueEncoding(in_encoding)
{
    InitializeLikeNodeTree(
        m_pattern.GetText().data(), static_cast<int>(m_pattern.GetText().size()), m_pattern.GetWildCards());
}

DSILikePattern DSIUnicodeLikeMatcher::ParsePatternAndEscapeStrings(const unsigned char* in_pattern,
    std::uint32_t in_patternLength, const unsigned char* in_escape, std::uint32_t in_escapeLength,
    EncodingType in_encoding)
{
    const orvex_wstring pattern(in_pattern, static_cast<int>(in_patternLength), in_encoding);
    const orvex_wstring escape(in_escape, static_cast<int>(in_escapeLength), in_encoding);
    // A non-null empty escape is refused as one of the wrong length.
    static const unsigned char s_noUnit[CODE_UNIT_SIZE] = {};
    const unsigned char* escapeBytes = escape.IsNull() ? nullptr : (escape.IsEmpty() ? s_noUnit : BytesOf(escape));
    return DSILikePattern(BytesOf(pattern), static_cast<std::uint32_t>(pattern.GetLengthInBytes()), CODE_UNIT_SIZE,
        escapeBytes, static_cast<std::uint32_t>(escape.GetLengthInBytes()), escape, BytesOf(MULTIPLE_WILDCARD),
        BytesOf(SINGLE_WILDCARD));
}

bool DSIUnicodeLikeMatcher::ConvertAndMatch(const unsigned char* in_value, std::uint32_t in_length)
{
    if (ENC_UTF16_LE == m_valueEncoding)
    {
        return MatchImpl(in_value, in_length);
    }
    m_convertedValue.Assign(in_value, static_cast<int>(in_length), m_valueEncoding);
    return MatchImpl(BytesOf(m_convertedValue), static_cast<std::uint32_t>(m_convertedValue.GetLengthInBytes()));
}

} // namespace DSI
} // namespace Orvex
