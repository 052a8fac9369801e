#include "DSI/ConvertedStringCursor.h"

#include "Support/IWStreamConverterFactory.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"

namespace Orvex { namespace DSI {

using namespace Support;

ConvertedStringCursor::ConvertedStringCursor() :
    m_value(nullptr),
    m_size(0),
    m_sourceEnc(ENC_INVALID),
    m_targetEnc(ENC_INVALID),
    m_offset(0),
    m_row(0),
    m_column(0)
{
}

ConvertedStringCursor::~ConvertedStringCursor() = default;

void ConvertedStringCursor::Reset()
{
    m_converter = nullptr;
    m_value = nullptr;
    m_size = 0;
    m_sourceEnc = ENC_INVALID;
    m_targetEnc = ENC_INVALID;
    m_offset = 0;
}

void ConvertedStringCursor::SetCell(std::uint64_t in_row, std::uint16_t in_column)
{
    if ((in_row != m_row) || (in_column != m_column))
    {
        Reset();
        m_row = in_row;
        m_column = in_column;
    }
}

IWStreamConverter& ConvertedStringCursor::Seek(
    const unsigned char* in_value,
    std::size_t in_size,
    EncodingType in_sourceEnc,
    EncodingType in_targetEnc,
    std::uint64_t in_offset)
{
    const bool follows = !m_converter.IsNull() && (in_value == m_value) && (in_size == m_size) &&
                         (in_sourceEnc == m_sourceEnc) && (in_targetEnc == m_targetEnc) && (m_offset <= in_offset);
    if (follows)
    {
        return *m_converter;
    }
    Reset();
    Platform* const platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    m_converter = platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_sourceEnc, in_targetEnc, true);
    m_converter->SetSource(in_value, ORVEX_NUMBER_CAST(std::int32_t, in_size));
    m_value = in_value;
    m_size = in_size;
    m_sourceEnc = in_sourceEnc;
    m_targetEnc = in_targetEnc;
    return *m_converter;
}

}} // namespace Orvex::DSI
