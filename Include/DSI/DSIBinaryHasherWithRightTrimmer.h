#pragma once

#include "DSI/DSIBinaryHasher.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

namespace Orvex {
namespace DSI {

// Hashes text without its trailing blanks (U+0020, U+0009), as the byte-wise collator compares
// it. One thread at a time.
class DSIBinaryHasherWithRightTrimmer : public DSIBinaryHasher
{
public:
    // ENC_INVALID fails an assertion.
    explicit DSIBinaryHasherWithRightTrimmer(Support::EncodingType in_encoding);

    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override;

private:
    Support::AutoPtr<Support::RightTrimmer> m_trimmer;
};

} // namespace DSI
} // namespace Orvex
