// Questions about bare ODBC SQL type codes. The composite answers call the simple ones through
// the virtual table, so a driver's override of one changes them too.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATATYPEUTILITIES_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATATYPEUTILITIES_H

#include <cstdint>
#include <map>

#include "Support/TypedDataWrapper/TypeMetadata.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SqlDataTypeUtilities
{
public:
    SqlDataTypeUtilities();
    SqlDataTypeUtilities(const SqlDataTypeUtilities&) = delete;
    SqlDataTypeUtilities& operator=(const SqlDataTypeUtilities&) = delete;
    virtual ~SqlDataTypeUtilities();

    virtual bool IsAnyCharacterType(std::int16_t in_sqlType) const;
    virtual bool IsApproximateNumericType(std::int16_t in_sqlType) const;
    virtual bool IsBinaryType(std::int16_t in_sqlType) const;
    virtual bool IsCharacterType(std::int16_t in_sqlType) const;
    virtual bool IsCharacterOrBinaryType(std::int16_t in_sqlType) const;
    virtual bool IsDatetimeType(std::int16_t in_sqlType) const;
    virtual bool IsExactNumericType(std::int16_t in_sqlType) const;
    virtual bool IsIntegerType(std::int16_t in_sqlType) const;
    virtual bool IsIntervalType(std::int16_t in_sqlType) const;
    virtual bool IsLOBType(std::int16_t in_sqlType) const;
    virtual bool IsNumericType(std::int16_t in_sqlType) const;
    virtual bool IsSupportedCustomType(std::int16_t in_sqlType) const;
    // SQL_BIT is not among the supported types.
    virtual bool IsSupportedType(std::int16_t in_sqlType) const;
    virtual bool IsTimeType(std::int16_t in_sqlType) const;
    virtual bool IsGUIDType(std::int16_t in_sqlType) const;
    virtual bool IsWideCharacterType(std::int16_t in_sqlType) const;
    virtual bool IsSupportedCustomMetadataField(std::int16_t in_sqlType, std::int16_t in_fieldId) const;
    // ATTR_UINT32 (4).
    virtual AttributeType GetCustomMetadataFieldType(std::int16_t in_fieldId) const;
    // 0 for the codes whose size depends on the description (FLOAT, NUMERIC, TIME, text...).
    virtual std::int32_t GetColumnSizeForSqlType(std::int16_t in_sqlType, bool in_isUnsigned) const;
    // The "SQL_" name of the code, or "UNKNOWN".
    virtual orvex_wstring GetStringForSqlType(std::int16_t in_sqlType) const;
    // The enumerator's name for SQL values, "TDW_SQL_NOTYPE" for every other value.
    virtual orvex_wstring GetStringForTDWType(TDWType in_type) const;

    // The code of a trimmed "SQL_" name (exact case), 0 when unknown.
    std::int16_t GetTypeForSqlTypeString(orvex_wstring in_typeName) const;
    // The SQL-side value of a code; the integers by in_isSigned; TDW_SQL_NOTYPE when unknown.
    TDWType GetTDWTypeForSQLType(std::int16_t in_sqlType, bool in_isSigned) const;
    // The OLE DB type code reported by catalog adapters; 0 when none.
    std::int16_t GetDBTYPEForSQLType(std::int16_t in_sqlType, bool in_isSigned) const;
    // 9 for the date and time codes, 10 for the intervals, else the code.
    std::int16_t GetVerboseTypeFromConciseType(std::int16_t in_sqlType) const;
    // 1 to 3 for date, time, timestamp; the interval code minus 100; else 0.
    std::int16_t GetIntervalCodeFromConciseType(std::int16_t in_sqlType) const;

private:
    void InitializeSqlTypeMap();

    std::map<orvex_wstring, std::int16_t> m_sqlTypeMap;
};

}} // namespace Orvex::Support

#endif
