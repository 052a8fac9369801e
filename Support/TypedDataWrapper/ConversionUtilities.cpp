/*
 * Holds the process-wide switches for conversions and stores the library's wide strings as text in
 * a SqlData holder. A null string only sets the null flag; other text is copied byte for byte when
 * the holder is UTF-16 LE and otherwise goes through the platform's string converter. The encoding
 * comes from the holder's metadata, so that must be in place before a non-null string is stored.
 */
#include "Support/TypedDataWrapper/ConversionUtilities.h"

#include "Support/IWStringConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

namespace Orvex { namespace Support {

bool ConversionUtilities::s_keepNumstringLeadingZero = false;
bool ConversionUtilities::s_numstringTruncateZero = true;
bool ConversionUtilities::s_padIntervalLeadingField = false;
bool ConversionUtilities::s_keepZeroTimestampFraction = false;
bool ConversionUtilities::s_keepZeroTimeFraction = false;

bool ConversionUtilities::CheckConversionResultUnsafe(
    IWarningListener* in_warningListener,
    const ConversionResult* in_conversionResult,
    std::int16_t in_column,
    std::int32_t in_row)
{
    ORVEX_ASSERT_THROW(in_warningListener);
    ORVEX_ASSERT_THROW(in_conversionResult);
    return in_conversionResult->Check(*in_warningListener, in_column, in_row, true);
}

void ConversionUtilities::ConvertWStringToSqlData(const orvex_wstring& in_text, SqlData& io_data)
{
    if (in_text.IsNull())
    {
        io_data.SetNull(true);
        return;
    }
    ORVEX_ASSERT_THROW(io_data.GetMetadata());
    // The length is set below to whatever the text needs, so the holder must own its buffer. Null
    // text has already returned and is accepted for a holder of any type.
    ORVEX_ASSERT_THROW(io_data.GetMetadata()->GetBufferOwnership() == TDW_BUFFER_OWNED);
    ORVEX_ASSERT_THROW(io_data.GetMetadata()->IsCharacterType() || io_data.GetMetadata()->IsWideCharacterType());

    io_data.SetNull(false);
    const EncodingType encoding = io_data.GetMetadata()->GetEncoding();
    if (ENC_UTF16_LE == encoding)
    {
        // The string's own representation.
        const std::uint32_t length = static_cast<std::uint32_t>(in_text.GetLengthInBytes());
        io_data.SetLength(length);
        if (length > 0)
        {
            std::memcpy(io_data.GetBuffer(), in_text.GetConstBuffer(), length);
        }
        return;
    }

    Platform* const platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    IWStringConverter& converter = *platform->GetWStringConverter();
    const std::int32_t upperBound = converter.GetUpperBoundLengthAsEncoding(in_text, encoding);
    // Room for the worst case comes first, because the buffer is fetched after this call and the
    // converter may fill up to upperBound bytes. The later SetLength cuts the length to the bytes
    // written.
    io_data.SetLength(static_cast<std::uint32_t>(upperBound));
    bool isTruncated = false;
    const std::uint32_t written =
        converter.ConvertFromWString(in_text, io_data.GetBuffer(), upperBound, encoding, isTruncated);
    ORVEX_ASSERT_THROW(!isTruncated);
    io_data.SetLength(written);
}

}} // namespace Orvex::Support
