#pragma once

#include "DSI/DSIBinaryHasher.h"
#include "DSI/DSICollatingSequence.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <unicode/sortkey.h>
#include <unicode/ucol.h>

namespace Orvex {
namespace DSI {

class DSIUnicodeOperand;

// Hashes the collation key of the trimmed value, so values the collator finds equal hash alike.
// One thread at a time.
class DSIUnicodeHasher : public Support::IHasher
{
public:
    DSIUnicodeHasher(const DSICollatingSequence& in_collatingSequence, Support::EncodingType in_encoding);
    ~DSIUnicodeHasher() override;

    // 0 for a value that is empty once trimmed; a null value of non-zero length fails an assertion.
    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override;

    void Seed(std::uint32_t in_seed) override { m_hasher.Seed(in_seed); }

private:
    icu::LocalUCollatorPointer m_collator;
    icu::CollationKey m_key;
    Support::AutoPtr<DSIUnicodeOperand> m_operand;
    DSIBinaryHasher m_hasher;
};

} // namespace DSI
} // namespace Orvex
