// The implementation row descriptor: a read-only view on the current result's columns.
#ifndef ORVEX_ODBC_IMPLROWDESCRIPTOR_H
#define ORVEX_ODBC_IMPLROWDESCRIPTOR_H

#include "Descriptor/Descriptor.h"

#include <memory>

namespace Orvex {
namespace DSI {
class IColumn;
class IColumns;
} // namespace DSI

namespace ODBC {

class DescriptorContext;
class Statement;

class ImplRowDescriptor : public Descriptor
{
public:
    ImplRowDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        Statement* in_statement);

    // Over a context of the caller's (not owned).
    ImplRowDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        DescriptorContext& in_context);

    ~ImplRowDescriptor() override;

    void GetField(
        Support::IWarningListener* in_listener,
        std::uint16_t in_recNumber,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength,
        bool in_lengthsInChars) const override;
    void SetField(std::uint16_t in_recNumber, std::int16_t in_fieldId, void* in_value, SQLINTEGER in_bufferLength) override;
    bool DynamicHasRecord(std::uint16_t in_recNumber) const override;
    void CopyDesc(const Descriptor& in_source) override;
    void GetRecord(
        Support::IWarningListener* in_listener,
        std::uint16_t in_recNumber,
        SQLWCHAR* out_name,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_nameLength,
        SQLSMALLINT* out_type,
        SQLSMALLINT* out_subType,
        SQLLEN* out_length,
        SQLSMALLINT* out_precision,
        SQLSMALLINT* out_scale,
        SQLSMALLINT* out_nullable) const override;
    void SetRecord(
        std::uint16_t in_recNumber,
        SQLSMALLINT in_type,
        SQLSMALLINT in_subType,
        SQLLEN in_length,
        SQLSMALLINT in_precision,
        SQLSMALLINT in_scale,
        SQLPOINTER in_dataPtr,
        SQLLEN* in_stringLengthPtr,
        SQLLEN* in_indicatorPtr) override;
    void RejectReadOnlyField(std::int16_t in_fieldId) const override;
    bool IsSupportedHeaderField(std::int16_t in_fieldId) const override;
    bool IsUsedWhileDataAwaited() override;

    // Null: a result without columns.
    void PopulateRecords(const DSI::IColumns* in_columns);
    void Reset();
    bool HasRecord(std::uint16_t in_recNumber) const { return DynamicHasRecord(in_recNumber); }
    // NoDataException "DescRecNotFound" outside 1..count.
    DSI::IColumn* GetColumn(std::uint16_t in_recNumber) const;
    void GetRecordField(
        Support::IWarningListener* in_listener,
        DSI::IColumn* in_column,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength,
        bool in_lengthsInChars) const;
    void GetCustomRecordField(
        Support::IWarningListener* in_listener,
        DSI::IColumn* in_column,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength,
        bool in_lengthsInChars) const;
    static bool IsHeaderField(std::int16_t in_fieldId);

    bool IsPopulated() const { return m_isPopulated; }
    std::int16_t GetCount() const { return m_header.m_count; }
    const DSI::IColumns* GetColumns() const { return m_columns; }
    SQLUSMALLINT* GetArrayStatusPtr() const { return static_cast<SQLUSMALLINT*>(m_header.m_arrayStatusPtr); }
    SQLULEN* GetRowsProcessedPtr() const { return static_cast<SQLULEN*>(m_header.m_rowsProcessedPtr); }

private:
    ImplRowDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        std::unique_ptr<DescriptorContext> in_ownedContext);

    SQLINTEGER GetOctetLength(DSI::IColumn* in_column) const;

    std::unique_ptr<DescriptorContext> m_ownedContext;
    DescriptorContext* m_context;
    const DSI::IColumns* m_columns;
    bool m_isPopulated;
};

} // namespace ODBC
} // namespace Orvex

#endif
