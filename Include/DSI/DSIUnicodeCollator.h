#pragma once

#include "DSI/DSICollatingSequence.h"
#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <unicode/ucol.h>

#include <string>

namespace Orvex {
namespace DSI {

class DSIUnicodeOperand;

// Compares two values of one encoding under a collator of its own, trailing blanks removed
// first. One thread at a time.
class DSIUnicodeCollator : public ICollator
{
public:
    DSIUnicodeCollator(const DSICollatingSequence& in_collatingSequence, Support::EncodingType in_encoding);
    ~DSIUnicodeCollator() override;

    // -1, 0 or 1; a null operand fails an assertion.
    int Compare(const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2,
        std::uint32_t in_length2) override;

protected:
    UCollator* GetCollator() const { return m_collator.getAlias(); }

    const Support::EncodingType m_encoding;
    const DSICollatingSequence m_collatingSequence;
    const std::string m_locale;

private:
    icu::LocalUCollatorPointer m_collator;
    Support::AutoPtr<DSIUnicodeOperand> m_left;
    Support::AutoPtr<DSIUnicodeOperand> m_right;
};

} // namespace DSI
} // namespace Orvex
