#pragma once

#include "DSI/DSIBinarySortKeyGetter.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

namespace Orvex {
namespace DSI {

// Byte-wise sort keys of the value without its trailing blanks (U+0020, U+0009), ordering as
// the byte-wise collator compares; RetrieveData gives the trimmed value back. One thread at a time.
class DSIBinaryCollationSortKeyGetter : public DSIBinarySortKeyGetter
{
public:
    explicit DSIBinaryCollationSortKeyGetter(Support::EncodingType in_encoding);

    std::uint32_t GetSortKey(const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer,
        std::uint32_t in_bufferLength) override;

    std::uint32_t GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength) override;

private:
    Support::RightTrimmer::TrimResult RightTrimSortKey(const void* in_value, std::uint32_t in_valueLength);

    Support::AutoPtr<Support::RightTrimmer> m_trimmer;
};

} // namespace DSI
} // namespace Orvex
