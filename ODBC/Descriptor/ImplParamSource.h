// A parameter source over one IPD record: the metadata getters every source kind shares.
#ifndef ORVEX_ODBC_IMPLPARAMSOURCE_H
#define ORVEX_ODBC_IMPLPARAMSOURCE_H

#include "DSI/IParameterSource.h"

namespace Orvex {
namespace ODBC {

class ImplParamDescriptorRecord;

class ImplParamSource : public DSI::IParameterSource
{
public:
    ~ImplParamSource() override;

    std::int32_t GetIntervalPrecision() override;
    std::uint64_t GetLength() override;
    const Support::orvex_wstring& GetName() override;
    std::int32_t GetNumPrecRadix() override;
    std::int64_t GetOctetLength() override;
    DSI::DSIParameterType GetParameterType() override;
    std::int16_t GetPrecision() override;
    std::int16_t GetScale() override;
    Support::EncodingType GetEncoding() override;
    std::int16_t GetSqlType() override;
    std::int16_t GetDataSourceType() override;
    DSI::DSINullable IsNullable() override;
    bool IsUnsigned() override;
    std::uint16_t GetParameterNumber() override;
    bool IsCaseSensitive() override;
    bool IsUnnamed() override;
    Support::SqlTypeMetadata* GetMetadata() override;
    Support::AttributeData* GetCustomField(std::int16_t in_fieldId) override;
    bool HasBindingChanged() override;

    ImplParamDescriptorRecord& GetIpdRecord() const { return *m_record; }

protected:
    // in_clone: work on an owned copy of the record.
    ImplParamSource(ImplParamDescriptorRecord& in_record, bool in_clone);
    // Refused for a source with a clone (std::runtime_error).
    ImplParamSource(const ImplParamSource& in_other);
    ImplParamSource& operator=(const ImplParamSource&) = delete;

    ImplParamDescriptorRecord* m_clone;
    ImplParamDescriptorRecord* m_record;
    bool m_bindingChanged;
};

} // namespace ODBC
} // namespace Orvex

#endif
