// The source the IPD hands the data store while it describes or adjusts parameters: setters
// write the IPD record, value access is refused.
#ifndef ORVEX_ODBC_AUTOPOPULATEPARAMSOURCE_H
#define ORVEX_ODBC_AUTOPOPULATEPARAMSOURCE_H

#include "Descriptor/ImplParamSource.h"

namespace Orvex {
namespace ODBC {

class AutoPopulateParamSource : public ImplParamSource
{
public:
    explicit AutoPopulateParamSource(ImplParamDescriptorRecord& in_record);
    ~AutoPopulateParamSource() override;

    Support::AttributeData* GetCustomField(std::int16_t in_fieldId) override;

    void SetCaseSensitive(bool in_isCaseSensitive) override;
    void SetIntervalPrecision(std::int32_t in_precision) override;
    void SetLength(std::uint64_t in_length) override;
    void SetName(const Support::orvex_wstring& in_name) override;
    void SetParameterType(DSI::DSIParameterType in_type) override;
    void SetPrecision(std::int16_t in_precision) override;
    void SetScale(std::int16_t in_scale) override;
    void SetEncoding(Support::EncodingType in_encoding) override;
    void SetNullable(DSI::DSINullable in_nullable) override;
    void SetSQLType(std::int16_t in_sqlType) override;
    void SetUnnamed(bool in_isUnnamed) override;
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata) override;
    void SetUnsigned(bool in_isUnsigned) override;

    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    bool IsNull() override;
    bool IsInputDefaultValue() override;
    const void* GetInputData(std::uint32_t& out_length) override;
    Support::SqlData* GetInputSqlData() override;
    void SetCustomField(std::int16_t in_fieldId, Support::AutoPtr<Support::AttributeData> in_value) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
