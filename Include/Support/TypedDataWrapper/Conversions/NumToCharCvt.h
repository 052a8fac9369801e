// Integers, REAL, FLOAT and DOUBLE as decimal text into a narrow (NumToCharCvt, UNumToCharCvt,
// ApproxNumToCharCvt) or wide (NumToWCharCvt, UNumToWCharCvt, ApproxNumToWCharCvt) target sized to
// the text. Floating values: "NaN", "INFINITY", "-INFINITY", else 7 (REAL) or 15 significant
// digits, exponents of at least three digits.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOCHARCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOCHARCVT_H

#include <cstdint>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Orvex { namespace Support {

// The decimal text of the integer in in_source's buffer (a T) into out_buffer, with a terminator
// when asked: null, or 22003 INVALID for no buffer or too little room.
template <typename T, typename D>
AutoPtr<ConversionResult> ConvertHelper(D& in_source, char* out_buffer, std::uint32_t in_room, std::uint32_t& out_length,
    bool in_terminate);
template <typename T, typename D>
AutoPtr<ConversionResult> UConvertHelper(D& in_source, char* out_buffer, std::uint32_t in_room,
    std::uint32_t& out_length, bool in_terminate)
{
    return ConvertHelper<T, D>(in_source, out_buffer, in_room, out_length, in_terminate);
}

#define ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS(Name)                                                     \
    template <typename T>                                                                         \
    class Name final : public ISqlToSqlConverter                                                  \
    {                                                                                             \
    public:                                                                                       \
        AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;       \
    };
ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS(NumToCharCvt)
ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS(UNumToCharCvt)
ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS(NumToWCharCvt)
ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS(UNumToWCharCvt)
#undef ORVEX_SQLTOSQL_NUMBER_TEXT_CLASS

// Also from an application buffer holding a float or double: the same text, then a terminator the
// length does not count.
#define ORVEX_SQLTOSQL_APPROX_TEXT_CLASS(Name)                                                     \
    template <typename T>                                                                         \
    class Name final : public ISqlToSqlConverter, public ICToSqlConverter                         \
    {                                                                                             \
    public:                                                                                       \
        AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;       \
        AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& in_target) override;      \
    };
ORVEX_SQLTOSQL_APPROX_TEXT_CLASS(ApproxNumToCharCvt)
ORVEX_SQLTOSQL_APPROX_TEXT_CLASS(ApproxNumToWCharCvt)
#undef ORVEX_SQLTOSQL_APPROX_TEXT_CLASS

namespace SqlToSqlImpl {

// The text of a float (7 significant digits) or double (15); returns its length (at most 24).
template <typename T>
std::uint32_t ApproxNumText(T in_value, char (&out_text)[25]);

}

}} // namespace Orvex::Support

#endif
