#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace Orvex { namespace Support {

SqlDataTypeUtilities::SqlDataTypeUtilities()
{
    InitializeSqlTypeMap();
}

SqlDataTypeUtilities::~SqlDataTypeUtilities() {}

void SqlDataTypeUtilities::InitializeSqlTypeMap()
{
#define ORVEX_TDW_INSERT_NAME(suffix, code) m_sqlTypeMap.emplace(TN_##suffix, static_cast<std::int16_t>(code));
    ORVEX_TDW_SQL_TYPE_NAMES(ORVEX_TDW_INSERT_NAME)
#undef ORVEX_TDW_INSERT_NAME
}

bool SqlDataTypeUtilities::IsAnyCharacterType(std::int16_t in_sqlType) const
{
    return IsCharacterType(in_sqlType) || IsWideCharacterType(in_sqlType);
}

bool SqlDataTypeUtilities::IsApproximateNumericType(std::int16_t in_sqlType) const
{
    return (SQL_FLOAT == in_sqlType) || (SQL_REAL == in_sqlType) || (SQL_DOUBLE == in_sqlType);
}

bool SqlDataTypeUtilities::IsBinaryType(std::int16_t in_sqlType) const
{
    return (SQL_BINARY == in_sqlType) || (SQL_VARBINARY == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
}

bool SqlDataTypeUtilities::IsCharacterType(std::int16_t in_sqlType) const
{
    return (SQL_CHAR == in_sqlType) || (SQL_VARCHAR == in_sqlType) || (SQL_LONGVARCHAR == in_sqlType);
}

bool SqlDataTypeUtilities::IsCharacterOrBinaryType(std::int16_t in_sqlType) const
{
    return IsBinaryType(in_sqlType) || IsCharacterType(in_sqlType) || IsWideCharacterType(in_sqlType);
}

bool SqlDataTypeUtilities::IsDatetimeType(std::int16_t in_sqlType) const
{
    return (SQL_DATE == in_sqlType) || (SQL_TYPE_DATE == in_sqlType) || IsTimeType(in_sqlType);
}

bool SqlDataTypeUtilities::IsExactNumericType(std::int16_t in_sqlType) const
{
    return (SQL_NUMERIC == in_sqlType) || (SQL_DECIMAL == in_sqlType);
}

bool SqlDataTypeUtilities::IsIntegerType(std::int16_t in_sqlType) const
{
    return (SQL_INTEGER == in_sqlType) || (SQL_SMALLINT == in_sqlType) || (SQL_TINYINT == in_sqlType) ||
        (SQL_BIGINT == in_sqlType);
}

bool SqlDataTypeUtilities::IsIntervalType(std::int16_t in_sqlType) const
{
    return (SQL_INTERVAL_YEAR <= in_sqlType) && (in_sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

bool SqlDataTypeUtilities::IsLOBType(std::int16_t in_sqlType) const
{
    return (SQL_LONGVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType) ||
        (SQL_LONGVARBINARY == in_sqlType);
}

bool SqlDataTypeUtilities::IsNumericType(std::int16_t in_sqlType) const
{
    return IsApproximateNumericType(in_sqlType) || IsExactNumericType(in_sqlType) || IsIntegerType(in_sqlType);
}

bool SqlDataTypeUtilities::IsSupportedCustomType(std::int16_t) const
{
    return false;
}

bool SqlDataTypeUtilities::IsSupportedType(std::int16_t in_sqlType) const
{
    return IsCharacterOrBinaryType(in_sqlType) || IsNumericType(in_sqlType) || IsDatetimeType(in_sqlType) ||
        IsIntervalType(in_sqlType) || IsGUIDType(in_sqlType) || IsSupportedCustomType(in_sqlType);
}

bool SqlDataTypeUtilities::IsTimeType(std::int16_t in_sqlType) const
{
    return (SQL_TIME == in_sqlType) || (SQL_TIMESTAMP == in_sqlType) || (SQL_TYPE_TIME == in_sqlType) ||
        (SQL_TYPE_TIMESTAMP == in_sqlType);
}

bool SqlDataTypeUtilities::IsGUIDType(std::int16_t in_sqlType) const
{
    return SQL_GUID == in_sqlType;
}

bool SqlDataTypeUtilities::IsWideCharacterType(std::int16_t in_sqlType) const
{
    return (SQL_WCHAR == in_sqlType) || (SQL_WVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType);
}

bool SqlDataTypeUtilities::IsSupportedCustomMetadataField(std::int16_t, std::int16_t) const
{
    return false;
}

AttributeType SqlDataTypeUtilities::GetCustomMetadataFieldType(std::int16_t) const
{
    return static_cast<AttributeType>(4);
}

std::int32_t SqlDataTypeUtilities::GetColumnSizeForSqlType(std::int16_t in_sqlType, bool in_isUnsigned) const
{
    switch (in_sqlType)
    {
        case SQL_INTEGER:
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return 10;
        case SQL_SMALLINT:
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            return 5;
        case SQL_REAL:
            return 7;
        case SQL_DOUBLE:
        case SQL_INTERVAL_HOUR_TO_SECOND:
            return 15;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
            return 2;
        case SQL_INTERVAL_SECOND:
            return 9;
        case SQL_INTERVAL_DAY_TO_MINUTE:
            return 8;
        case SQL_INTERVAL_DAY_TO_SECOND:
            return 18;
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            return 12;
        case SQL_GUID:
            return 36;
        case SQL_BIT:
            return 1;
        case SQL_TINYINT:
            return 3;
        case SQL_BIGINT:
            return in_isUnsigned ? 20 : 19;
        default:
            return 0;
    }
}

orvex_wstring SqlDataTypeUtilities::GetStringForSqlType(std::int16_t in_sqlType) const
{
    switch (in_sqlType)
    {
#define ORVEX_TDW_NAME_CASE(suffix, code) case code: return TN_##suffix;
        ORVEX_TDW_SQL_TYPE_NAMES(ORVEX_TDW_NAME_CASE)
#undef ORVEX_TDW_NAME_CASE
        default:
            return TN_UNKNOWN;
    }
}

orvex_wstring SqlDataTypeUtilities::GetStringForTDWType(TDWType in_type) const
{
    switch (in_type)
    {
#define ORVEX_TDW_ENUMERATOR_CASE(e, code, name, defaultC) case e: return orvex_wstring(#e);
        ORVEX_TDW_SQL_TYPES(ORVEX_TDW_ENUMERATOR_CASE)
#undef ORVEX_TDW_ENUMERATOR_CASE
        default:
            return orvex_wstring("TDW_SQL_NOTYPE");
    }
}

std::int16_t SqlDataTypeUtilities::GetTypeForSqlTypeString(orvex_wstring in_typeName) const
{
    in_typeName.Trim();
    const auto found = m_sqlTypeMap.find(in_typeName);
    return (m_sqlTypeMap.end() == found) ? 0 : found->second;
}

TDWType SqlDataTypeUtilities::GetTDWTypeForSQLType(std::int16_t in_sqlType, bool in_isSigned) const
{
    switch (in_sqlType)
    {
        case SQL_TINYINT:
            return in_isSigned ? TDW_SQL_STINYINT : TDW_SQL_UTINYINT;
        case SQL_SMALLINT:
            return in_isSigned ? TDW_SQL_SSMALLINT : TDW_SQL_USMALLINT;
        case SQL_INTEGER:
            return in_isSigned ? TDW_SQL_SINTEGER : TDW_SQL_UINTEGER;
        case SQL_BIGINT:
            return in_isSigned ? TDW_SQL_SBIGINT : TDW_SQL_UBIGINT;
        default:
            return TypeConversionInfo::GetTDWTypeForSqlCode(in_sqlType);
    }
}

std::int16_t SqlDataTypeUtilities::GetDBTYPEForSQLType(std::int16_t in_sqlType, bool in_isSigned) const
{
    switch (in_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_DAY_TO_MINUTE:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            return 129;
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return 130;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return 128;
        case SQL_NUMERIC:
            return 131;
        case SQL_DECIMAL:
            return 14;
        case SQL_INTEGER:
            return in_isSigned ? 3 : 19;
        case SQL_SMALLINT:
            return in_isSigned ? 2 : 18;
        case SQL_TINYINT:
            return in_isSigned ? 16 : 17;
        case SQL_BIGINT:
            return in_isSigned ? 20 : 21;
        case SQL_FLOAT:
        case SQL_REAL:
            return 4;
        case SQL_DOUBLE:
            return 5;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return 133;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return 134;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return 135;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
            return 3;
        case SQL_GUID:
            return 72;
        case SQL_BIT:
            return 11;
        default:
            return 0;
    }
}

std::int16_t SqlDataTypeUtilities::GetVerboseTypeFromConciseType(std::int16_t in_sqlType) const
{
    switch (in_sqlType)
    {
        case SQL_DATE:
        case SQL_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
            return SQL_DATETIME;
        default:
            return ((SQL_INTERVAL_YEAR <= in_sqlType) && (in_sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND))
                ? static_cast<std::int16_t>(SQL_INTERVAL)
                : in_sqlType;
    }
}

std::int16_t SqlDataTypeUtilities::GetIntervalCodeFromConciseType(std::int16_t in_sqlType) const
{
    switch (in_sqlType)
    {
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return SQL_CODE_DATE;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return SQL_CODE_TIME;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return SQL_CODE_TIMESTAMP;
        default:
            return ((SQL_INTERVAL_YEAR <= in_sqlType) && (in_sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND))
                ? static_cast<std::int16_t>(in_sqlType - 100)
                : 0;
    }
}

}} // namespace Orvex::Support
