#include "DSI/DSIUnicodeLikeHelper.h"

#include "Support/ICUUtils.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The placeholder text of a string search and a break iterator between two steps.
const UChar SPACE_TEXT[1] = { 0x20 };

const UChar* Units(const unsigned char* in_bytes)
{
    return reinterpret_cast<const UChar*>(in_bytes);
}

std::int32_t UnitCount(std::uint32_t in_bytes)
{
    return static_cast<std::int32_t>(in_bytes / DSIUnicodeLikeHelper::CODE_UNIT_SIZE);
}

} // namespace

const orvex_wstring DSIUnicodeLikeHelper::MULTIPLE_WILDCARD("%");
const orvex_wstring DSIUnicodeLikeHelper::SINGLE_WILDCARD("_");
const int DSIUnicodeLikeHelper::CODE_UNIT_SIZE;

DSIUnicodeLikeHelper::DSIUnicodeLikeHelper(const DSICollatingSequence& in_collatingSequence) :
    DSIUnicodeCollator(in_collatingSequence, ENC_UTF16_LE),
    m_checkCase((UCOL_PRIMARY == ucol_getStrength(GetCollator())) && [this] {
        UErrorCode status = U_ZERO_ERROR;
        const UColAttributeValue caseLevel = ucol_getAttribute(GetCollator(), UCOL_CASE_LEVEL, &status);
        Support::ICUUtils::CheckStatus("ucol_getAttribute", status);
        return UCOL_ON == caseLevel;
    }())
{
    UErrorCode status = U_ZERO_ERROR;
    m_search.adoptInstead(usearch_openFromCollator(SPACE_TEXT, 1, SPACE_TEXT, 1, GetCollator(), nullptr, &status));
    Support::ICUUtils::CheckStatus("usearch_openFromCollator", status);
    status = U_ZERO_ERROR;
    m_breakIterator.adoptInstead(ubrk_open(UBRK_CHARACTER, m_locale.c_str(), SPACE_TEXT, 1, &status));
    Support::ICUUtils::CheckStatus("ubrk_open", status);
}

DSIUnicodeLikeHelper::~DSIUnicodeLikeHelper() = default;

bool DSIUnicodeLikeHelper::StartsWith(const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position, std::uint32_t& out_matched)
{
    if (in_position > in_length)
    {
        return false;
    }
    UBreakIterator* const characters = m_breakIterator.getAlias();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(characters, Units(in_literal), UnitCount(static_cast<std::uint32_t>(in_literalLength)), &status);
    Support::ICUUtils::CheckStatus("ubrk_setText", status);
    int count = 0;
    ubrk_first(characters);
    while (UBRK_DONE != ubrk_next(characters))
    {
        ++count;
    }

    status = U_ZERO_ERROR;
    ubrk_setText(characters, Units(in_value + in_position), UnitCount(in_length - in_position), &status);
    Support::ICUUtils::CheckStatus("ubrk_setText", status);
    std::int32_t end = ubrk_first(characters);
    for (int i = 0; i < count; ++i)
    {
        end = ubrk_next(characters);
        if (UBRK_DONE == end)
        {
            return false;
        }
    }
    const std::uint32_t stretch = static_cast<std::uint32_t>(end) * CODE_UNIT_SIZE;
    if (0 != Compare(in_literal, static_cast<std::uint32_t>(in_literalLength), in_value + in_position, stretch))
    {
        return false;
    }
    out_matched = stretch;
    return true;
}

void DSIUnicodeLikeHelper::PrepareSearch(
    const UChar* in_literal, std::int32_t in_literalUnits, const UChar* in_value, std::int32_t in_valueUnits)
{
    UStringSearch* const search = m_search.getAlias();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(m_breakIterator.getAlias(), in_value, in_valueUnits, &status);
    Support::ICUUtils::CheckStatus("ubrk_setText", status);
    usearch_setText(search, in_value, in_valueUnits, &status);
    Support::ICUUtils::CheckStatus("usearch_setText", status);
    usearch_setPattern(search, in_literal, in_literalUnits, &status);
    Support::ICUUtils::CheckStatus("usearch_setPattern", status);
    usearch_setCollator(search, GetCollator(), &status);
    Support::ICUUtils::CheckStatus("usearch_setCollator", status);
    usearch_setBreakIterator(search, m_breakIterator.getAlias(), &status);
    Support::ICUUtils::CheckStatus("usearch_setBreakIterator", status);
}

bool DSIUnicodeLikeHelper::IsMatch(
    const UChar* in_literal, std::int32_t in_literalUnits, const UChar* in_value, std::int32_t in_at)
{
    return !m_checkCase ||
        (UCOL_EQUAL == ucol_strcoll(GetCollator(), in_value + in_at, usearch_getMatchedLength(m_search.getAlias()),
                           in_literal, in_literalUnits));
}

bool DSIUnicodeLikeHelper::Search(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
    std::uint32_t& out_foundPosition)
{
    if ((0 == in_length) || (in_start >= in_length))
    {
        return false;
    }
    const std::int32_t literalUnits = UnitCount(static_cast<std::uint32_t>(in_literalLength));
    PrepareSearch(Units(in_literal), literalUnits, Units(in_value), UnitCount(in_length));
    UStringSearch* const search = m_search.getAlias();
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t at = usearch_following(search, UnitCount(in_start), &status);
    Support::ICUUtils::CheckStatus("usearch_following", status);
    while (USEARCH_DONE != at)
    {
        if (IsMatch(Units(in_literal), literalUnits, Units(in_value), at))
        {
            out_foundPosition = static_cast<std::uint32_t>(at) * CODE_UNIT_SIZE;
            out_foundLength = static_cast<std::uint32_t>(usearch_getMatchedLength(search)) * CODE_UNIT_SIZE;
            return true;
        }
        at = usearch_following(search, at + 1, &status);
        Support::ICUUtils::CheckStatus("usearch_following", status);
    }
    return false;
}

bool DSIUnicodeLikeHelper::SearchLast(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
    std::uint32_t& out_foundPosition)
{
    if ((0 == in_length) || (in_start > in_length))
    {
        return false;
    }
    const std::int32_t literalUnits = UnitCount(static_cast<std::uint32_t>(in_literalLength));
    PrepareSearch(Units(in_literal), literalUnits, Units(in_value), UnitCount(in_length));
    UStringSearch* const search = m_search.getAlias();
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t at = usearch_last(search, &status);
    Support::ICUUtils::CheckStatus("usearch_last", status);
    if ((USEARCH_DONE == at) || (at < UnitCount(in_start)) || !IsMatch(Units(in_literal), literalUnits, Units(in_value), at))
    {
        return false;
    }
    out_foundPosition = static_cast<std::uint32_t>(at) * CODE_UNIT_SIZE;
    out_foundLength = static_cast<std::uint32_t>(usearch_getMatchedLength(search)) * CODE_UNIT_SIZE;
    return true;
}

bool DSIUnicodeLikeHelper::SkipN(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position,
    int in_count, std::uint32_t& out_skipped)
{
    if (in_position >= in_length)
    {
        return 0 == in_count;
    }
    UBreakIterator* const characters = m_breakIterator.getAlias();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(characters, Units(in_value), UnitCount(in_length), &status);
    Support::ICUUtils::CheckStatus("ubrk_setText", status);
    std::int32_t boundary = ubrk_following(characters, UnitCount(in_position));
    for (int i = 1; (i < in_count) && (UBRK_DONE != boundary); ++i)
    {
        boundary = ubrk_next(characters);
    }
    if (UBRK_DONE == boundary)
    {
        return false;
    }
    out_skipped = static_cast<std::uint32_t>(boundary) * CODE_UNIT_SIZE - in_position;
    return true;
}

bool DSIUnicodeLikeHelper::CheckForTrailingSpaces(
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position)
{
    if (in_position > in_length)
    {
        return false;
    }
    const UChar* const units = Units(in_value);
    for (std::int32_t at = UnitCount(in_position); at < UnitCount(in_length); ++at)
    {
        if (0x20 != units[at])
        {
            return false;
        }
    }
    return true;
}

} // namespace DSI
} // namespace Orvex
