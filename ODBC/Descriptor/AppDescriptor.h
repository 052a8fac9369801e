// An application descriptor (ARD or APD): the application's bound buffers, with a record
// table, a default record, an identity and change counters that only grow.
#ifndef ORVEX_ODBC_APPDESCRIPTOR_H
#define ORVEX_ODBC_APPDESCRIPTOR_H

#include "DataProcessing/ParameterSets.h"
#include "Descriptor/AppDescriptorRecord.h"
#include "Descriptor/Descriptor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orvex {
namespace ODBC {

class AppDescriptor : public Descriptor
{
public:
    typedef std::array<unsigned char, 16> Identity;

    ~AppDescriptor() override;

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
    void DropRecord(std::uint16_t in_recNumber) override;
    void SetDescField(std::uint16_t in_recNumber, std::int16_t in_fieldId, SQLPOINTER in_value, SQLINTEGER in_bufferLength) override;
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

    // The work of SQLBindCol with a buffer.
    void SqlBindCol(
        std::uint16_t in_column,
        SQLSMALLINT in_cType,
        SQLLEN in_bufferLength,
        SQLPOINTER in_dataPtr,
        SQLLEN* in_octetLengthPtr,
        SQLLEN* in_indicatorPtr);

    AppDescriptorRecord* GetRecord(std::uint16_t in_recNumber) const;
    bool HasRecord(std::uint16_t in_recNumber) const { return DynamicHasRecord(in_recNumber); }
    // NoDataException beyond the table.
    AppDescriptorRecord* GetRecordOrDefault(std::uint16_t in_recNumber) const;
    AppDescriptorRecord* FindOrCreateRecord(std::uint16_t in_recNumber);
    std::uint16_t GetNumContiguousBoundRecords() const;
    // 07002 unless records 1..n exist and the count is at least n.
    void CheckSequentialRecords(std::uint16_t in_count) const;
    void UpdateCount();
    AppDescriptorRecord* CheckValidCustomFieldForRecord(std::uint16_t in_recNumber, std::int16_t in_fieldId) const;
    // Moves the iterator to the next row (from its current one) whose value of record
    // in_recNumber is data-at-execution.
    bool FindNextDataAtExecParam(ParameterSets::Iterator& io_iterator, std::uint16_t in_recNumber);

    // Record in_recNumber changed a type-associated field.
    void OnRecordChanged(std::uint16_t in_recNumber);

    // A record gained or lost its data pointer, which the change counters do not follow.
    void OnRecordBindingChanged() { ++m_bindingCounter; }

    const Identity& GetIdentity() const { return m_identity; }
    std::uint64_t GetChangeCounter() const { return m_changeCounter; }
    std::uint64_t GetBindingCounter() const { return m_bindingCounter; }
    // 0 for a number without a counter.
    std::uint64_t GetRecordChangeCounter(std::uint16_t in_recNumber) const;
    bool HasBookmarkRecord() const { return m_hasBookmark; }

    // The value SQL_DESC_BIND_OFFSET_PTR points to, latched by the executor and the cursor.
    SQLLEN GetCurrentBindOffset() const { return m_currentBindOffset; }
    void SetCurrentBindOffset(SQLLEN in_offset) { m_currentBindOffset = in_offset; }
    // Latches the bind offset from SQL_DESC_BIND_OFFSET_PTR (0 without one) and returns it.
    SQLLEN LatchBindOffset();

    SQLULEN GetArraySize() const { return m_header.m_arraySize; }
    SQLUSMALLINT* GetArrayStatusPtr() const { return static_cast<SQLUSMALLINT*>(m_header.m_arrayStatusPtr); }
    SQLULEN GetBindType() const { return m_header.m_bindType; }
    std::int16_t GetCount() const { return m_header.m_count; }

protected:
    AppDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        Support::CriticalSection& in_criticalSection,
        Connection* in_parentConnection,
        DSI::IConnection& in_dsiConnection,
        bool in_hasBookmark,
        std::int16_t in_allocType);

private:
    void AdvanceRecordCounter(std::uint16_t in_recNumber);
    void ApplyCount(std::int16_t in_oldCount);
    bool IsRowDataAtExec(const AppDescriptorRecord& in_record, SQLLEN in_lengthOffset) const;

    std::vector<AppDescriptorRecord*> m_records;
    AppDescriptorRecord m_defaultRecord;
    bool m_hasBookmark;
    SQLLEN m_currentBindOffset;
    Identity m_identity;
    std::vector<std::uint64_t> m_recordCounters;
    std::uint64_t m_changeCounter;
    std::uint64_t m_bindingCounter;
};

} // namespace ODBC
} // namespace Orvex

#endif
