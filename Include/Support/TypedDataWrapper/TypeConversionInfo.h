// The maps between ODBC SQL and C type codes and TDWType values, the default C type of each SQL
// type and the type names of messages; one per data-store connection and one process-wide.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPECONVERSIONINFO_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPECONVERSIONINFO_H

#include <array>
#include <cstdint>

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SqlCDataTypeUtilities;
class SqlConverterFactory;
class SqlDataTypeUtilities;
class TypeMetadata;

class TypeConversionInfo
{
public:
    // The maps cover the ODBC codes C_TYPE_MIN to C_TYPE_MAX, at index code - C_TYPE_MIN.
    static const std::int16_t C_TYPE_MIN = -28;
    static const std::int16_t C_TYPE_MAX = 113;
    static const std::size_t MAP_SIZE = C_TYPE_MAX - C_TYPE_MIN + 1;
    typedef std::array<TDWType, MAP_SIZE> CodeMap;

    // The process-wide default: no utilities and no converter factory of its own.
    constexpr TypeConversionInfo()
        : m_converterFactory(nullptr), m_cTypeUtils(nullptr), m_sqlTypeUtils(nullptr)
    {
    }
    // A connection's instance over its own utilities and converter factory (not owned).
    constexpr TypeConversionInfo(
        SqlCDataTypeUtilities* in_cTypeUtils,
        SqlDataTypeUtilities* in_sqlTypeUtils,
        SqlConverterFactory* in_converterFactory)
        : m_converterFactory(in_converterFactory), m_cTypeUtils(in_cTypeUtils), m_sqlTypeUtils(in_sqlTypeUtils)
    {
    }

    // Codes outside -11 to 113 go to the SQL utilities' custom hook.
    bool IsSupportedSQLType(std::int16_t in_sqlType) const;
    // Codes of 16384 and above go to the C utilities' custom hook; other unmapped codes are false.
    bool IsSupportedCType(std::int16_t in_cType) const;

    static bool IsSqlType(TDWType in_type) { return in_type > TDW_C_NOTYPE; }

    // The ODBC code of a value; 0 for the SQL intervals, the special values and above 79.
    static std::int16_t GetSqlTypeForTDWType(TDWType in_type);

    // The type name used in messages. A null description fails the assertion.
    orvex_wstring GetNameStringForTypeMetadata(const TypeMetadata* in_metadata) const;

    // The default C value of a SQL value; InvalidArgumentException for values without one.
    TDWType GetCDefaultType(TDWType in_srcTDWType) const;

    // Whether a converter exists for the pair (input parameters: application buffer to SQL).
    bool CanConvertCToSql(std::int16_t in_cType, std::int16_t in_sqlType) const;
    // The same for output parameters and result columns.
    bool CanConvertSqlToC(std::int16_t in_sqlType, std::int16_t in_cType) const;

    // The two maps, shared by every instance: unmapped codes hold TDW_SQL_NOTYPE.
    static const CodeMap& GetSqlToTDWMap() { return s_sqlToTDWMap; }
    static const CodeMap& GetCToTDWMap() { return s_cToTDWMap; }
    // The mapped value of a code; TDW_SQL_NOTYPE outside the maps.
    static TDWType GetTDWTypeForSqlCode(std::int16_t in_sqlType) { return Lookup(s_sqlToTDWMap, in_sqlType); }
    static TDWType GetTDWTypeForCCode(std::int16_t in_cType) { return Lookup(s_cToTDWMap, in_cType); }

    SqlConverterFactory* GetConverterFactory() const { return m_converterFactory; }
    SqlCDataTypeUtilities* GetCTypeUtilities() const { return m_cTypeUtils; }
    SqlDataTypeUtilities* GetSqlTypeUtilities() const { return m_sqlTypeUtils; }

    // The process-wide default instance.
    static const TypeConversionInfo s_instance;

private:
    static TDWType Lookup(const CodeMap& in_map, std::int16_t in_code)
    {
        return ((in_code < C_TYPE_MIN) || (in_code > C_TYPE_MAX))
            ? TDW_SQL_NOTYPE
            : in_map[static_cast<std::size_t>(in_code - C_TYPE_MIN)];
    }

    // Own utilities, else the process-wide ones.
    SqlConverterFactory& ConverterFactory() const;
    bool CanConvert(TDWType in_source, TDWType in_target) const;
    TDWType SqlCodeToTDW(std::int16_t in_sqlType) const;
    TDWType CCodeToTDW(std::int16_t in_cType) const;
    const SqlCDataTypeUtilities& CTypeUtilities() const;
    const SqlDataTypeUtilities& SqlTypeUtilities() const;

    static const CodeMap s_sqlToTDWMap;
    static const CodeMap s_cToTDWMap;

    SqlConverterFactory* m_converterFactory;
    SqlCDataTypeUtilities* m_cTypeUtils;
    SqlDataTypeUtilities* m_sqlTypeUtils;
};

}} // namespace Orvex::Support

#endif
