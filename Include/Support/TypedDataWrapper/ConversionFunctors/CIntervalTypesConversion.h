// The bodies of the C-to-SQL functors whose source is an ODBC interval structure: into SQL
// intervals (the value carried exactly between field sets, 22015 for any part that does not fit),
// into text (the interval literal's value text) and into exact and integer numbers.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CINTERVALTYPESCONVERSION_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CINTERVALTYPESCONVERSION_H

#include <cstdint>
#include <vector>

#include <sqltypes.h>

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class IConversionListener;

class CIntervalTypesConversion
{
public:
    using Kind = Impl::IntervalKind;
    using Fields = Impl::IntervalFields;

    // The fields of the structure that the C type reads (the others stay 0); negative when
    // interval_sign is 1. interval_type is not read.
    static Fields ReadCInterval(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType);
    // The structure copied out of an application buffer of any alignment.
    static SQL_INTERVAL_STRUCT LoadCInterval(const void* in_source);

    // The leading field of the C type's structure (second for SECOND).
    static std::uint32_t GetLeadingFieldValue(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType);

    // in_value when it has at most in_leadingPrecision digits and fits 32 bits; else posts 22015
    // INVALID and returns 0.
    static std::uint32_t CheckIntervalLeadingPrecision(std::uint64_t in_value, bool in_isNegative,
        std::int32_t in_leadingPrecision, IConversionListener& in_listener);

    // Carries the fields of the source kind into the target kind (the target starts at 0 with
    // the source's sign), posting 22015 INVALID for parts no target field holds.
    static void CopyFieldsCIntervalToSqlInterval(const Fields& in_source, Kind in_sourceKind,
        std::int16_t in_sourceFractionPrecision, std::int32_t in_sourceLeadingPrecision, Fields& out_target,
        Kind in_targetKind, std::int16_t in_targetFractionPrecision, std::int32_t in_targetLeadingPrecision,
        IConversionListener& in_listener);

    // The whole conversion into the SQL value type of in_sqlType at out_target; out_length
    // becomes that value's size. A leading field wider than the target leading precision is kept
    // and posts 22015 by sign.
    static void ConvertCIntervalToSqlInterval(const void* in_source, TDWType in_cType,
        std::int16_t in_sourceFractionPrecision, std::int32_t in_sourceLeadingPrecision, void* out_target,
        TDWType in_sqlType, std::int16_t in_targetFractionPrecision, std::int32_t in_targetLeadingPrecision,
        int& out_length, IConversionListener& in_listener);

    // The text into io_array (made of ComputeCIntervalToSqlCharSize characters when it has
    // another size); out_start points at its first character, the text ending one character
    // before the array's end. False when nothing can be written (22015 posted); a fraction
    // wider than in_fractionPrecision posts 22015 and keeps zeros in its place.
    static bool ConvertCIntervalToAnsiCharArray(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
        std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, std::vector<char>& io_array,
        const char*& out_start, IConversionListener& in_listener, bool in_pad);

    // The text into a character target; 22001 when it does not fit io_length (the capacity),
    // which becomes the characters written.
    static void ConvertCIntervalToSqlChar(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
        std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, char* out_target, int& io_length,
        IConversionListener& in_listener, bool in_pad);

    // The same as code units of in_encoding; io_length in bytes.
    static void ConvertCIntervalToSqlWChar(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
        std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* out_target,
        EncodingType in_encoding, int& io_length, IConversionListener& in_listener, bool in_pad);

    // Year, month, day, hour or minute into NUMERIC or DECIMAL at scale 0; 22003 INVALID when the
    // field has more digits than in_integerDigits.
    static void ConvertCIntervalToSqlExactNumeric(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
        TDWExactNumericType* out_target, std::int32_t in_integerDigits, int& out_length,
        IConversionListener& in_listener);

    // Second into NUMERIC or DECIMAL of precision and scale in_precision, in_scale.
    static void ConvertCIntervalSecondToSqlExactNumeric(const SQL_INTERVAL_STRUCT& in_source,
        std::int16_t in_fractionPrecision, TDWExactNumericType* out_target, std::int16_t in_precision,
        std::int16_t in_scale, int& out_length, IConversionListener& in_listener);

    // The leading field as an integer of type T; 22003 by sign when it does not fit.
    template <typename T>
    static void ConvertCIntervalToSqlInteger(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
        void* out_target, int& out_length, IConversionListener& in_listener);
};

}} // namespace Orvex::Support

#endif
