// Readers of one value out of character text, with the ODBC outcome of each problem posted to a
// conversion listener. Blanks (character 32 only) around the text are ignored unless said
// otherwise. The input flag is true for an application's parameter (a lost date, time or integer
// fraction is an error) and false for SQL data read into an application buffer (the same loss is
// warning 01S07).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_STRINGTYPESCONVERSION_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_STRINGTYPESCONVERSION_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Orvex { namespace Support {

class TDWExactNumericType;
class TDWGuid;
class TDWTimestamp;

class StringTypesConversion
{
public:
    enum NumberKeyword
    {
        KEYWORD_NONE,
        KEYWORD_POS_INFINITY,
        KEYWORD_NEG_INFINITY,
        KEYWORD_NAN
    };

    // The keyword a trimmed text stands for: a case-blind prefix of at least three characters of
    // "INFINITY", "NaN" in three, else a prefix of at least four of "-INFINITY".
    static NumberKeyword MatchKeyword(const char* in_text, std::uint32_t in_length);

    // One integer of type T (signed char, unsigned char, short, unsigned short, int,
    // unsigned int, long long, unsigned long long).
    template <typename T>
    static void StringToInteger(
        const char* in_text,
        std::uint32_t in_length,
        bool in_isInput,
        T& out_value,
        IConversionListener& in_listener);

    // A float (in_isDouble false) or a double into out_value when it is not null; io_length is
    // the capacity, at least the size of the value.
    static void ConvertCharToApproxNum(
        const char* in_text,
        std::int32_t in_length,
        void* out_value,
        std::int32_t& io_length,
        IConversionListener& in_listener,
        bool in_isDouble);

    static void ConvertWCharToApproxNum(
        const void* in_text,
        std::int32_t in_byteLength,
        void* out_value,
        std::int32_t& io_length,
        EncodingType in_encoding,
        IConversionListener& in_listener,
        bool in_isDouble);

    static void ConvertCharToBit(
        const char* in_text,
        std::int32_t in_length,
        std::uint8_t& out_bit,
        IConversionListener& in_listener);

    // An exact decimal; true on success, with the first and the last character of the trimmed
    // number.
    static bool DoConvertCharToSqlExactNumeric(
        const char* in_text,
        std::uint32_t in_length,
        TDWExactNumericType& out_value,
        IConversionListener& in_listener,
        const char*& out_start,
        const char*& out_end);

    static void StringToDate(
        const char* in_text,
        std::int32_t in_length,
        bool in_isInput,
        std::int16_t& out_year,
        std::uint16_t& out_month,
        std::uint16_t& out_day,
        IConversionListener& in_listener);

    // in_precision: the fraction digits kept, 0 to 9.
    static void StringToTime(
        const char* in_text,
        std::int32_t in_length,
        bool in_isInput,
        std::int16_t in_precision,
        std::uint16_t& out_hour,
        std::uint16_t& out_minute,
        std::uint16_t& out_second,
        std::uint32_t& out_fraction,
        IConversionListener& in_listener);

    static void StringToTimestamp(
        const char* in_text,
        std::int32_t in_length,
        bool in_isInput,
        std::int16_t in_precision,
        TDWTimestamp* out_value,
        IConversionListener& in_listener);

    // On success io_length becomes the size of the GUID value.
    static void ConvertCharToSqlGuid(
        const char* in_text,
        std::int32_t in_length,
        TDWGuid* out_value,
        std::int32_t& io_length,
        IConversionListener& in_listener);

    // Hexadecimal text (an optional 0x) to bytes. io_length: the capacity in, the produced length
    // out. A null output only validates.
    static void ConvertHexaStringToBinary(
        const char* in_text,
        std::int32_t in_length,
        void* out_value,
        std::int32_t& io_length,
        bool in_isFullLength,
        IConversionListener& in_listener);

    static void ConvertCWCharToSqlBinary(
        const void* in_text,
        std::int32_t in_byteLength,
        void* out_value,
        std::int32_t& io_length,
        EncodingType in_encoding,
        IConversionListener& in_listener);

    // Re-encodes text from one encoding into another through the cached stream converter.
    // out_written: bytes written into the target; out_total (when not null): the full length of
    // the text in the target encoding.
    static void ConvertCharHelper(
        const void* in_source,
        std::int32_t in_sourceLength,
        EncodingType in_sourceEncoding,
        void* out_target,
        std::int32_t in_targetCapacity,
        EncodingType in_targetEncoding,
        std::int32_t& out_written,
        std::int64_t* out_total,
        bool in_terminate,
        bool in_errorOnTruncation,
        AutoPtr<IWStreamConverter>& io_converter,
        IConversionListener& in_listener);
};

}} // namespace Orvex::Support

#endif
