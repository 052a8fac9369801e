// A source that carries a value: owns a SQL value holder; every setter is refused.
#ifndef ORVEX_ODBC_DATAPARAMSOURCE_H
#define ORVEX_ODBC_DATAPARAMSOURCE_H

#include "Descriptor/ImplParamSource.h"

namespace Orvex {
namespace ODBC {

class DataParamSource : public ImplParamSource
{
public:
    ~DataParamSource() override;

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
    void SetCustomField(std::int16_t in_fieldId, Support::AutoPtr<Support::AttributeData> in_value) override;

    bool IsNull() override;
    bool IsInputDefaultValue() override;

    Support::SqlData* GetSqlData() const { return m_sqlData; }
    void SetInputDefault(bool in_isDefault) { m_isInputDefault = in_isDefault; }

protected:
    DataParamSource(ImplParamDescriptorRecord& in_record, bool in_clone);

    Support::SqlData* m_sqlData;
    bool m_isInputDefault;
};

} // namespace ODBC
} // namespace Orvex

#endif
