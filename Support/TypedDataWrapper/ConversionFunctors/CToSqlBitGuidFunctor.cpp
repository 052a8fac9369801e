/*
 * Converts bit and GUID values held in C form into SQL numbers, intervals, GUID objects or text.
 * The four functions share no state: each works from its arguments, writes through out_target and
 * reports a size through io_targetLength. A null out_target asks for the size alone, so the size
 * is set before the pointer is tested. Text goes out as plain chars when the encoding is
 * ENC_INVALID and is widened otherwise, with failures posted to the listener.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlBitGuidFunctor.h"

#include <sqltypes.h>

#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

namespace Orvex { namespace Support { namespace Impl { namespace CToSqlBitGuid {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// Copies the bytes of the value, so out_target need not be aligned for T.
template <typename T>
void Store(void* out_target, T in_value)
{
    std::memcpy(out_target, &in_value, sizeof(T));
}

} // namespace

void BitToNumber(TDWType in_sql, std::uint8_t in_bit, void* out_target, std::int32_t& io_targetLength)
{
    // Set ahead of the null test so that a caller passing no buffer still learns the size.
    io_targetLength = CToSqlFixedTargetSize(in_sql);
    if (nullptr == out_target)
    {
        return;
    }
    switch (in_sql)
    {
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL:
            *static_cast<TDWExactNumericType*>(out_target) = TDWExactNumericType(static_cast<unsigned int>(in_bit));
            return;
        case TDW_SQL_DOUBLE:
        case TDW_SQL_FLOAT: Store(out_target, static_cast<double>(in_bit)); return;
        case TDW_SQL_REAL: Store(out_target, static_cast<float>(in_bit)); return;
        case TDW_SQL_SBIGINT:
        // A uint8_t widened to 64 bits has the same bytes whether read as signed or unsigned, so
        // both types can share one store. The 32-bit and 16-bit pairs below rely on the same fact.
        case TDW_SQL_UBIGINT: Store(out_target, static_cast<std::uint64_t>(in_bit)); return;
        case TDW_SQL_SINTEGER:
        case TDW_SQL_UINTEGER: Store(out_target, static_cast<std::uint32_t>(in_bit)); return;
        case TDW_SQL_SSMALLINT:
        case TDW_SQL_USMALLINT: Store(out_target, static_cast<std::uint16_t>(in_bit)); return;
        case TDW_SQL_STINYINT:
        case TDW_SQL_UTINYINT: Store(out_target, in_bit); return;
        case TDW_SQL_INTERVAL_SECOND:
            *static_cast<TDWSecondInterval*>(out_target) = TDWSecondInterval(static_cast<std::uint32_t>(in_bit), 0u, false);
            return;
        // Types without a case of their own are taken to be single-field intervals, so a caller
        // must not pass one whose target has another layout. The two fields are assigned in place,
        // which needs an existing TDWSingleFieldInterval at out_target.
        default:
        {
            TDWSingleFieldInterval* value = static_cast<TDWSingleFieldInterval*>(out_target);
            value->m_value = in_bit;
            value->m_isNegative = false;
            return;
        }
    }
}

void BitToText(std::uint8_t in_bit, void* out_target, std::int32_t& io_targetLength, EncodingType in_encoding,
    IConversionListener& in_listener)
{
    // Non-zero input is folded to '1' here, whereas BitToNumber passes the number through: an
    // in_bit of 5 gives the text 1 but the integer 5.
    const char digit = (0 != in_bit) ? '1' : '0';
    if (ENC_INVALID == in_encoding)
    {
        if (nullptr != out_target)
        {
            *static_cast<char*>(out_target) = digit;
        }
        // One char without a terminator, so a one-byte target is enough.
        io_targetLength = 1;
        return;
    }
    const std::int32_t width = CToSqlCodeUnitWidth(in_encoding);
    io_targetLength = width;
    if (nullptr == out_target)
    {
        return;
    }
    if (!CToSqlWidenAscii(&digit, 1, out_target, width, in_encoding))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::INVALID));
    }
}

void GuidToGuid(const void* in_source, void* out_target, std::int32_t& io_targetLength)
{
    io_targetLength = static_cast<std::int32_t>(sizeof(TDWGuid));
    if (nullptr == out_target)
    {
        return;
    }
    // The source is copied into a local struct because in_source may not be aligned for SQLGUID.
    SQLGUID guid;
    std::memcpy(&guid, in_source, sizeof(guid));
    *static_cast<TDWGuid*>(out_target) = TDWGuid(guid.Data1, guid.Data2, guid.Data3, guid.Data4);
}

void GuidToText(const void* in_source, void* out_target, std::int32_t& io_targetLength, std::int32_t in_limit,
    EncodingType in_encoding, IConversionListener& in_listener)
{
    const std::int32_t length = static_cast<std::int32_t>(TDWGuid::TEXT_LENGTH);
    const std::int32_t width = (ENC_INVALID == in_encoding) ? 1 : CToSqlCodeUnitWidth(in_encoding);
    io_targetLength = in_limit;
    // in_limit is a capacity in bytes, so a two-byte encoding needs twice TEXT_LENGTH. The test
    // also applies when out_target is null, and on failure io_targetLength is left equal to
    // in_limit, not to the size needed.
    if (in_limit < length * width)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::INVALID));
        return;
    }
    SQLGUID guid;
    std::memcpy(&guid, in_source, sizeof(guid));
    // The extra element leaves room for a terminator, which is neither counted in the reported
    // length nor copied to the target.
    char text[TDWGuid::TEXT_LENGTH + 1];
    TDWGuid(guid.Data1, guid.Data2, guid.Data3, guid.Data4).ToCharArray(text, true);
    io_targetLength = length * width;
    if (nullptr == out_target)
    {
        return;
    }
    if (ENC_INVALID == in_encoding)
    {
        std::memcpy(out_target, text, static_cast<std::size_t>(length));
    }
    else if (!CToSqlWidenAscii(text, length, out_target, in_limit, in_encoding))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::INVALID));
    }
}

}}}} // namespace Orvex::Support::Impl::CToSqlBitGuid
