// Character parameters (C CHAR and WCHAR) to BIT, the binary types, NUMERIC, DECIMAL, the
// integers, REAL, FLOAT, DOUBLE, DATE, TIME, TIMESTAMP and GUID, read by the text readers as
// application input: a dropped integer fraction is 22001, a time part of a date or excess
// fraction digits 22008. Wide text is narrowed first (22018 for a code unit above 0xFF).
// The character targets are CToSqlIdentEncodingFunctor's and CToSqlDiffEncodingFunctor's.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLCHARFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLCHARFUNCTOR_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctorHelper.h"

namespace Orvex { namespace Support {

constexpr bool IsCToSqlCharSource(TDWType in_c)
{
    return (TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c);
}

// NUMERIC, DECIMAL, TIME and TIMESTAMP: the functor holds the target's precision and scale.
constexpr bool IsCToSqlCharToScaledPair(TDWType in_c, TDWType in_sql)
{
    return IsCToSqlCharSource(in_c)
        && ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql) || (TDW_SQL_TYPE_TIME == in_sql)
            || (TDW_SQL_TYPE_TIMESTAMP == in_sql));
}

// BIT, the integers, REAL, FLOAT, DOUBLE, DATE and GUID.
constexpr bool IsCToSqlCharToScalarPair(TDWType in_c, TDWType in_sql)
{
    return IsCToSqlCharSource(in_c)
        && ((TDW_SQL_BIT == in_sql) || ((TDW_SQL_STINYINT <= in_sql) && (in_sql <= TDW_SQL_UBIGINT))
            || (TDW_SQL_REAL == in_sql) || (TDW_SQL_FLOAT == in_sql) || (TDW_SQL_DOUBLE == in_sql)
            || (TDW_SQL_TYPE_DATE == in_sql) || (TDW_SQL_GUID == in_sql));
}

constexpr bool IsCToSqlCharToBinaryPair(TDWType in_c, TDWType in_sql)
{
    return IsCToSqlCharSource(in_c) && IsCToSqlBinaryTarget(in_sql);
}

namespace Impl { namespace CToSqlCharText {

// Reads narrow text into the value of in_sql (not a character or binary type); the produced
// length is set to the value's size first (the GUID reader sets it on success).
void Convert(
    TDWType in_sql,
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_precision,
    std::int16_t in_scale,
    IConversionListener& in_listener);

// The same for wide text, narrowed first.
void ConvertWide(
    TDWType in_sql,
    const void* in_text,
    std::int32_t in_length,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_precision,
    std::int16_t in_scale,
    IConversionListener& in_listener);

// Hexadecimal text to bytes (full-length flag false); wide text narrowed first.
void ConvertBinary(
    const void* in_text,
    std::int32_t in_length,
    bool in_isWide,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    IConversionListener& in_listener);

// The source encoding that a WCHAR functor holds; CHAR functors hold none.
template <TDWType C>
class SourceText
{
protected:
    explicit SourceText(const SqlCTypeMetadata&) {}
    EncodingType GetTextEncoding() const { return ENC_INVALID; }
};

template <>
class SourceText<TDW_C_WCHAR>
{
public:
    EncodingType GetSourceEncoding() const { return m_sourceEncoding; }

protected:
    explicit SourceText(const SqlCTypeMetadata& in_cMetadata) : m_sourceEncoding(in_cMetadata.GetEncoding()) {}
    EncodingType GetTextEncoding() const { return m_sourceEncoding; }

private:
    EncodingType m_sourceEncoding;
};

}} // namespace Impl::CToSqlCharText

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlCharToScalarPair(C, SQL)>::type>
    : public CToSqlFunctorHelper<CToSqlFunctor<C, SQL>, C, SQL>, public Impl::CToSqlCharText::SourceText<C>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata&, IConversionFlagsSource*)
        : Impl::CToSqlCharText::SourceText<C>(in_cMetadata)
    {
    }

    void Convert(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener) override
    {
        if constexpr (TDW_C_WCHAR == C)
        {
            Impl::CToSqlCharText::ConvertWide(SQL, in_source, in_sourceLength, this->GetTextEncoding(), io_target,
                io_targetLength, 0, 0, in_listener);
        }
        else
        {
            Impl::CToSqlCharText::Convert(SQL, static_cast<const char*>(in_source), in_sourceLength, io_target,
                io_targetLength, 0, 0, in_listener);
        }
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlCharToScaledPair(C, SQL)>::type>
    : public CToSqlFunctorHelper<CToSqlFunctor<C, SQL>, C, SQL>, public Impl::CToSqlCharText::SourceText<C>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : Impl::CToSqlCharText::SourceText<C>(in_cMetadata),
          m_precision(in_sqlMetadata.GetPrecision()),
          m_scale(in_sqlMetadata.GetScale())
    {
    }

    void Convert(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener) override
    {
        if constexpr (TDW_C_WCHAR == C)
        {
            Impl::CToSqlCharText::ConvertWide(SQL, in_source, in_sourceLength, this->GetTextEncoding(), io_target,
                io_targetLength, m_precision, m_scale, in_listener);
        }
        else
        {
            Impl::CToSqlCharText::Convert(SQL, static_cast<const char*>(in_source), in_sourceLength, io_target,
                io_targetLength, m_precision, m_scale, in_listener);
        }
    }

    std::int16_t GetPrecision() const { return m_precision; }
    std::int16_t GetScale() const { return m_scale; }

private:
    std::int16_t m_precision;
    std::int16_t m_scale;
};

// Hexadecimal text to BINARY, VARBINARY and LONGVARBINARY.
template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlCharToBinaryPair(C, SQL)>::type>
    : public Impl::CToSqlCharText::SourceText<C>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : Impl::CToSqlCharText::SourceText<C>(in_cMetadata),
          m_columnSize((in_sqlMetadata.GetColumnSize() > 0) ? static_cast<std::uint64_t>(in_sqlMetadata.GetColumnSize()) : 0),
          m_maxTargetSize(0),
          m_codeUnitWidth(CToSqlCodeUnitWidth(in_cMetadata.GetEncoding()))
    {
    }

    // Half the source's code units, capped by the column size when that is not 0.
    std::int32_t UpdateMaxTargetSize(std::int32_t in_sourceLength)
    {
        std::int64_t size = (in_sourceLength > 0) ? (in_sourceLength / (2 * m_codeUnitWidth)) : 0;
        if ((0 != m_columnSize) && (m_columnSize < static_cast<std::uint64_t>(size)))
        {
            size = static_cast<std::int64_t>(m_columnSize);
        }
        m_maxTargetSize = static_cast<std::int32_t>(size);
        return m_maxTargetSize;
    }

    void operator()(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        io_targetLength = m_maxTargetSize;
        Impl::CToSqlCharText::ConvertBinary(in_source, in_sourceLength, TDW_C_WCHAR == C, this->GetTextEncoding(),
            io_target, io_targetLength, in_listener);
    }

    std::uint64_t GetColumnSize() const { return m_columnSize; }
    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }

private:
    std::uint64_t m_columnSize;
    std::int32_t m_maxTargetSize;
    std::int32_t m_codeUnitWidth;
};

}} // namespace Orvex::Support

#endif
