// Exact numbers as decimal text, and exact numbers into single-field SQL intervals: the shared
// bodies of the number-to-text and number-to-interval C-to-SQL functors.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_NUMERICTYPESCONVERSION_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_NUMERICTYPESCONVERSION_H

#include <cstdint>

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

namespace Orvex { namespace Support {

class IConversionListener;

namespace NumericTypesConversion {

// Writes the value as ASCII text: "-" for a negative value, the integral digits (none, or "0"
// with in_keepLeadingZero, below one), then for a positive scale "." and exactly scale digits;
// zero is "0" unless it shows its scale's zeros (never with in_truncateZero).
// io_length: in, the room in bytes (the terminator included when in_terminate); out, the
// characters written without the terminator (a null target: the integral part's room).
// Fraction digits that do not fit are cut with 01004; an integral part that does not fit posts
// 22003 and returns false, writing nothing and leaving io_length as it was.
bool ConvertExactNumericToChar(const TDWExactNumericType* in_value, int in_unused, char* out_target,
    int& io_length, IConversionListener& in_listener, bool in_keepLeadingZero, bool in_truncateZero,
    bool in_terminate);

// The same text as code units of in_encoding (2 bytes for UTF-16, 4 for UTF-32, else 1);
// io_length is in bytes both ways. A null target still reports the whole text's length.
bool ConvertExactNumericToWChar(const TDWExactNumericType* in_value, int in_unused, void* out_target,
    int& io_length, EncodingType in_encoding, IConversionListener& in_listener, bool in_keepLeadingZero,
    bool in_truncateZero, bool in_terminate);

// A number into a year, month, day, hour or minute interval: the integral part of the magnitude
// with the value's sign; 22015 when it exceeds 999,999,999 or the value's significant digits
// (fraction digits included) exceed in_leadingPrecision; a dropped fraction 01S07.
void ConvertCNumToSqlSingleFieldInterval(TDWExactNumericType in_value, TDWSingleFieldInterval* out_target,
    int& out_length, std::int32_t in_leadingPrecision, IConversionListener& in_listener);

} // namespace NumericTypesConversion

}} // namespace Orvex::Support

#endif
