#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <limits>
#include <vector>

namespace Orvex { namespace Support {

namespace {

const std::int64_t INT64_LIMIT = std::numeric_limits<std::int64_t>::max();

std::int64_t Saturated(std::uint64_t in_value)
{
    return (in_value > static_cast<std::uint64_t>(INT64_LIMIT)) ? INT64_LIMIT
                                                                 : static_cast<std::int64_t>(in_value);
}

// in_count units of in_unitSize bytes, saturated.
std::int64_t SaturatedProduct(std::uint64_t in_count, std::uint64_t in_unitSize)
{
    if ((0 != in_unitSize) && (in_count > static_cast<std::uint64_t>(INT64_LIMIT) / in_unitSize))
    {
        return INT64_LIMIT;
    }
    return static_cast<std::int64_t>(in_count * in_unitSize);
}

[[noreturn]] void ThrowPrecisionLessThanZero()
{
    ORVEX_THROW(BadPrecisionException(SupportError(OV_ERR_PREC_LESS_THAN_ZERO)));
}

[[noreturn]] void ThrowPrecisionExceeded(std::int32_t in_precision)
{
    std::vector<orvex_wstring> parameters;
    parameters.push_back(NumberConverter::ConvertInt32ToWString(in_precision));
    parameters.emplace_back("9");
    ORVEX_THROW(BadPrecisionException(SupportError(OV_ERR_PREC_EXCEEDED), parameters));
}

}

SqlTypeMetadata::SqlTypeMetadata(SqlTypeMetadataFactory& in_factory)
    : m_factory(&in_factory),
      m_columnSize(0),
      m_displaySize(0),
      m_octetLength(0),
      m_dataSourceType(0),
      m_sqlType(0),
      m_userDataType(0),
      m_verboseType(0),
      m_dataTypeVersion(1),
      m_intervalCode(0),
      m_scale(0),
      m_precision(0),
      m_bufferOwnership(TDW_BUFFER_OWNED),
      m_charOctetLengthMode(1),
      m_binaryOctetLengthMode(1),
      m_isFixedPrecScale(false),
      m_isUnsigned(false),
      m_isWideType(false)
{
}

SqlTypeMetadata::~SqlTypeMetadata() {}

void SqlTypeMetadata::CheckValidity() const
{
    if (IsExactNumericType())
    {
        if (m_precision < 0)
        {
            ThrowPrecisionLessThanZero();
        }
        if (m_scale < 0)
        {
            ORVEX_THROW(BadScaleException(SupportError(OV_ERR_SCALE_LESS_THAN_ZERO)));
        }
    }
    else if (IsIntervalType())
    {
        if (GetIntervalPrecision() < 0)
        {
            ThrowPrecisionLessThanZero();
        }
        if (GetIntervalPrecision() > 9)
        {
            ThrowPrecisionExceeded(GetIntervalPrecision());
        }
    }
}

std::int64_t SqlTypeMetadata::GetExactNumericDigits() const
{
    return ((SQL_DECIMAL == m_sqlType) && (0 == m_userDataType)) ? 134 : m_precision;
}

std::int64_t SqlTypeMetadata::GetColumnSize() const
{
    if (IsBinaryType() || IsAnyCharacterType())
    {
        return Saturated(GetLength());
    }
    if (IsExactNumericType())
    {
        return m_precision;
    }
    const std::int64_t p = m_precision;
    if (TDW_SQL_TYPE_TIMESTAMP == GetTDWType())
    {
        return (0 == p) ? 19 : p + 20;
    }
    if (TDW_SQL_TYPE_TIME == GetTDWType())
    {
        return (0 == p) ? 8 : p + 9;
    }
    if (IsIntervalType())
    {
        const std::int64_t lead = GetIntervalPrecision();
        switch (m_sqlType)
        {
            case SQL_INTERVAL_YEAR:
            case SQL_INTERVAL_MONTH:
            case SQL_INTERVAL_DAY:
            case SQL_INTERVAL_HOUR:
            case SQL_INTERVAL_MINUTE:
                return lead;
            case SQL_INTERVAL_SECOND:
                return (0 == p) ? lead : lead + p + 1;
            case SQL_INTERVAL_YEAR_TO_MONTH:
            case SQL_INTERVAL_DAY_TO_HOUR:
            case SQL_INTERVAL_HOUR_TO_MINUTE:
                return lead + 3;
            case SQL_INTERVAL_DAY_TO_MINUTE:
                return lead + 6;
            case SQL_INTERVAL_DAY_TO_SECOND:
                return (0 == p) ? lead + 9 : lead + 10 + p;
            case SQL_INTERVAL_HOUR_TO_SECOND:
                return (0 == p) ? lead + 6 : lead + 7 + p;
            case SQL_INTERVAL_MINUTE_TO_SECOND:
                return (0 == p) ? lead + 3 : lead + 4 + p;
            default:
                ORVEX_THROW_ASSERTION("%d is not an interval SQL type", m_sqlType);
        }
    }
    return Saturated(m_columnSize);
}

std::int64_t SqlTypeMetadata::GetDisplaySize() const
{
    if (IsAnyCharacterType())
    {
        return Saturated(GetLength());
    }
    if (IsBinaryType())
    {
        // Two hexadecimal digits per byte; -1 when that many do not fit.
        return (GetLength() > static_cast<std::uint64_t>(INT64_LIMIT) / 2)
            ? -1
            : static_cast<std::int64_t>(GetLength() * 2);
    }
    if (IsExactNumericType())
    {
        const std::int64_t digits = GetExactNumericDigits();
        if (m_scale == digits)
        {
            // Without a flags source the leading zero is not kept.
            IConversionFlagsSource* const flags = GetConversionFlagsSource();
            if ((nullptr != flags) && flags->ShouldNumericToStringKeepLeadingZero())
            {
                return digits + 3;
            }
        }
        return digits + 2;
    }
    if ((TDW_SQL_TYPE_TIMESTAMP == GetTDWType()) || (TDW_SQL_TYPE_TIME == GetTDWType()))
    {
        return GetColumnSize();
    }
    if (IsIntervalType())
    {
        const std::int64_t lead = GetIntervalPrecision();
        const std::int64_t p = m_precision;
        switch (m_sqlType)
        {
            case SQL_INTERVAL_YEAR:
            case SQL_INTERVAL_MONTH:
            case SQL_INTERVAL_DAY:
            case SQL_INTERVAL_HOUR:
            case SQL_INTERVAL_MINUTE:
                return lead + 1;
            case SQL_INTERVAL_SECOND:
                return lead + 2 + p;
            case SQL_INTERVAL_YEAR_TO_MONTH:
            case SQL_INTERVAL_DAY_TO_HOUR:
            case SQL_INTERVAL_HOUR_TO_MINUTE:
                return lead + 4;
            case SQL_INTERVAL_DAY_TO_MINUTE:
                return lead + 7;
            case SQL_INTERVAL_DAY_TO_SECOND:
                return lead + 11 + p;
            case SQL_INTERVAL_HOUR_TO_SECOND:
                return lead + 8 + p;
            case SQL_INTERVAL_MINUTE_TO_SECOND:
                return lead + 5 + p;
            default:
                ORVEX_THROW_ASSERTION("%d is not an interval SQL type", m_sqlType);
        }
    }
    return Saturated(m_displaySize);
}

std::int64_t SqlTypeMetadata::GetOctetLength() const
{
    if (IsBinaryType())
    {
        switch (m_binaryOctetLengthMode)
        {
            case 0:
                return Saturated(m_octetLength);
            case 1:
                return Saturated(GetLength());
            default:
                ORVEX_THROW_ASSERTION(
                    "Invalid enum value %lld", static_cast<long long>(m_binaryOctetLengthMode));
        }
    }
    if (IsAnyCharacterType())
    {
        switch (m_charOctetLengthMode)
        {
            case 0:
                return Saturated(m_octetLength);
            case 1:
                return SaturatedProduct(GetLength(), EncodingInfo::GetNumBytesInCodeUnit(GetEncoding()));
            case 2:
                return SaturatedProduct(GetLength(), EncodingInfo::GetMaxBytesInCodePoint(GetEncoding()));
            default:
                ORVEX_THROW_ASSERTION(
                    "Invalid enum value %lld", static_cast<long long>(m_charOctetLengthMode));
        }
    }
    return Saturated(m_octetLength);
}

std::uint32_t SqlTypeMetadata::GetAlignment() const
{
    switch (m_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            ORVEX_ASSERT_THROW(ENC_INVALID != GetEncoding());
            return static_cast<std::uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(GetEncoding()));
        case SQL_SMALLINT:
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return 2;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_INTEGER:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_DAY_TO_MINUTE:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
        case SQL_GUID:
        case SQL_BIGINT:
            return 4;
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return 1;
        default:
            return 16;
    }
}

void SqlTypeMetadata::SetScale(std::int16_t in_scale)
{
    m_scale = in_scale;
}

void SqlTypeMetadata::SetPrecision(std::int16_t in_precision)
{
    if (IsIntervalType())
    {
        if (in_precision > 9)
        {
            ThrowPrecisionExceeded(in_precision);
        }
        if (in_precision < 0)
        {
            ThrowPrecisionLessThanZero();
        }
    }
    else if (IsExactNumericType())
    {
        if (in_precision < 0)
        {
            ThrowPrecisionLessThanZero();
        }
        m_octetLength = ((SQL_DECIMAL == m_sqlType) && (0 == m_userDataType))
            ? 136
            : static_cast<std::uint64_t>(in_precision) + 2;
    }
    else if ((TDW_SQL_TYPE_TIMESTAMP == GetTDWType()) || (TDW_SQL_TYPE_TIME == GetTDWType()))
    {
        if (in_precision < 0)
        {
            ThrowPrecisionLessThanZero();
        }
        if (in_precision >= 10)
        {
            ThrowPrecisionExceeded(in_precision);
        }
    }
    m_precision = in_precision;
}

AutoPtr<SqlTypeMetadata> SqlTypeMetadata::Clone() const
{
    return AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(*this));
}

IConversionFlagsSource* SqlTypeMetadata::GetConversionFlagsSource() const
{
    return m_factory->GetConversionFlagsSource();
}

void SqlTypeMetadata::SetIsUnsigned(bool in_isUnsigned)
{
    m_factory->SetTypeSign(*this, in_isUnsigned);
}

}} // namespace Orvex::Support
