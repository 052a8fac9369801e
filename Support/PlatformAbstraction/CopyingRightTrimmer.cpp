#include "Support/CopyingRightTrimmer.h"

#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

CopyingRightTrimmer::CopyingRightTrimmer(IWStringConverter& in_converter, EncodingType in_encoding) :
    m_converter(in_converter),
    m_encoding(in_encoding)
{
}

RightTrimmer::TrimResult CopyingRightTrimmer::RightTrim(const unsigned char* in_bytes, std::uint32_t in_length)
{
    if (!in_bytes)
    {
        return TrimResult(nullptr, 0);
    }
    if (0 == in_length)
    {
        return TrimResult(in_bytes, 0);
    }
    const std::int32_t length = orvex_number_cast_throw<std::int32_t>(in_length, __func__, __FILE__, __LINE__);
    m_converter.ConvertToWString(in_bytes, length, m_encoding, m_workString);
    m_workString.RTrim();
    if (m_buffer.GetLength() < in_length)
    {
        m_buffer = AutoArrayPtr<unsigned char>(in_length);
    }
    bool truncated = false;
    const std::uint32_t written = m_converter.ConvertFromWString(m_workString, m_buffer.Get(), length, m_encoding, truncated);
    // Substituted malformed input can re-encode longer than it came in; that fails this value only.
    ORVEX_ASSERT_THROW(!truncated);
    return TrimResult(m_buffer.Get(), written);
}

}}
