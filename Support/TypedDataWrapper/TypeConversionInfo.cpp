/*
 * Maps ODBC SQL and C type codes to TDWType values and back, names types and answers whether one
 * type converts to another. Macro lists expand into constant tables that are indexed by code or by
 * type value. Questions about custom types go to the type utilities or the converter factory,
 * taken from the instance's own pointers if set and from singletons otherwise. The two code-level
 * conversion checks translate codes inside the map range first and then ask the factory.
 */
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "TDWErrors.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <vector>

namespace Orvex { namespace Support {

namespace {

struct CodeEntry
{
    int code;
    TDWType type;
};

#define ORVEX_TDW_CODE_ENTRY(code, e) {(code), e},
constexpr CodeEntry s_sqlCodes[] = {ORVEX_TDW_SQL_CODE_MAP(ORVEX_TDW_CODE_ENTRY)};
constexpr CodeEntry s_cCodes[] = {ORVEX_TDW_C_CODE_MAP(ORVEX_TDW_CODE_ENTRY)};
#undef ORVEX_TDW_CODE_ENTRY

// Turns a list of code and type pairs into an array indexed by code minus C_TYPE_MIN, so the
// lowest code lands in slot 0 and negative codes need no special handling. Slots that no entry
// claims keep TDW_SQL_NOTYPE, which the lookups treat as unknown. If two entries share a code, the
// later one wins. Each code must lie within the map's range.
template <std::size_t N>
constexpr TypeConversionInfo::CodeMap BuildMap(const CodeEntry (&in_entries)[N])
{
    TypeConversionInfo::CodeMap map{};
    for (std::size_t i = 0; i < map.size(); ++i)
    {
        map[i] = TDW_SQL_NOTYPE;
    }
    for (std::size_t i = 0; i < N; ++i)
    {
        map[static_cast<std::size_t>(in_entries[i].code - TypeConversionInfo::C_TYPE_MIN)] = in_entries[i].type;
    }
    return map;
}

// The code returned for each value 0 to 79, as one table of signed bytes.
#define ORVEX_TDW_CODE_RETURNED_C(e, code, name) static_cast<signed char>(code),
#define ORVEX_TDW_CODE_RETURNED_SQL(e, code, suffix, defaultC) static_cast<signed char>(code),
// C rows come before SQL rows, and that order must match TDWType because the type value is the
// index. The cast to signed char means a code has to fit in -128 to 127 to be returned unchanged.
constexpr signed char s_codeReturned[] = {
    ORVEX_TDW_C_TYPES(ORVEX_TDW_CODE_RETURNED_C) ORVEX_TDW_SQL_TYPES(ORVEX_TDW_CODE_RETURNED_SQL)};
#undef ORVEX_TDW_CODE_RETURNED_C
#undef ORVEX_TDW_CODE_RETURNED_SQL

// The default C value of each value; TDW_C_NOTYPE where there is none.
#define ORVEX_TDW_NO_DEFAULT(e, code, name) TDW_C_NOTYPE,
#define ORVEX_TDW_DEFAULT_C(e, code, suffix, defaultC) defaultC,
constexpr TDWType s_defaultTypes[] = {
    ORVEX_TDW_C_TYPES(ORVEX_TDW_NO_DEFAULT) ORVEX_TDW_SQL_TYPES(ORVEX_TDW_DEFAULT_C)};
#undef ORVEX_TDW_NO_DEFAULT
#undef ORVEX_TDW_DEFAULT_C

#define ORVEX_TDW_C_NAME(e, code, name) name,
constexpr const char* s_cNames[] = {ORVEX_TDW_C_TYPES(ORVEX_TDW_C_NAME)};
#undef ORVEX_TDW_C_NAME

#define ORVEX_TDW_SQL_NAME(e, code, suffix, defaultC) &TN_##suffix,
// Holds addresses, not copies: the TN_ strings are defined in another translation unit and may not
// be constructed yet when this table is initialised, while their addresses are already fixed.
const orvex_wstring* const s_sqlNames[] = {ORVEX_TDW_SQL_TYPES(ORVEX_TDW_SQL_NAME)};
#undef ORVEX_TDW_SQL_NAME

// These stop the build when a list gains or loses a row without the enum following. The second one
// relies on TDW_SQL_CHAR being the first value after the C types.
static_assert(sizeof(s_defaultTypes) / sizeof(s_defaultTypes[0]) == TDW_TYPE_COUNT, "one row per value");
static_assert(sizeof(s_cNames) / sizeof(s_cNames[0]) == TDW_SQL_CHAR, "one name per C value");

}

const TypeConversionInfo::CodeMap TypeConversionInfo::s_sqlToTDWMap = BuildMap(s_sqlCodes);
const TypeConversionInfo::CodeMap TypeConversionInfo::s_cToTDWMap = BuildMap(s_cCodes);
const TypeConversionInfo TypeConversionInfo::s_instance;

const SqlCDataTypeUtilities& TypeConversionInfo::CTypeUtilities() const
{
    return (nullptr != m_cTypeUtils) ? *m_cTypeUtils : SingletonWrapperT<SqlCDataTypeUtilities>::GetInstance();
}

const SqlDataTypeUtilities& TypeConversionInfo::SqlTypeUtilities() const
{
    return (nullptr != m_sqlTypeUtils) ? *m_sqlTypeUtils : SingletonWrapperT<SqlDataTypeUtilities>::GetInstance();
}

bool TypeConversionInfo::IsSupportedSQLType(std::int16_t in_sqlType) const
{
    // Codes from SQL_GUID (-11) to C_TYPE_MAX are answered from the table; those on either side
    // are left to the custom type utilities.
    if ((SQL_GUID <= in_sqlType) && (in_sqlType <= C_TYPE_MAX))
    {
        return TDW_SQL_NOTYPE != GetTDWTypeForSqlCode(in_sqlType);
    }
    return SqlTypeUtilities().IsSupportedCustomType(in_sqlType);
}

bool TypeConversionInfo::IsSupportedCType(std::int16_t in_cType) const
{
    // ODBC sets aside codes from SQL_DRIVER_C_TYPE_BASE upwards for driver-defined C types, so
    // these are looked up as custom types.
    if (in_cType >= SQL_DRIVER_C_TYPE_BASE)
    {
        return CTypeUtilities().IsSupportedCustomType(in_cType);
    }
    return TDW_SQL_NOTYPE != GetTDWTypeForCCode(in_cType);
}

std::int16_t TypeConversionInfo::GetSqlTypeForTDWType(TDWType in_type)
{
    // Each row is one byte, so sizeof counts rows. Subtracting one leaves out the last row, whose
    // value therefore returns 0, as negative and larger values do.
    const std::size_t count = sizeof(s_codeReturned) - 1;   // values 0 to 79
    return ((in_type < 0) || (static_cast<std::size_t>(in_type) >= count)) ? 0 : s_codeReturned[in_type];
}

// Built-in types are named from their value alone. Custom and untyped ones need the concrete
// metadata class, which holds the code or name; if the dynamic_cast finds a different class, the
// result is TN_UNKNOWN.
orvex_wstring TypeConversionInfo::GetNameStringForTypeMetadata(const TypeMetadata* in_metadata) const
{
    ORVEX_ASSERT_THROW(in_metadata);
    const TDWType type = in_metadata->GetTDWType();
    if (TDW_C_CUSTOM == type)
    {
        const SqlCTypeMetadata* cMetadata = dynamic_cast<const SqlCTypeMetadata*>(in_metadata);
        return (nullptr == cMetadata) ? TN_UNKNOWN : CTypeUtilities().GetStringForCType(cMetadata->GetCType());
    }
    if ((TDW_C_CHAR <= type) && (type <= TDW_C_NOTYPE))
    {
        return orvex_wstring(s_cNames[type]);
    }
    if ((TDW_SQL_CHAR <= type) && (type <= TDW_SQL_GUID))
    {
        // The table starts at TDW_SQL_CHAR, so that type reads slot 0.
        return *s_sqlNames[type - TDW_SQL_CHAR];
    }
    const SqlTypeMetadata* sqlMetadata = dynamic_cast<const SqlTypeMetadata*>(in_metadata);
    if ((TDW_SQL_NOTYPE == type) && (nullptr != sqlMetadata))
    {
        return (0 != sqlMetadata->GetUserDataType()) ? sqlMetadata->GetTypeName() : orvex_wstring("SQL_NOTYPE");
    }
    if ((TDW_SQL_CUSTOM == type) && (nullptr != sqlMetadata))
    {
        return SqlTypeUtilities().GetStringForSqlType(sqlMetadata->GetSqlType());
    }
    return TN_UNKNOWN;
}

TDWType TypeConversionInfo::GetCDefaultType(TDWType in_srcTDWType) const
{
    // The range tests must stay ahead of the table read in the last operand. Types without a
    // default, which include the C types, are refused in the same way as values out of range.
    if ((in_srcTDWType < 0) || (in_srcTDWType >= TDW_TYPE_COUNT) || (TDW_C_NOTYPE == s_defaultTypes[in_srcTDWType]))
    {
        ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("in_srcTDWType");
    }
    return s_defaultTypes[in_srcTDWType];
}

}} // namespace Orvex::Support

namespace Orvex { namespace Support {

SqlConverterFactory& TypeConversionInfo::ConverterFactory() const
{
    return (nullptr != m_converterFactory) ? *m_converterFactory : SingletonWrapperT<SqlConverterFactory>::GetInstance();
}

// The upper bound also shuts out TDW_SQL_NOTYPE itself, so the result of a failed lookup cannot
// reach the factory as if it were a type.
bool TypeConversionInfo::CanConvert(TDWType in_source, TDWType in_target) const
{
    if (!((in_source >= 0) && (in_source < TDW_SQL_NOTYPE)))
    {
        ORVEX_THROW_ASSERTION("%s", "in_sourceType >= 0 && in_sourceType < TDW_SQL_NOTYPE");
    }
    if (!((in_target >= 0) && (in_target < TDW_SQL_NOTYPE)))
    {
        ORVEX_THROW_ASSERTION("%s", "in_targetType >= 0 && in_targetType < TDW_SQL_NOTYPE");
    }
    return ConverterFactory().CanConvert(in_source, in_target);
}

// Where IsSupportedSQLType answers false for an unknown code, this throws, with the type's name
// and its number as message parameters.
TDWType TypeConversionInfo::SqlCodeToTDW(std::int16_t in_sqlType) const
{
    const TDWType type = GetTDWTypeForSqlCode(in_sqlType);
    if (TDW_SQL_NOTYPE == type)
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(SqlTypeUtilities().GetStringForSqlType(in_sqlType));
        parameters.push_back(orvex_wstring(std::to_string(in_sqlType)));
        ORVEX_THROW(SupportException(SupportError(OV_ERR_TDW_SQL_TYPE_NOT_FOUND), parameters));
    }
    return type;
}

TDWType TypeConversionInfo::CCodeToTDW(std::int16_t in_cType) const
{
    const TDWType type = GetTDWTypeForCCode(in_cType);
    if (TDW_SQL_NOTYPE == type)
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(CTypeUtilities().GetStringForCType(in_cType));
        parameters.push_back(orvex_wstring(std::to_string(in_cType)));
        ORVEX_THROW(SupportException(SupportError(OV_ERR_TDW_C_TYPE_NOT_FOUND), parameters));
    }
    return type;
}

bool TypeConversionInfo::CanConvertCToSql(std::int16_t in_cType, std::int16_t in_sqlType) const
{
    // Tested first, so a default C type is accepted whatever the SQL type is, even SQL_C_DEFAULT.
    if (SQL_C_DEFAULT == in_cType)
    {
        return true;
    }
    if (SQL_C_DEFAULT == in_sqlType)
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_PARAM_SQL_TYPE)));
    }
    // SQL codes outside the map count as convertible without the factory being asked, so true does
    // not prove that a converter exists.
    if ((in_sqlType < C_TYPE_MIN) || (in_sqlType > C_TYPE_MAX))
    {
        return true;
    }
    const TDWType target = SqlCodeToTDW(in_sqlType);
    // Driver-defined codes branch off here because the range check below would assert on those
    // above the map.
    if (in_cType >= SQL_DRIVER_C_TYPE_BASE)
    {
        return ConverterFactory().CanConvertCustomCTypeToSql(in_cType, target);
    }
    if ((in_cType < C_TYPE_MIN) || (in_cType > C_TYPE_MAX))
    {
        ORVEX_THROW_ASSERTION("%s", "in_cType within the C type map or >= SQL_DRIVER_C_TYPE_BASE");
    }
    const TDWType source = CCodeToTDW(in_cType);
    // A code inside the map can also stand for a custom type. The factory then gets the raw code,
    // since TDW_C_CUSTOM does not tell which custom type is meant.
    if (TDW_C_CUSTOM == source)
    {
        return ConverterFactory().CanConvertCustomCTypeToSql(in_cType, target);
    }
    return CanConvert(source, target);
}

// Follows CanConvertCToSql with the direction reversed, but SQL_C_DEFAULT passed as the SQL type
// has no check of its own here.
bool TypeConversionInfo::CanConvertSqlToC(std::int16_t in_sqlType, std::int16_t in_cType) const
{
    if ((SQL_C_DEFAULT == in_cType) || (in_sqlType < C_TYPE_MIN) || (in_sqlType > C_TYPE_MAX))
    {
        return true;
    }
    const TDWType source = SqlCodeToTDW(in_sqlType);
    if (in_cType >= SQL_DRIVER_C_TYPE_BASE)
    {
        return ConverterFactory().CanConvertSqlToCustomCType(source, in_cType);
    }
    if ((in_cType < C_TYPE_MIN) || (in_cType > C_TYPE_MAX))
    {
        ORVEX_THROW_ASSERTION("%s", "in_cType within the C type map or >= SQL_DRIVER_C_TYPE_BASE");
    }
    const TDWType target = CCodeToTDW(in_cType);
    if (TDW_C_CUSTOM == target)
    {
        return ConverterFactory().CanConvertSqlToCustomCType(source, in_cType);
    }
    return CanConvert(source, target);
}

}} // namespace Orvex::Support
