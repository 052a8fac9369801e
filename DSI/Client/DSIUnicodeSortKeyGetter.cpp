#include "DSI/DSIUnicodeSortKeyGetter.h"

#include "DSI/DSIUnicodeCollation.h"
#include "Support/ICUUtils.h"
#include "DSIUnicodeOperand.h"
#include "Support/OrvexAbort.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIUnicodeSortKeyGetter::DSIUnicodeSortKeyGetter(
    const DSICollatingSequence& in_collatingSequence, EncodingType in_encoding) :
    m_collator(DSIUnicodeCollation::CreateCollator(
        in_collatingSequence, in_encoding, DSIUnicodeCollation::CreateUnicodeLocaleString(in_collatingSequence))),
    m_keyBuffer(100),
    m_operand(new DSIUnicodeOperand(in_encoding))
{
}

DSIUnicodeSortKeyGetter::~DSIUnicodeSortKeyGetter() = default;

std::uint32_t DSIUnicodeSortKeyGetter::GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength)
{
    const std::pair<const UChar*, std::int32_t> text =
        m_operand->TrimmedUTF16(static_cast<const unsigned char*>(in_value), in_valueLength);
    const std::int32_t length = ucol_getSortKey(m_collator.getAlias(), text.first, text.second, nullptr, 0);
    if (0 == length)
    {
        Support::ICUUtils::ThrowError("ucol_getSortKey", "An Error has occured within the ICU Function: ucol_getSortKey returned 0");
    }
    return static_cast<std::uint32_t>(length);
}

std::uint32_t DSIUnicodeSortKeyGetter::GetSortKey(
    const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer, std::uint32_t in_bufferLength)
{
    const std::uint32_t length = GetSortKeyLength(in_value, in_valueLength);
    if (m_keyBuffer.size() < length)
    {
        m_keyBuffer.resize(length);
    }
    const std::pair<const UChar*, std::int32_t> text =
        m_operand->TrimmedUTF16(static_cast<const unsigned char*>(in_value), in_valueLength);
    const std::int32_t written = ucol_getSortKey(m_collator.getAlias(), text.first, text.second, m_keyBuffer.data(),
        static_cast<std::int32_t>(m_keyBuffer.size()));
    if (static_cast<std::uint32_t>(written) != length)
    {
        Support::ICUUtils::ThrowError("ucol_getSortKey",
            "An Error has occured within the ICU Function: ucol_getSortKey return length not same as computed original "
            "sort key length");
    }
    if (in_bufferLength < length)
    {
        ORVEX_ABORT("in_destSize = %zu < %zu = in_size_toCopy", static_cast<std::size_t>(in_bufferLength),
            static_cast<std::size_t>(length));
    }
    std::memcpy(out_buffer, m_keyBuffer.data(), length);
    return length;
}

bool DSIUnicodeSortKeyGetter::GetSortKeyProperty(SortKeyProperties in_property)
{
    if ((SORT_KEY_PROPERTY_0 != in_property) && (SORT_KEY_PROPERTY_RETRIEVABLE != in_property))
    {
        ORVEX_THROW_ASSERTION("%s", "Invalid Sort Key Property.");
    }
    return false;
}

} // namespace DSI
} // namespace Orvex
