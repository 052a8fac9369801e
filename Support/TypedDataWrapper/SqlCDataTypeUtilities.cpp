#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

// The C codes that GetStringForCType names.
#define ORVEX_TDW_NAMED_C_CODES(X)                                                                \
    X(SQL_C_CHAR) X(SQL_C_NUMERIC) X(SQL_C_LONG) X(SQL_C_SHORT) X(SQL_C_FLOAT) X(SQL_C_DOUBLE)    \
    X(SQL_C_DATE) X(SQL_C_TIME) X(SQL_C_TIMESTAMP) X(SQL_C_TYPE_DATE) X(SQL_C_TYPE_TIME)          \
    X(SQL_C_TYPE_TIMESTAMP) X(SQL_C_INTERVAL_YEAR) X(SQL_C_INTERVAL_MONTH) X(SQL_C_INTERVAL_DAY)  \
    X(SQL_C_INTERVAL_HOUR) X(SQL_C_INTERVAL_MINUTE) X(SQL_C_INTERVAL_SECOND)                      \
    X(SQL_C_INTERVAL_YEAR_TO_MONTH) X(SQL_C_INTERVAL_DAY_TO_HOUR) X(SQL_C_INTERVAL_DAY_TO_MINUTE) \
    X(SQL_C_INTERVAL_DAY_TO_SECOND) X(SQL_C_INTERVAL_HOUR_TO_MINUTE)                              \
    X(SQL_C_INTERVAL_HOUR_TO_SECOND) X(SQL_C_INTERVAL_MINUTE_TO_SECOND) X(SQL_C_UTINYINT)         \
    X(SQL_C_UBIGINT) X(SQL_C_STINYINT) X(SQL_C_SBIGINT) X(SQL_C_ULONG) X(SQL_C_USHORT)            \
    X(SQL_C_SLONG) X(SQL_C_SSHORT) X(SQL_C_WCHAR) X(SQL_C_BIT) X(SQL_C_TINYINT) X(SQL_C_BINARY)

namespace Orvex { namespace Support {

SqlCDataTypeUtilities::SqlCDataTypeUtilities() {}

SqlCDataTypeUtilities::~SqlCDataTypeUtilities() {}

bool SqlCDataTypeUtilities::IsCharacterOrBinaryType(std::int16_t in_cType) const
{
    return (SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType) || (SQL_C_BINARY == in_cType);
}

bool SqlCDataTypeUtilities::IsApproximateNumericType(std::int16_t in_cType) const
{
    return (SQL_C_FLOAT == in_cType) || (SQL_C_DOUBLE == in_cType);
}

bool SqlCDataTypeUtilities::IsExactNumericType(std::int16_t in_cType) const
{
    return SQL_C_NUMERIC == in_cType;
}

bool SqlCDataTypeUtilities::IsDatetimeType(std::int16_t in_cType) const
{
    return (SQL_C_DATE == in_cType) || (SQL_C_TYPE_DATE == in_cType) || IsTimeType(in_cType);
}

bool SqlCDataTypeUtilities::IsIntegerType(std::int16_t in_cType) const
{
    switch (in_cType)
    {
        case SQL_C_TINYINT:
        case SQL_C_STINYINT:
        case SQL_C_UTINYINT:
        case SQL_C_SHORT:
        case SQL_C_SSHORT:
        case SQL_C_USHORT:
        case SQL_C_LONG:
        case SQL_C_SLONG:
        case SQL_C_ULONG:
        case SQL_C_SBIGINT:
        case SQL_C_UBIGINT:
            return true;
        default:
            return false;
    }
}

bool SqlCDataTypeUtilities::IsIntervalType(std::int16_t in_cType) const
{
    return (SQL_C_INTERVAL_YEAR <= in_cType) && (in_cType <= SQL_C_INTERVAL_MINUTE_TO_SECOND);
}

bool SqlCDataTypeUtilities::IsSupportedCustomType(std::int16_t) const
{
    return false;
}

bool SqlCDataTypeUtilities::IsSupportedCustomMetadataField(std::int16_t, std::int16_t) const
{
    return false;
}

AttributeType SqlCDataTypeUtilities::GetCustomMetadataFieldType(std::int16_t) const
{
    return static_cast<AttributeType>(4);
}

bool SqlCDataTypeUtilities::IsTimeType(std::int16_t in_cType) const
{
    return (SQL_C_TIME == in_cType) || (SQL_C_TIMESTAMP == in_cType) || (SQL_C_TYPE_TIME == in_cType) ||
        (SQL_C_TYPE_TIMESTAMP == in_cType);
}

orvex_wstring SqlCDataTypeUtilities::GetStringForCType(std::int16_t in_cType) const
{
    switch (in_cType)
    {
#define ORVEX_TDW_C_NAME_CASE(code) case code: return orvex_wstring(#code);
        ORVEX_TDW_NAMED_C_CODES(ORVEX_TDW_C_NAME_CASE)
#undef ORVEX_TDW_C_NAME_CASE
        default:
            return NumberConverter::ConvertInt16ToWString(in_cType);
    }
}

bool SqlCDataTypeUtilities::RequiresPrecision(std::int16_t in_cType) const
{
    switch (in_cType)
    {
        case SQL_C_UTINYINT:
        case SQL_C_UBIGINT:
        case SQL_C_STINYINT:
        case SQL_C_SBIGINT:
        case SQL_C_ULONG:
        case SQL_C_USHORT:
        case SQL_C_SLONG:
        case SQL_C_SSHORT:
        case SQL_C_WCHAR:
        case SQL_C_TINYINT:
        case SQL_C_BINARY:
        case SQL_C_CHAR:
        case SQL_C_LONG:
        case SQL_C_SHORT:
        case SQL_C_DATE:
        case SQL_C_TYPE_DATE:
        case SQL_C_DEFAULT:
            return false;
        default:
            return true;
    }
}

bool SqlCDataTypeUtilities::IsUnsigned(std::int16_t in_cType) const
{
    return (SQL_C_UTINYINT == in_cType) || (SQL_C_UBIGINT == in_cType) || (SQL_C_ULONG == in_cType) ||
        (SQL_C_USHORT == in_cType);
}

bool SqlCDataTypeUtilities::ChangeSignedness(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    bool& out_isUnsigned) const
{
    const std::int16_t sqlType = in_sqlMetadata.GetSqlType();
    const bool sqlIsIntegerOrBigint = (SQL_INTEGER == sqlType) || (SQL_BIGINT == sqlType);
    switch (in_cMetadata.GetCType())
    {
        case SQL_C_UTINYINT:
        case SQL_C_UBIGINT:
        case SQL_C_ULONG:
        case SQL_C_USHORT:
            out_isUnsigned = true;
            return true;
        case SQL_C_STINYINT:
            out_isUnsigned = false;
            return true;
        case SQL_C_SSHORT:
            if (SQL_TINYINT == sqlType)
            {
                return false;
            }
            out_isUnsigned = false;
            return true;
        case SQL_C_SLONG:
            if (!sqlIsIntegerOrBigint)
            {
                return false;
            }
            out_isUnsigned = false;
            return true;
        case SQL_C_SBIGINT:
            if (SQL_BIGINT != sqlType)
            {
                return false;
            }
            out_isUnsigned = false;
            return true;
        case SQL_C_TINYINT:
            out_isUnsigned = IsUnsigned(SQL_C_TINYINT);
            return true;
        case SQL_C_SHORT:
            out_isUnsigned = IsUnsigned(SQL_C_SHORT);
            return out_isUnsigned || (SQL_TINYINT != sqlType);
        case SQL_C_LONG:
            out_isUnsigned = IsUnsigned(SQL_C_LONG);
            return out_isUnsigned || sqlIsIntegerOrBigint;
        default:
            return false;
    }
}

}} // namespace Orvex::Support
