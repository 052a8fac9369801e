#pragma once

#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

namespace Orvex {
namespace DSI {

// Compares the encoded bytes as unsigned bytes, trailing blanks (U+0020, U+0009) removed first.
// One thread at a time: a trimmer may hand back a buffer of its own.
class DSIBinaryCollator : public ICollator
{
public:
    explicit DSIBinaryCollator(Support::EncodingType in_encoding);

    // A null operand fails an assertion; an empty value is a non-null pointer with length 0.
    int Compare(const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2,
        std::uint32_t in_length2) override;

    // The memcmp result over the common length; a proper prefix sorts first (-1, or 1).
    static int DoCompare(const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2,
        std::uint32_t in_length2);

protected:
    Support::EncodingType m_encoding;

private:
    // One per operand: the second trim must not overwrite the first one's result.
    Support::AutoPtr<Support::RightTrimmer> m_leftTrimmer;
    Support::AutoPtr<Support::RightTrimmer> m_rightTrimmer;
};

} // namespace DSI
} // namespace Orvex
