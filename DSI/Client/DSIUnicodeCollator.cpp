#include "DSI/DSIUnicodeCollator.h"

#include "DSI/DSIUnicodeCollation.h"
#include "Support/ICUUtils.h"
#include "DSIUnicodeOperand.h"
#include "Support/OrvexAbort.h"

#include <unicode/uiter.h>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIUnicodeCollator::DSIUnicodeCollator(const DSICollatingSequence& in_collatingSequence, EncodingType in_encoding) :
    m_encoding(in_encoding),
    m_collatingSequence(in_collatingSequence),
    m_locale(DSIUnicodeCollation::CreateUnicodeLocaleString(in_collatingSequence)),
    m_collator(DSIUnicodeCollation::CreateCollator(in_collatingSequence, in_encoding, m_locale)),
    m_left(new DSIUnicodeOperand(in_encoding)),
    m_right(new DSIUnicodeOperand(in_encoding))
{
}

DSIUnicodeCollator::~DSIUnicodeCollator() = default;

int DSIUnicodeCollator::Compare(
    const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2, std::uint32_t in_length2)
{
    ORVEX_ASSERT_THROW(in_string1);
    ORVEX_ASSERT_THROW(in_string2);
    if (ENC_UTF8 == m_encoding)
    {
        // Compared as UTF-8 by the library itself: a third of the time of an iterator over it.
        const RightTrimmer::TrimResult left = m_left->Trim(in_string1, in_length1);
        const RightTrimmer::TrimResult right = m_right->Trim(in_string2, in_length2);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollUTF8(GetCollator(), reinterpret_cast<const char*>(left.first),
            static_cast<std::int32_t>(left.second), reinterpret_cast<const char*>(right.first),
            static_cast<std::int32_t>(right.second), &status);
        Support::ICUUtils::CheckStatus("ucol_strcollUTF8", status);
        return result;
    }
    if (ENC_UTF16_BE == m_encoding)
    {
        const RightTrimmer::TrimResult left = m_left->Trim(in_string1, in_length1);
        const RightTrimmer::TrimResult right = m_right->Trim(in_string2, in_length2);
        UCharIterator leftIterator;
        UCharIterator rightIterator;
        uiter_setUTF16BE(&leftIterator, reinterpret_cast<const char*>(left.first), static_cast<std::int32_t>(left.second));
        uiter_setUTF16BE(&rightIterator, reinterpret_cast<const char*>(right.first), static_cast<std::int32_t>(right.second));
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollIter(GetCollator(), &leftIterator, &rightIterator, &status);
        Support::ICUUtils::CheckStatus("ucol_strcollIter", status);
        return result;
    }
    const std::pair<const UChar*, std::int32_t> left = m_left->TrimmedUTF16(in_string1, in_length1);
    const std::pair<const UChar*, std::int32_t> right = m_right->TrimmedUTF16(in_string2, in_length2);
    return ucol_strcoll(GetCollator(), left.first, left.second, right.first, right.second);
}

} // namespace DSI
} // namespace Orvex
