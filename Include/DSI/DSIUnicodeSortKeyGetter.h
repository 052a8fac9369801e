#pragma once

#include "DSI/DSICollatingSequence.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ISortKeyGetter.h"

#include <unicode/ucol.h>

#include <vector>

namespace Orvex {
namespace DSI {

class DSIUnicodeOperand;

// The collator's sort keys of the trimmed value, ending in a zero byte; they cannot be turned
// back into text. One thread at a time: the key buffer is kept between calls and only grows.
class DSIUnicodeSortKeyGetter : public Support::ISortKeyGetter
{
public:
    DSIUnicodeSortKeyGetter(const DSICollatingSequence& in_collatingSequence, Support::EncodingType in_encoding);
    ~DSIUnicodeSortKeyGetter() override;

    // The destination must hold the key: a smaller one ends the process.
    std::uint32_t GetSortKey(const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer,
        std::uint32_t in_bufferLength) override;

    std::uint32_t GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength) override;

    // False for 0 and 1; any other fails an assertion.
    bool GetSortKeyProperty(Support::SortKeyProperties in_property) override;

private:
    icu::LocalUCollatorPointer m_collator;
    std::vector<std::uint8_t> m_keyBuffer;
    Support::AutoPtr<DSIUnicodeOperand> m_operand;
};

} // namespace DSI
} // namespace Orvex
