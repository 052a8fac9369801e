// C BIT parameters to text, BIT, NUMERIC, DECIMAL, the integers, REAL, FLOAT, DOUBLE and the
// single-field intervals (the byte used as it is; text only tells zero from non-zero); C GUID
// parameters to GUID and to text (36 upper-case hexadecimal digits with dashes; 22003 when the
// column cannot hold them); and the same-representation copies, where the application's value
// already has the layout of the SQL value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLBITGUIDFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLBITGUIDFUNCTOR_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctorHelper.h"

namespace Orvex { namespace Support {

// The application's value has the layout of the SQL value and is copied unchanged.
constexpr bool IsCToSqlSameRepresentationPair(TDWType in_c, TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_DOUBLE:
        case TDW_SQL_FLOAT: return TDW_C_DOUBLE == in_c;
        case TDW_SQL_REAL: return TDW_C_FLOAT == in_c;
        case TDW_SQL_BIT: return TDW_C_BIT == in_c;
        case TDW_SQL_SBIGINT: return TDW_C_SBIGINT == in_c;
        case TDW_SQL_UBIGINT: return TDW_C_UBIGINT == in_c;
        case TDW_SQL_SINTEGER: return (TDW_C_SLONG == in_c) || (TDW_C_LONG == in_c);
        case TDW_SQL_UINTEGER: return TDW_C_ULONG == in_c;
        case TDW_SQL_SSMALLINT: return (TDW_C_SSHORT == in_c) || (TDW_C_SHORT == in_c);
        case TDW_SQL_USMALLINT: return TDW_C_USHORT == in_c;
        case TDW_SQL_STINYINT: return TDW_C_STINYINT == in_c;
        case TDW_SQL_UTINYINT: return (TDW_C_UTINYINT == in_c) || (TDW_C_TINYINT == in_c);
        default: return false;
    }
}

// BIT to the exact, integer, approximate and single-field interval types.
constexpr bool IsCToSqlBitToNumberPair(TDWType in_c, TDWType in_sql)
{
    return (TDW_C_BIT == in_c)
        && ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql)
            || ((TDW_SQL_STINYINT <= in_sql) && (in_sql <= TDW_SQL_UBIGINT)) || (TDW_SQL_REAL == in_sql)
            || (TDW_SQL_FLOAT == in_sql) || (TDW_SQL_DOUBLE == in_sql) || (TDW_SQL_INTERVAL_YEAR == in_sql)
            || (TDW_SQL_INTERVAL_MONTH == in_sql) || (TDW_SQL_INTERVAL_DAY == in_sql)
            || (TDW_SQL_INTERVAL_HOUR == in_sql) || (TDW_SQL_INTERVAL_MINUTE == in_sql)
            || (TDW_SQL_INTERVAL_SECOND == in_sql));
}

constexpr bool IsCToSqlBitToTextPair(TDWType in_c, TDWType in_sql)
{
    return (TDW_C_BIT == in_c) && IsCToSqlCharTarget(in_sql);
}

constexpr bool IsCToSqlGuidToTextPair(TDWType in_c, TDWType in_sql)
{
    return (TDW_C_GUID == in_c) && IsCToSqlCharTarget(in_sql);
}

constexpr bool IsCToSqlGuidToGuidPair(TDWType in_c, TDWType in_sql)
{
    return (TDW_C_GUID == in_c) && (TDW_SQL_GUID == in_sql);
}

namespace Impl { namespace CToSqlBitGuid {

// The bit byte as the value of in_sql.
void BitToNumber(TDWType in_sql, std::uint8_t in_bit, void* out_target, std::int32_t& io_targetLength);

// "1" or "0", narrow (ENC_INVALID) or as one code unit of in_encoding.
void BitToText(std::uint8_t in_bit, void* out_target, std::int32_t& io_targetLength, EncodingType in_encoding,
    IConversionListener& in_listener);

// The GUID structure into the GUID value, marked as set.
void GuidToGuid(const void* in_source, void* out_target, std::int32_t& io_targetLength);

// The 36 characters into a target of in_limit bytes, narrow (ENC_INVALID) or wide.
void GuidToText(const void* in_source, void* out_target, std::int32_t& io_targetLength, std::int32_t in_limit,
    EncodingType in_encoding, IConversionListener& in_listener);

}} // namespace Impl::CToSqlBitGuid

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlSameRepresentationPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata&, IConversionFlagsSource*) {}

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener&)
    {
        constexpr std::int32_t width = CToSqlFixedTargetSize(SQL);
        if (nullptr != io_target)
        {
            std::memcpy(io_target, in_source, width);
        }
        io_targetLength = width;
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlBitToNumberPair(C, SQL)>::type>
    : public CToSqlFunctorHelper<CToSqlFunctor<C, SQL>, C, SQL>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata&, IConversionFlagsSource*) {}

    void Convert(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener&) override
    {
        Impl::CToSqlBitGuid::BitToNumber(SQL, *static_cast<const std::uint8_t*>(in_source), io_target, io_targetLength);
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlBitToTextPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_targetEncoding(IsCToSqlWideCharTarget(SQL) ? in_sqlMetadata.GetEncoding() : ENC_INVALID)
    {
    }

    // Room for the one character.
    std::int32_t GetMaxTargetSize() const
    {
        return (ENC_INVALID == m_targetEncoding) ? 1 : CToSqlCodeUnitWidth(m_targetEncoding);
    }

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Impl::CToSqlBitGuid::BitToText(
            *static_cast<const std::uint8_t*>(in_source), io_target, io_targetLength, m_targetEncoding, in_listener);
    }

    EncodingType GetTargetEncoding() const { return m_targetEncoding; }

private:
    // ENC_INVALID for narrow targets.
    EncodingType m_targetEncoding;
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlGuidToGuidPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata&, IConversionFlagsSource*) {}

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener&)
    {
        Impl::CToSqlBitGuid::GuidToGuid(in_source, io_target, io_targetLength);
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlGuidToTextPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_targetEncoding(IsCToSqlWideCharTarget(SQL) ? in_sqlMetadata.GetEncoding() : ENC_INVALID),
          m_maxTargetSize(CToSqlTextTargetLimit(in_sqlMetadata, 36))
    {
    }

    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Impl::CToSqlBitGuid::GuidToText(
            in_source, io_target, io_targetLength, m_maxTargetSize, m_targetEncoding, in_listener);
    }

    EncodingType GetTargetEncoding() const { return m_targetEncoding; }

private:
    // ENC_INVALID for narrow targets.
    EncodingType m_targetEncoding;
    std::int32_t m_maxTargetSize;
};

}} // namespace Orvex::Support

#endif
