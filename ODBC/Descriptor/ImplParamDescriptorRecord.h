// One record of the implementation parameter descriptor: a parameter's SQL type, direction,
// name and nullability.
#ifndef ORVEX_ODBC_IMPLPARAMDESCRIPTORRECORD_H
#define ORVEX_ODBC_IMPLPARAMDESCRIPTORRECORD_H

#include "Descriptor/DescriptorRecord.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class AttributeData;
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC {

class ImplParamDescriptorRecord : public DescriptorRecord
{
public:
    ImplParamDescriptorRecord(DSI::IConnection* in_connection, std::uint16_t in_recNumber);
    ImplParamDescriptorRecord(const ImplParamDescriptorRecord& in_other);
    ~ImplParamDescriptorRecord() override;

    ImplParamDescriptorRecord& operator=(const ImplParamDescriptorRecord&) = delete;

    bool IsLegalGeneralType(std::int16_t in_type) const override;
    bool SetConciseType(std::int16_t in_conciseType) override;

    void SetField(std::int16_t in_fieldId, void* in_value, SQLINTEGER in_length);
    void GetField(
        Support::IWarningListener* in_listener,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_length,
        bool in_lengthsInChars) const;

    static bool IsSupportedField(std::int16_t in_fieldId);
    static bool IsSupportedSDKField(std::int16_t in_fieldId);

    Support::AttributeData* GetCustomField(std::int16_t in_fieldId) const;
    void GetCustomField(
        Support::IWarningListener* in_listener,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_length,
        bool in_lengthsInChars) const;
    void SetCustomField(std::int16_t in_fieldId, Support::AutoPtr<Support::AttributeData> in_value);
    void SetCustomField(std::int16_t in_fieldId, void* in_value, SQLINTEGER in_length);

    const Support::orvex_wstring& GetName() const { return m_name; }
    void SetName(const Support::orvex_wstring& in_name);
    std::uint16_t GetRecordNumber() const { return m_recNumber; }
    void SetBindingChanged(bool in_changed) { m_bindingChanged = in_changed; }
    bool HasBindingChanged() const { return m_bindingChanged; }
    // 1, 2 or 4.
    std::int16_t GetParameterType() const;
    Support::SqlTypeMetadata* GetMetadata() const { return m_metadata.Get(); }
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata);
    void OnFieldSet();

    std::int16_t GetNullable() const { return m_nullable; }
    std::int32_t GetCaseSensitive() const { return m_caseSensitive; }
    std::int16_t GetUnnamed() const { return m_unnamed; }

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    std::int16_t m_parameterType;
    std::int16_t m_nullable;
    std::int32_t m_caseSensitive;
    Support::orvex_wstring m_name;
    std::int16_t m_unnamed;
    std::uint16_t m_recNumber;
    bool m_bindingChanged;
    std::int32_t m_envOdbcVersion;
};

} // namespace ODBC
} // namespace Orvex

#endif
