// One record of an application descriptor: an application buffer described by a C type,
// kept in a pooled SqlCData.
#ifndef ORVEX_ODBC_APPDESCRIPTORRECORD_H
#define ORVEX_ODBC_APPDESCRIPTORRECORD_H

#include "Descriptor/DescriptorRecord.h"
#include "Support/TypedDataWrapper/SqlCData.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class IWarningListener;
class SqlCData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC {

class AppDescriptor;

class AppDescriptorRecord : public DescriptorRecord
{
public:
    // in_owner null: the descriptor's default record.
    AppDescriptorRecord(DSI::IConnection* in_connection, AppDescriptor* in_owner, std::uint16_t in_recNumber);
    ~AppDescriptorRecord() override;

    AppDescriptorRecord(const AppDescriptorRecord&) = delete;
    AppDescriptorRecord& operator=(const AppDescriptorRecord&) = delete;

    bool IsLegalGeneralType(std::int16_t in_type) const override;
    bool SetConciseType(std::int16_t in_conciseType) override;

    void SetField(Support::IWarningListener* in_listener, std::int16_t in_fieldId, void* in_value, SQLINTEGER in_length);
    void GetField(
        Support::IWarningListener* in_listener,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_length,
        bool in_lengthsInChars) const;

    static bool IsSupportedField(std::int16_t in_fieldId);
    static bool IsSupportedSDKField(std::int16_t in_fieldId);

    void GetCustomField(
        Support::IWarningListener* in_listener,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_length,
        bool in_lengthsInChars) const;
    void SetCustomField(Support::IWarningListener* in_listener, std::int16_t in_fieldId, void* in_value, SQLINTEGER in_length);

    void OnTypeAssociatedFieldSet(bool in_changed);
    // Tells the descriptor when the record has become bound or unbound (its data pointer set or
    // cleared, or let go by another field) since it last told it.
    void NoticeBinding();
    void OverrideEncodingIfNeeded(const Support::SqlTypeMetadata& in_sqlType);
    // Of a SQL_C_DEFAULT record: takes the size of the C type it stands for with in_sqlType as its
    // element size when that type is of fixed length.
    void ResolveDefaultElementSize(const Support::SqlTypeMetadata& in_sqlType);
    // Positions the record on row in_row (1-based) of a bound array.
    void SetOffset(SQLULEN in_row, SQLLEN in_bindOffset, SQLULEN in_bindType);
    // Positions the record on row in_row (1-based) of the array that the last SetOffset described.
    void MoveToRow(SQLULEN in_row)
    {
        m_lengthOffset = RowLengthOffset(in_row);
        m_data->SetOffset(RowDataOffset(in_row));
    }
    // Where row in_row (1-based) of that array is, without moving the record: the data offset,
    // and the indicator and octet length addresses (null without the pointer).
    SQLULEN RowDataOffset(SQLULEN in_row) const
    {
        return static_cast<SQLULEN>(m_bindOffset + m_dataStride * static_cast<SQLLEN>(in_row - 1));
    }
    SQLLEN* RowIndicatorPtr(SQLULEN in_row) const { return AtOffset(m_indicatorPtr, RowLengthOffset(in_row)); }
    SQLLEN* RowOctetLengthPtr(SQLULEN in_row) const { return AtOffset(m_octetLengthPtr, RowLengthOffset(in_row)); }

    Support::SqlCData& GetSqlCData() const { return *m_data; }
    std::int16_t GetConciseType() const;
    SQLPOINTER GetDataPtr() const;
    SQLLEN* GetIndicatorPtr() const { return m_indicatorPtr; }
    SQLLEN* GetOctetLengthPtr() const { return m_octetLengthPtr; }
    // The current row's values' addresses; null without the pointer.
    SQLLEN* GetIndicatorPtrAtOffset() const { return AtLengthOffset(m_indicatorPtr); }
    SQLLEN* GetOctetLengthPtrAtOffset() const { return AtLengthOffset(m_octetLengthPtr); }
    // The current row's data address; null without a data pointer.
    unsigned char* GetDataPtrAtOffset() const;
    SQLLEN GetLengthOffset() const { return m_lengthOffset; }
    SQLLEN GetLengthStride() const { return m_lengthStride; }
    SQLLEN GetDataStride() const { return m_dataStride; }
    SQLLEN GetBindOffset() const { return m_bindOffset; }
    std::uint16_t GetRecordNumber() const { return m_recNumber; }
    // The element size of column-wise binding: the fixed size (of SQL_C_DEFAULT, the one it was
    // last resolved to), else the octet length.
    SQLLEN GetElementSize() const;

private:
    void NotifyChanged();
    SQLLEN* AtLengthOffset(SQLLEN* in_pointer) const { return AtOffset(in_pointer, m_lengthOffset); }
    SQLLEN RowLengthOffset(SQLULEN in_row) const { return m_bindOffset + m_lengthStride * static_cast<SQLLEN>(in_row - 1); }
    static SQLLEN* AtOffset(SQLLEN* in_pointer, SQLLEN in_offset)
    {
        return (nullptr == in_pointer)
            ? nullptr
            : reinterpret_cast<SQLLEN*>(reinterpret_cast<unsigned char*>(in_pointer) + in_offset);
    }

    Support::SqlCData* m_data;
    SQLLEN* m_indicatorPtr;
    SQLLEN* m_octetLengthPtr;
    SQLLEN m_bindOffset;
    SQLLEN m_lengthOffset;
    SQLLEN m_lengthStride;
    SQLLEN m_dataStride;
    // The fixed size SQL_C_DEFAULT was last resolved to, 0 for none.
    SQLLEN m_defaultElementSize;
    AppDescriptor* m_owner;
    std::uint16_t m_recNumber;
    // Whether the record had a data pointer when it last told the descriptor.
    bool m_noticedBound;
};

} // namespace ODBC
} // namespace Orvex

#endif
