#include "ConverterSupport.h"

#include <cstring>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/OrvexAbort.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support { namespace Impl {

UConverter* OpenConverter(EncodingType in_encType)
{
    ORVEX_ASSERT_THROW(ENC_MAX >= in_encType);
    ORVEX_ASSERT_THROW(0 <= in_encType);
    const char* name = ICUUtils::s_encodings[in_encType];
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (converter && (U_SUCCESS(status) || U_AMBIGUOUS_ALIAS_WARNING == status))
    {
        return converter;
    }
    if (converter)
    {
        ucnv_close(converter);
    }
    ORVEX_TRACE(1, "ucnv_open() failed with %s", u_errorName(status));
    ThrowGeneralError("ICUCreateUConverterErr", { orvex_wstring(name) });
}

void ThrowGeneralError(const char* in_key, const std::vector<orvex_wstring>& in_params)
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring(in_key), in_params));
}

void ThrowICUConvError(UErrorCode in_status)
{
    ThrowGeneralError("ICUConvError",
        { orvex_wstring(std::to_string(static_cast<int>(in_status))), orvex_wstring(u_errorName(in_status)) });
}

void ThrowInvalidStrOrBuffLen()
{
    ORVEX_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, orvex_wstring("InvalidStrOrBuffLen")));
}

std::string ToHexString(const unsigned char* in_bytes, std::size_t in_length)
{
    static const char s_digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(in_length * 2);
    for (std::size_t i = 0; i < in_length; ++i)
    {
        text += s_digits[in_bytes[i] >> 4];
        text += s_digits[in_bytes[i] & 0x0F];
    }
    return text;
}

bool FromUnicodeWholeCodePoints(
    UConverter* in_converter,
    const UChar*& io_source,
    const UChar* in_sourceEnd,
    char*& io_target,
    char* in_targetLimit,
    int in_maxBytes)
{
    UErrorCode status = U_ZERO_ERROR;
    if (in_targetLimit - io_target > in_maxBytes)
    {
        // Bulk pass, keeping room for one more character.
        ucnv_fromUnicode(in_converter, &io_target, in_targetLimit - in_maxBytes, &io_source, in_sourceEnd,
            nullptr, false, &status);
        if (U_SUCCESS(status))
        {
            // Everything was taken; end the input so that a trailing lead surrogate is settled.
            ucnv_fromUnicode(in_converter, &io_target, in_targetLimit, &io_source, in_sourceEnd, nullptr, true, &status);
            if (U_FAILURE(status))
            {
                ThrowICUConvError(status);
            }
            return true;
        }
        if (U_BUFFER_OVERFLOW_ERROR != status)
        {
            ThrowICUConvError(status);
        }
        // Write out the rest of a character the bulk pass split.
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(in_converter, &io_target, in_targetLimit, &io_source, io_source, nullptr, false, &status);
        if (U_FAILURE(status))
        {
            ThrowICUConvError(status);
        }
    }

    for (;;)
    {
        char* const start = io_target;
        const UChar* const unitEnd = (io_source < in_sourceEnd) ? io_source + 1 : io_source;
        const bool last = (unitEnd == in_sourceEnd);
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(in_converter, &io_target, in_targetLimit, &io_source, unitEnd, nullptr, last, &status);
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            // The character did not fit whole: take back what was written of it.
            std::memset(start, 0, static_cast<std::size_t>(in_targetLimit - start));
            io_target = start;
            return false;
        }
        if (U_FAILURE(status))
        {
            ThrowICUConvError(status);
        }
        if (io_source == in_sourceEnd)
        {
            return true;
        }
        if (io_target == in_targetLimit)
        {
            return false;
        }
    }
}

}}}
