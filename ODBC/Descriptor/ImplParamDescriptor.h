// The implementation parameter descriptor: the SQL side of every parameter, and the
// statement's parameter manager and modifier towards the data store.
#ifndef ORVEX_ODBC_IMPLPARAMDESCRIPTOR_H
#define ORVEX_ODBC_IMPLPARAMDESCRIPTOR_H

#include "DSI/IParameterManager.h"
#include "DSI/IParameterModifier.h"
#include "Descriptor/Descriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"

#include <memory>
#include <vector>

namespace Orvex {
namespace DSI {
class IQueryExecutor;
} // namespace DSI

namespace ODBC {

// These types appear below only as pointers, references or template arguments, so a forward
// declaration is enough for a file that includes this header.
class AutoPopulateParamSource;
class DescriptorContext;
class ExecuteParamSource;
class PushParamSource;
class Statement;

// Record numbers are unsigned 16-bit throughout the interface, so a negative SQLSMALLINT passed in
// without a check arrives as a large number: -1 becomes 65535.
class ImplParamDescriptor : public Descriptor, public DSI::IParameterManager, public DSI::IParameterModifier
{
public:
    // The values exclude one another and are not bit flags: m_callbackState holds one of them at a
    // time, so compare with == and do not mask.
    enum CallbackState
    {
        NOT_IN_POPULATE_OR_UPDATE_PARAMETERS = 0,
        POPULATING_PARAMETERS = 1,
        UPDATING_PARAMETERS = 2
    };

    ImplParamDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        Statement* in_statement);

    // Over a context of the caller's (not owned).
    ImplParamDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        DescriptorContext& in_context);

    // Has to be defined where DescriptorContext is a complete type, because m_ownedContext deletes
    // it through unique_ptr and this header only forward-declares it.
    ~ImplParamDescriptor() override;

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
    bool IsUsedWhileDataAwaited() override;

    // IParameterManager, IParameterModifier.
    DSI::IParameterSource* RegisterParameter(std::uint16_t in_number) override;
    DSI::IParameterSource* GetParameter(std::uint16_t in_number) override;

    void PopulateParameters(DSI::IQueryExecutor& in_executor);
    void UpdateParameters(DSI::IQueryExecutor& in_executor, std::uint16_t in_numParams);

    // Overloads the GetRecord above that copies fields out to the application; this one hands back
    // the record object, and the argument count alone selects between them.
    ImplParamDescriptorRecord* GetRecord(std::uint16_t in_recNumber) const;
    // Goes through the virtual DynamicHasRecord, so both names give the same answer even if a
    // subclass overrides that test.
    bool HasRecord(std::uint16_t in_recNumber) const { return DynamicHasRecord(in_recNumber); }
    ImplParamDescriptorRecord* FindRecord(std::uint16_t in_recNumber) const;
    // 07009 beyond the table.
    ImplParamDescriptorRecord* GetRecordOrDefault(std::uint16_t in_recNumber) const;
    ImplParamDescriptorRecord* FindOrCreateRecord(std::uint16_t in_recNumber);
    void UpdateCount();
    ImplParamDescriptorRecord* CheckValidCustomFieldForRecord(std::uint16_t in_recNumber, std::int16_t in_fieldId) const;
    void CheckSequentialRecordsAndConsistency(std::uint16_t in_count);
    // Caller-owned sources over record n, which must exist.
    ExecuteParamSource* MakeNewExecuteParamSource(std::uint16_t in_recNumber, bool in_hasInput);
    PushParamSource* MakeNewPushParamSource(std::uint16_t in_recNumber);
    void DropRecords();

    CallbackState GetCallbackState() const { return m_callbackState; }
    // Signed, unlike the record numbers. Comparing the two promotes both to int and works, but
    // casting a count of -1 to uint16_t would give 65535.
    std::int16_t GetCount() const { return m_header.m_count; }
    // The header field is untyped and the cast supplies the element type. ODBC lets an application
    // leave this pointer null, so test it before indexing.
    SQLUSMALLINT* GetArrayStatusPtr() const { return static_cast<SQLUSMALLINT*>(m_header.m_arrayStatusPtr); }
    SQLULEN* GetRowsProcessedPtr() const { return static_cast<SQLULEN*>(m_header.m_rowsProcessedPtr); }
    // Dereferences without a test, so m_context must be set by the time any constructor has
    // finished.
    DescriptorContext& GetContext() const { return *m_context; }

private:
    // Taking the unique_ptr by value means the caller gives up the context for good, in contrast
    // to the public constructor that takes a reference.
    ImplParamDescriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        std::unique_ptr<DescriptorContext> in_ownedContext);

    void ResizeSources(std::uint16_t in_count);
    void ClearSources();
    void ApplyCount();

    // Declared before m_context and m_defaultRecord, so it is initialised before them and
    // destroyed after them. Keep this order if either depends on an owned context.
    std::unique_ptr<DescriptorContext> m_ownedContext;
    DescriptorContext* m_context;
    // Raw pointers: shrinking or clearing the vector destroys no record, so code that removes an
    // entry must deal with the object itself.
    std::vector<ImplParamDescriptorRecord*> m_records;
    // Held by value, so it is built with the descriptor, and its constructor needs a connection
    // that can already supply a type metadata factory.
    ImplParamDescriptorRecord m_defaultRecord;
    std::vector<AutoPopulateParamSource*> m_sources;
    CallbackState m_callbackState;
    // Unsigned and separate from m_header.m_count, which is signed; changing one does not change
    // the other.
    std::uint16_t m_numParameters;
};

} // namespace ODBC
} // namespace Orvex

#endif
