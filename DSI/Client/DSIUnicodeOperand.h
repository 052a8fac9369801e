// One operand of the locale-aware workers: trimmed, and seen as UTF-16 text.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"
#include "Support/orvex_wstring.h"

#include <unicode/umachine.h>

#include <cstdint>
#include <utility>

namespace Orvex {
namespace DSI {

class DSIUnicodeOperand
{
public:
    explicit DSIUnicodeOperand(Support::EncodingType in_encoding);

    // Without trailing U+0020 and U+0009; may point into this object, until the next call.
    Support::RightTrimmer::TrimResult Trim(const unsigned char* in_value, std::uint32_t in_length);

    // Trimmed text in UTF-16 code units: UTF-16LE as it is, other encodings converted into this
    // object, valid until the next call.
    std::pair<const UChar*, std::int32_t> TrimmedUTF16(const unsigned char* in_value, std::uint32_t in_length);

    Support::EncodingType GetEncoding() const { return m_encoding; }

private:
    const Support::EncodingType m_encoding;
    Support::AutoPtr<Support::RightTrimmer> m_trimmer;
    Support::orvex_wstring m_text;
};

} // namespace DSI
} // namespace Orvex
