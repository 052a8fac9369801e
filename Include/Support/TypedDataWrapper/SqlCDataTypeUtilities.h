// Questions about bare ODBC C type codes. The composite answers call the simple ones through
// the virtual table.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATATYPEUTILITIES_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATATYPEUTILITIES_H

#include <cstdint>

#include "Support/TypedDataWrapper/TypeMetadata.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SqlCTypeMetadata;
class SqlTypeMetadata;

class SqlCDataTypeUtilities
{
public:
    SqlCDataTypeUtilities();
    SqlCDataTypeUtilities(const SqlCDataTypeUtilities&) = delete;
    SqlCDataTypeUtilities& operator=(const SqlCDataTypeUtilities&) = delete;
    virtual ~SqlCDataTypeUtilities();

    virtual bool IsCharacterOrBinaryType(std::int16_t in_cType) const;
    virtual bool IsApproximateNumericType(std::int16_t in_cType) const;
    virtual bool IsExactNumericType(std::int16_t in_cType) const;
    virtual bool IsDatetimeType(std::int16_t in_cType) const;
    virtual bool IsIntegerType(std::int16_t in_cType) const;
    virtual bool IsIntervalType(std::int16_t in_cType) const;
    virtual bool IsSupportedCustomType(std::int16_t in_cType) const;
    virtual bool IsSupportedCustomMetadataField(std::int16_t in_cType, std::int16_t in_fieldId) const;
    // ATTR_UINT32 (4).
    virtual AttributeType GetCustomMetadataFieldType(std::int16_t in_fieldId) const;
    virtual bool IsTimeType(std::int16_t in_cType) const;
    // The ODBC name of a standard code; any other code (SQL_C_GUID and SQL_C_DEFAULT included)
    // as decimal text.
    virtual orvex_wstring GetStringForCType(std::int16_t in_cType) const;
    virtual bool RequiresPrecision(std::int16_t in_cType) const;
    // True for the explicitly unsigned codes only.
    virtual bool IsUnsigned(std::int16_t in_cType) const;
    // Whether the SQL type should take its signedness from the C buffer, and which.
    virtual bool ChangeSignedness(
        const SqlCTypeMetadata& in_cMetadata,
        const SqlTypeMetadata& in_sqlMetadata,
        bool& out_isUnsigned) const;
};

}} // namespace Orvex::Support

#endif
