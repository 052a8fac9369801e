// The description of one statement parameter as the data store reads it.
#pragma once

#include "DSI/DSIParameterType.h"
#include "DSI/IColumn.h"
#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class AttributeData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

enum DSIParameterType : std::int32_t
{
    PARAMETER_TYPE_INPUT = 1,
    PARAMETER_TYPE_INPUT_OUTPUT = 2,
    PARAMETER_TYPE_UNKNOWN = 3,
    PARAMETER_TYPE_OUTPUT = 4,
    PARAMETER_TYPE_RETURN_VALUE = 5
};

class IParameterMetadata
{
public:
    virtual ~IParameterMetadata() {}

    virtual std::int32_t GetIntervalPrecision() = 0;
    virtual std::uint64_t GetLength() = 0;
    virtual const Support::orvex_wstring& GetName() = 0;
    virtual std::int32_t GetNumPrecRadix() = 0;
    virtual std::int64_t GetOctetLength() = 0;
    virtual DSIParameterType GetParameterType() = 0;
    virtual std::int16_t GetPrecision() = 0;
    virtual std::int16_t GetScale() = 0;
    virtual Support::EncodingType GetEncoding() = 0;
    virtual std::int16_t GetSqlType() = 0;
    virtual std::int16_t GetDataSourceType() = 0;
    virtual DSINullable IsNullable() = 0;
    virtual bool IsUnsigned() = 0;
    // 1-based.
    virtual std::uint16_t GetParameterNumber() = 0;
    virtual bool IsCaseSensitive() = 0;
    virtual bool IsUnnamed() = 0;
    // Not owned by the caller.
    virtual Support::SqlTypeMetadata* GetMetadata() = 0;
    // Not owned by the caller; null when the field is not set.
    virtual Support::AttributeData* GetCustomField(std::int16_t in_fieldId) = 0;
    virtual bool HasBindingChanged() = 0;
};

} // namespace DSI
} // namespace Orvex
