#include "DSIUnicodeOperand.h"

#include "DSICollationConverter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIUnicodeOperand::DSIUnicodeOperand(EncodingType in_encoding) :
    m_encoding(in_encoding), m_trimmer(RightTrimmer::CreateRightTrimmer(in_encoding, DSICollationConverter()))
{
}

RightTrimmer::TrimResult DSIUnicodeOperand::Trim(const unsigned char* in_value, std::uint32_t in_length)
{
    return m_trimmer->RightTrim(in_value, in_length);
}

std::pair<const UChar*, std::int32_t> DSIUnicodeOperand::TrimmedUTF16(const unsigned char* in_value, std::uint32_t in_length)
{
    static const UChar s_empty[1] = { 0 };
    const RightTrimmer::TrimResult trimmed = Trim(in_value, in_length);
    if (0 == trimmed.second)
    {
        return { s_empty, 0 };
    }
    if (ENC_UTF16_LE == m_encoding)
    {
        return { reinterpret_cast<const UChar*>(trimmed.first), static_cast<std::int32_t>(trimmed.second / 2) };
    }
    m_text.Assign(trimmed.first, static_cast<int>(trimmed.second), m_encoding);
    return { m_text.IsEmpty() ? s_empty : reinterpret_cast<const UChar*>(m_text.GetConstBuffer()), m_text.GetLength() };
}

} // namespace DSI
} // namespace Orvex
