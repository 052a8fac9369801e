// FLOAT64 into application text (SQL_C_CHAR, SQL_C_WCHAR) from the warehouse's text of the value,
// with its own truncation and range rules.
#pragma once

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VDoubleToCConverter : public Support::ISqlToCConverter
{
public:
    explicit VDoubleToCConverter(Support::ILogger* in_logger);

    Support::AutoPtr<Support::ConversionResult> Convert(Support::SqlData& io_source, Support::SqlCData& io_target) override;

    // Writes n characters of the text as code units of the encoding (and a terminator when asked)
    // into at most the capacity given in io_length, which receives the bytes needed. True when the
    // text did not fit.
    static bool ConvertFromChar(
        const char* in_text,
        std::int32_t in_count,
        unsigned char* out_buffer,
        std::int32_t& io_length,
        Support::EncodingType in_encoding,
        bool in_terminate);

private:
    Support::ILogger* m_logger;
};

} // namespace Vantu
} // namespace Orvex
