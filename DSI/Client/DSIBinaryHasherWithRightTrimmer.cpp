#include "DSI/DSIBinaryHasherWithRightTrimmer.h"

#include "DSICollationConverter.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

AutoPtr<RightTrimmer> MakeTrimmer(EncodingType in_encoding)
{
    ORVEX_ASSERT_THROW(in_encoding != ENC_INVALID);
    return RightTrimmer::CreateRightTrimmer(in_encoding, DSICollationConverter());
}

} // namespace

DSIBinaryHasherWithRightTrimmer::DSIBinaryHasherWithRightTrimmer(EncodingType in_encoding) :
    m_trimmer(MakeTrimmer(in_encoding))
{
}

std::uint64_t DSIBinaryHasherWithRightTrimmer::Hash(const unsigned char* in_buffer, std::uint32_t in_length)
{
    const RightTrimmer::TrimResult trimmed = m_trimmer->RightTrim(in_buffer, in_length);
    return DSIBinaryHasher::Hash(trimmed.first, trimmed.second);
}

} // namespace DSI
} // namespace Orvex
