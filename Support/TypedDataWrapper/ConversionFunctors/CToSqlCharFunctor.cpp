/*
 * Parses character data into the SQL type the caller names, posting problems to the listener
 * instead of returning a status. Convert picks a parser by target type; ConvertWide narrows its
 * input first and then runs the same path, so both accept the same syntax. ConvertBinary stands
 * apart and hands hexadecimal text to a decoder chosen by character width. Where a parser needs a
 * variable to write to, a scratch value replaces a null target, so the text is still checked and
 * errors still reach the listener.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlCharFunctor.h"

#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/UnicodeStringTypesConversion.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

namespace Orvex { namespace Support { namespace Impl { namespace CToSqlCharText {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// Clamps negative lengths to zero. A plain cast would turn -3 into 4294967293 and send the parser
// far past the end of the text.
std::uint32_t Unsigned(std::int32_t in_length)
{
    return (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
}

template <typename T>
void ReadInteger(const char* in_text, std::int32_t in_length, void* out_target, IConversionListener& in_listener)
{
    T scratch = 0;
    // The parser writes straight into the target through this reference, so a non-null out_target
    // must be aligned for T.
    T& value = (nullptr != out_target) ? *static_cast<T*>(out_target) : scratch;
    StringTypesConversion::StringToInteger<T>(in_text, Unsigned(in_length), true, value, in_listener);
}

void PostBySign(const TDWExactNumericType& in_value, IConversionListener& in_listener)
{
    // The sign alone picks the direction, even when just fraction digits were lost: -1.25 fitted
    // to scale 1 is posted as TOO_SMALL.
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(
        in_value.IsPositive() ? Overflow::TOO_LARGE : Overflow::TOO_SMALL));
}

// NUMERIC: fitted to its precision and scale; DECIMAL: to its scale only. Non-zero digits
// dropped, or a number beyond the precision, is 22003 by sign.
void ReadExactNumber(
    bool in_isNumeric,
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int16_t in_precision,
    std::int16_t in_scale,
    IConversionListener& in_listener)
{
    // Parsing and fitting work on this local value, so out_target keeps its old content on each
    // failing path.
    TDWExactNumericType value;
    const char* start = nullptr;
    const char* end = nullptr;
    // The parser has been given the listener, so a false result adds no further post here.
    if (!StringTypesConversion::DoConvertCharToSqlExactNumeric(
            in_text, Unsigned(in_length), value, in_listener, start, end))
    {
        return;
    }
    try
    {
        bool isTruncated = false;
        if (in_isNumeric)
        {
            // A negative precision becomes 0 before the cast; otherwise -1 would turn into 65535
            // and let nearly everything fit.
            value.Adjust(static_cast<std::uint16_t>((in_precision > 0) ? in_precision : 0), in_scale, &isTruncated);
        }
        else if (value.GetScale() != in_scale)
        {
            // Reached just when the scales differ. in_precision plays no part for DECIMAL, so a
            // long integer part is not rejected by this branch unless SetScale throws.
            isTruncated = value.SetScale(in_scale);
        }
        if (isTruncated)
        {
            PostBySign(value, in_listener);
            return;
        }
    }
    catch (const ErrorException&)
    {
        // An ErrorException thrown while fitting means the same to the caller as dropped digits,
        // so it is posted as out of range and does not leave this function.
        PostBySign(value, in_listener);
        return;
    }
    if (nullptr != out_target)
    {
        *static_cast<TDWExactNumericType*>(out_target) = value;
    }
}

} // namespace

void Convert(
    TDWType in_sql,
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_precision,
    std::int16_t in_scale,
    IConversionListener& in_listener)
{
    // The GUID parser receives io_targetLength itself, so the caller's incoming value has to reach
    // it unchanged. Other types get their fixed size before parsing, which means the size is
    // reported even if the text turns out to be bad.
    if (TDW_SQL_GUID != in_sql)
    {
        io_targetLength = CToSqlFixedTargetSize(in_sql);
    }
    switch (in_sql)
    {
        case TDW_SQL_BIT:
        {
            std::uint8_t scratch = 0;
            std::uint8_t& bit = (nullptr != out_target) ? *static_cast<std::uint8_t*>(out_target) : scratch;
            StringTypesConversion::ConvertCharToBit(in_text, in_length, bit, in_listener);
            return;
        }
        case TDW_SQL_STINYINT: ReadInteger<signed char>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_UTINYINT: ReadInteger<unsigned char>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_SSMALLINT: ReadInteger<short>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_USMALLINT: ReadInteger<unsigned short>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_SINTEGER: ReadInteger<int>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_UINTEGER: ReadInteger<unsigned int>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_SBIGINT: ReadInteger<long long>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_UBIGINT: ReadInteger<unsigned long long>(in_text, in_length, out_target, in_listener); return;
        case TDW_SQL_REAL:
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE:
        {
            // A copy is passed so that whatever the parser does to its length argument, the fixed
            // size reported above stays in io_targetLength.
            std::int32_t capacity = io_targetLength;
            // The last argument is false for REAL alone; FLOAT and DOUBLE are both read as the
            // wider type.
            StringTypesConversion::ConvertCharToApproxNum(
                in_text, in_length, out_target, capacity, in_listener, TDW_SQL_REAL != in_sql);
            return;
        }
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL:
            ReadExactNumber(TDW_SQL_NUMERIC == in_sql, in_text, in_length, out_target, in_precision, in_scale,
                in_listener);
            return;
        case TDW_SQL_TYPE_DATE:
        {
            TDWDate scratch;
            TDWDate& date = (nullptr != out_target) ? *static_cast<TDWDate*>(out_target) : scratch;
            StringTypesConversion::StringToDate(in_text, in_length, true, date.Year, date.Month, date.Day, in_listener);
            return;
        }
        case TDW_SQL_TYPE_TIME:
        {
            TDWTime scratch;
            TDWTime& time = (nullptr != out_target) ? *static_cast<TDWTime*>(out_target) : scratch;
            StringTypesConversion::StringToTime(in_text, in_length, true, in_precision, time.Hour, time.Minute,
                time.Second, time.Fraction, in_listener);
            return;
        }
        case TDW_SQL_TYPE_TIMESTAMP:
            // A null target is passed on as it is here, with no scratch value as in the DATE and
            // TIME cases.
            StringTypesConversion::StringToTimestamp(
                in_text, in_length, true, in_precision, static_cast<TDWTimestamp*>(out_target), in_listener);
            return;
        case TDW_SQL_GUID:
            StringTypesConversion::ConvertCharToSqlGuid(
                in_text, in_length, static_cast<TDWGuid*>(out_target), io_targetLength, in_listener);
            return;
        // A type with no case gets its length set above but no value and no listener post, so
        // callers must filter unsupported types beforehand.
        default:
            return;
    }
}

void ConvertWide(
    TDWType in_sql,
    const void* in_text,
    std::int32_t in_length,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_precision,
    std::int16_t in_scale,
    IConversionListener& in_listener)
{
    if (TDW_SQL_GUID != in_sql)
    {
        // Set here as well as in Convert, because a failed narrowing returns before Convert is
        // reached.
        io_targetLength = CToSqlFixedTargetSize(in_sql);
    }
    // The narrowed copy lives until this function returns, which covers the whole Convert call
    // below that reads from it.
    const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(in_text, in_length, in_encoding);
    if (narrow.IsNull())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    // The last element of the narrowed buffer is not part of the text: a GetLength of 6 passes 5
    // characters on.
    Convert(in_sql, narrow.Get(), static_cast<std::int32_t>(narrow.GetLength() - 1), out_target, io_targetLength,
        in_precision, in_scale, in_listener);
}

// No fixed size applies to binary data, so io_targetLength goes to the decoder with the caller's
// value in it. Wide text is not narrowed first as in ConvertWide; the decoder takes the encoding
// directly.
void ConvertBinary(
    const void* in_text,
    std::int32_t in_length,
    bool in_isWide,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    IConversionListener& in_listener)
{
    if (in_isWide)
    {
        StringTypesConversion::ConvertCWCharToSqlBinary(
            in_text, in_length, out_target, io_targetLength, in_encoding, in_listener);
    }
    else
    {
        StringTypesConversion::ConvertHexaStringToBinary(
            static_cast<const char*>(in_text), in_length, out_target, io_targetLength, false, in_listener);
    }
}

}}}} // namespace Orvex::Support::Impl::CToSqlCharText
