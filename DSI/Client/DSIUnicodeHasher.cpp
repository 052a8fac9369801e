#include "DSI/DSIUnicodeHasher.h"

#include "DSI/DSIUnicodeCollation.h"
#include "Support/ICUUtils.h"
#include "DSIUnicodeOperand.h"
#include "Support/OrvexAbort.h"

#include <unicode/coll.h>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIUnicodeHasher::DSIUnicodeHasher(const DSICollatingSequence& in_collatingSequence, EncodingType in_encoding) :
    m_collator(DSIUnicodeCollation::CreateCollator(
        in_collatingSequence, in_encoding, DSIUnicodeCollation::CreateUnicodeLocaleString(in_collatingSequence))),
    m_operand(new DSIUnicodeOperand(in_encoding))
{
}

DSIUnicodeHasher::~DSIUnicodeHasher() = default;

std::uint64_t DSIUnicodeHasher::Hash(const unsigned char* in_buffer, std::uint32_t in_length)
{
    if (0 == in_length)
    {
        return 0;
    }
    ORVEX_ASSERT_THROW(in_buffer);
    const std::pair<const UChar*, std::int32_t> text = m_operand->TrimmedUTF16(in_buffer, in_length);
    // Blanks alone compare equal to the empty value, so they hash as it does.
    if (0 == text.second)
    {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Collator::fromUCollator(m_collator.getAlias())->getCollationKey(text.first, text.second, m_key, status);
    Support::ICUUtils::CheckStatus("Collator::getCollationKey", status);
    std::int32_t count = 0;
    const std::uint8_t* bytes = m_key.getByteArray(count);
    return m_hasher.Hash(bytes, static_cast<std::uint32_t>(count));
}

} // namespace DSI
} // namespace Orvex
