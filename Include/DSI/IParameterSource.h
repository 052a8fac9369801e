// One parameter of one parameter set: its description, the setters the data store uses while
// it describes a prepared statement's parameters, and the value access of an execution.
#pragma once

#include "DSI/IParameterMetadata.h"
#include "Support/AutoPtr.h"

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class IParameterSource : public IParameterMetadata
{
public:
    ~IParameterSource() override {}

    virtual void SetCaseSensitive(bool in_isCaseSensitive) = 0;
    virtual void SetIntervalPrecision(std::int32_t in_precision) = 0;
    virtual void SetLength(std::uint64_t in_length) = 0;
    virtual void SetName(const Support::orvex_wstring& in_name) = 0;
    virtual void SetParameterType(DSIParameterType in_type) = 0;
    virtual void SetPrecision(std::int16_t in_precision) = 0;
    virtual void SetScale(std::int16_t in_scale) = 0;
    virtual void SetEncoding(Support::EncodingType in_encoding) = 0;
    virtual void SetNullable(DSINullable in_nullable) = 0;
    virtual void SetSQLType(std::int16_t in_sqlType) = 0;
    virtual void SetUnnamed(bool in_isUnnamed) = 0;
    // Takes the description over.
    virtual void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata) = 0;
    virtual void SetUnsigned(bool in_isUnsigned) = 0;

    // The holder the data store writes an output value into (not owned by the caller).
    virtual Support::SqlData* GetSqlDataForOutput() = 0;
    virtual bool IsPushedValue() = 0;
    virtual bool IsNull() = 0;
    virtual bool IsInputDefaultValue() = 0;
    // The input value's bytes (not owned) and their count; null for a NULL value.
    virtual const void* GetInputData(std::uint32_t& out_length) = 0;
    virtual Support::SqlData* GetInputSqlData() = 0;
    // Takes the value over.
    virtual void SetCustomField(std::int16_t in_fieldId, Support::AutoPtr<Support::AttributeData> in_value) = 0;
};

} // namespace DSI
} // namespace Orvex
