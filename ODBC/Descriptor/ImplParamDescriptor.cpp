/*
 * Holds the implementation-side records of a statement's parameters and lets the data store
 * describe them. Records sit in m_records at their own number, with slot 0 kept empty and null
 * standing for a gap, while m_header.m_count follows the highest record. PopulateParameters and
 * UpdateParameters set m_callbackState and call the executor, which calls back into
 * RegisterParameter or GetParameter for sources over the records; afterwards the records are
 * checked and the sources deleted. Methods that lock m_criticalSection call others that lock it
 * again, so the lock must be re-entrant.
 */
#include "Descriptor/ImplParamDescriptor.h"

#include "DSI/CallbackException.h"
#include "DSI/BadStateException.h"
#include "DSI/IConnection.h"
#include "DSI/IQueryExecutor.h"
#include "Descriptor/AutoPopulateParamSource.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/DescriptorHelper.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Descriptor/PushParamSource.h"
#include "Descriptor/StatementDescriptorContext.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <vector>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

[[noreturn]] void ThrowBookmarkNotSupported()
{
    throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, "BookmarkColumnNotSupported");
}

[[noreturn]] void ThrowInvalidField()
{
    throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "InvalidDescFieldIdent");
}

// Wider than the test in SetField: a field known just as an SDK field can be read through
// GetField, but SetField refuses it.
bool IsRecordField(std::int16_t in_fieldId)
{
    return ImplParamDescriptorRecord::IsSupportedField(in_fieldId) ||
        ImplParamDescriptorRecord::IsSupportedSDKField(in_fieldId);
}

// A callback failure keeps the caught error's diagnostic, row and column.
[[noreturn]] void RethrowAsCallback(const ErrorException& in_error)
{
    throw Orvex::DSI::CallbackException(
        in_error.GetLocalizableDiagnostic(), in_error.GetRowNumber(), in_error.GetColumnNumber());
}

orvex_wstring ToWString(std::uint32_t in_value)
{
    return orvex_wstring(std::to_string(in_value));
}

} // namespace

ImplParamDescriptor::ImplParamDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    Statement* in_statement) :
    ImplParamDescriptor(in_messageSource, in_log, std::unique_ptr<DescriptorContext>(new StatementDescriptorContext(*in_statement)))
{
}

// The context is used through a reference first and moved into m_ownedContext in the body. Moving
// the pointer does not move the object, so m_context stays valid; if the delegated constructor
// throws, the parameter still frees the context.
ImplParamDescriptor::ImplParamDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    std::unique_ptr<DescriptorContext> in_ownedContext) :
    ImplParamDescriptor(in_messageSource, in_log, *in_ownedContext)
{
    m_ownedContext = std::move(in_ownedContext);
}

// The caller keeps ownership of the context on this path, and it must outlive the descriptor. The
// vector starts with the empty slot 0, so record n is found at index n without an offset.
ImplParamDescriptor::ImplParamDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    DescriptorContext& in_context) :
    Descriptor(in_messageSource, in_log, in_context.GetCriticalSection(), in_context.GetParentConnection(),
        in_context.GetDSIConnection()),
    m_context(&in_context),
    m_records(1, nullptr),
    m_defaultRecord(&in_context.GetDSIConnection(), 0),
    m_callbackState(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS),
    m_numParameters(0)
{
    m_header.m_allocType = SQL_DESC_ALLOC_AUTO;
}

bool ImplParamDescriptor::IsUsedWhileDataAwaited()
{
    return m_context->IsAwaitingData();
}

ImplParamDescriptor::~ImplParamDescriptor()
{
    // Sources go before the records they were built on.
    ClearSources();
    for (ImplParamDescriptorRecord* record : m_records)
    {
        delete record;
    }
}

void ImplParamDescriptor::ClearSources()
{
    for (AutoPopulateParamSource* source : m_sources)
    {
        delete source;
    }
    m_sources.clear();
}

// The source of parameter n sits at index n - 1, unlike the records. Entries past the new size are
// deleted before the vector forgets them, and new entries are null, meaning that the executor has
// not asked for that parameter yet.
void ImplParamDescriptor::ResizeSources(std::uint16_t in_count)
{
    for (std::size_t i = in_count; i < m_sources.size(); ++i)
    {
        delete m_sources[i];
    }
    m_sources.resize(in_count, nullptr);
}

bool ImplParamDescriptor::DynamicHasRecord(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    return (in_recNumber < m_records.size()) && (nullptr != m_records[in_recNumber]);
}

// For callers that know the record exists: a gap or a number past the end fails the assertion. It
// takes no lock itself; PopulateParameters calls it with the lock held. FindRecord is the variant
// that answers with null.
ImplParamDescriptorRecord* ImplParamDescriptor::GetRecord(std::uint16_t in_recNumber) const
{
    ORVEX_ASSERT_THROW((in_recNumber < m_records.size()) && m_records[in_recNumber]);
    return m_records[in_recNumber];
}

ImplParamDescriptorRecord* ImplParamDescriptor::FindRecord(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    return (in_recNumber < m_records.size()) ? m_records[in_recNumber] : nullptr;
}

// Separates a gap from a number out of range. With records 1 and 3, number 2 gives the default
// record and number 4 throws, since the vector then has four slots.
ImplParamDescriptorRecord* ImplParamDescriptor::GetRecordOrDefault(std::uint16_t in_recNumber) const
{
    if (in_recNumber >= m_records.size())
    {
        throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, "InvalidDescIndex");
    }
    ImplParamDescriptorRecord* record = m_records[in_recNumber];
    // The default record is shared by all the gaps and const_cast removes its protection, so
    // callers must use the result for reading only.
    return (nullptr == record) ? const_cast<ImplParamDescriptorRecord*>(&m_defaultRecord) : record;
}

// Creating record 3 in an empty descriptor grows the vector to four slots, sets the count to 3 and
// leaves slots 1 and 2 null. Those gaps read as defaults until written, and
// CheckSequentialRecordsAndConsistency rejects them.
ImplParamDescriptorRecord* ImplParamDescriptor::FindOrCreateRecord(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    if (in_recNumber >= m_records.size())
    {
        m_records.resize(static_cast<std::size_t>(in_recNumber) + 1, nullptr);
    }
    // A record in a slot kept past the count (a dropped last record leaves its slot) raises the
    // count too.
    if (static_cast<std::int32_t>(in_recNumber) > m_header.m_count)
    {
        m_header.m_count = static_cast<std::int16_t>(in_recNumber);
    }
    if (nullptr == m_records[in_recNumber])
    {
        m_records[in_recNumber] = new ImplParamDescriptorRecord(&m_dsiConnection, in_recNumber);
    }
    return m_records[in_recNumber];
}

// Searches down from the end for the highest record and stops before slot 0, so the count is 0
// when no record is left. Gaps below the highest record do not lower it: records 1 and 3 give 3.
void ImplParamDescriptor::UpdateCount()
{
    CriticalSectionLock lock(m_criticalSection);
    std::int16_t count = 0;
    for (std::size_t i = m_records.size(); i > 1; --i)
    {
        if (nullptr != m_records[i - 1])
        {
            count = static_cast<std::int16_t>(i - 1);
            break;
        }
    }
    m_header.m_count = count;
}

ImplParamDescriptorRecord* ImplParamDescriptor::CheckValidCustomFieldForRecord(std::uint16_t in_recNumber, std::int16_t in_fieldId) const
{
    ImplParamDescriptorRecord* record = FindRecord(in_recNumber);
    if (nullptr == record)
    {
        return nullptr;
    }
    // Whether a custom field is valid depends on the record's current SQL type, so the same field
    // can be accepted for one parameter and refused for the next.
    SqlDataTypeUtilities* utilities = m_dsiConnection.GetSqlDataTypeUtilities();
    std::int16_t sqlType = record->GetMetadata()->GetSqlType();
    if (utilities->IsSupportedType(sqlType) && utilities->IsSupportedCustomMetadataField(sqlType, in_fieldId))
    {
        return record;
    }
    return nullptr;
}

void ImplParamDescriptor::CheckSequentialRecordsAndConsistency(std::uint16_t in_count)
{
    CriticalSectionLock lock(m_criticalSection);
    // Tested apart from the slots, because the vector can be longer than the count after a last
    // record is dropped.
    if (m_header.m_count < static_cast<std::int32_t>(in_count))
    {
        throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, "DescRecNotSeq");
    }
    // Presence of the whole range is checked before consistency of any record. With records 1 and
    // 3 and a count of 3, the gap at 2 is reported even if record 1 has a bad type as well.
    for (std::uint16_t n = 1; n <= in_count; ++n)
    {
        if ((n >= m_records.size()) || (nullptr == m_records[n]))
        {
            throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, "DescRecNotSeq");
        }
    }
    for (std::uint16_t n = 1; n <= in_count; ++n)
    {
        ImplParamDescriptorRecord* record = m_records[n];
        record->CheckConsistency(record->GetMetadata()->GetSqlType(), record->GetMetadata());
    }
}

// The new source is not entered in m_sources, so ClearSources does not free it and the caller owns
// it. The same holds for MakeNewPushParamSource.
ExecuteParamSource* ImplParamDescriptor::MakeNewExecuteParamSource(std::uint16_t in_recNumber, bool in_hasInput)
{
    CriticalSectionLock lock(m_criticalSection);
    ORVEX_ASSERT_THROW(HasRecord(in_recNumber));
    return new ExecuteParamSource(*m_records[in_recNumber], in_hasInput, false);
}

PushParamSource* ImplParamDescriptor::MakeNewPushParamSource(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    ORVEX_ASSERT_THROW(HasRecord(in_recNumber));
    return new PushParamSource(*m_records[in_recNumber]);
}

void ImplParamDescriptor::DropRecords()
{
    CriticalSectionLock lock(m_criticalSection);
    for (ImplParamDescriptorRecord* record : m_records)
    {
        delete record;
    }
    // Slot 0 is put back at once, which returns the vector to the shape the constructor gives it.
    m_records.assign(1, nullptr);
    m_header.m_count = 0;
    m_header.m_allocType = SQL_DESC_ALLOC_AUTO;
}

// A dropped middle record just leaves a gap, and the count stays. Dropping the last one also cuts
// the vector: with records 1 and 3, dropping 3 leaves slots 0 to 2, and UpdateCount finds record 1
// and sets the count to 1. Slot 2 then lies past the count, the case FindOrCreateRecord allows
// for. A number without a record is ignored.
void ImplParamDescriptor::DropRecord(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    if ((in_recNumber >= m_records.size()) || (nullptr == m_records[in_recNumber]))
    {
        return;
    }
    delete m_records[in_recNumber];
    m_records[in_recNumber] = nullptr;
    if (static_cast<std::int32_t>(in_recNumber) == m_header.m_count)
    {
        // Clears whatever lies from the dropped slot upwards before the resize, which would
        // otherwise lose the pointers; the dropped slot itself is already null.
        for (std::size_t i = in_recNumber; i < m_records.size(); ++i)
        {
            delete m_records[i];
        }
        m_records.resize(std::max<std::size_t>(in_recNumber, 1), nullptr);
        UpdateCount();
    }
}

void ImplParamDescriptor::GetField(
    IWarningListener* in_listener,
    std::uint16_t in_recNumber,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength,
    bool in_lengthsInChars) const
{
    CriticalSectionLock lock(m_criticalSection);
    // Header fields are looked up first, so the record number has no effect on them.
    if (IsSupportedHeaderField(in_fieldId))
    {
        m_header.GetField(in_fieldId, out_value, out_stringLength);
        return;
    }
    if (IsRecordField(in_fieldId))
    {
        if (0 == in_recNumber)
        {
            ThrowBookmarkNotSupported();
        }
        ImplParamDescriptorRecord* record = GetRecordOrDefault(in_recNumber);
        record->GetField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
        // The record stores one concise type whatever the application's ODBC version, so the value
        // is translated in the caller's buffer after the read and the record stays unchanged.
        if ((SQL_DESC_CONCISE_TYPE == in_fieldId) && (nullptr != out_value))
        {
            std::int16_t* type = static_cast<std::int16_t*>(out_value);
            *type = DescriptorHelper::AdaptConciseTypeWithOdbcVersion(
                *type, static_cast<std::int32_t>(m_context->GetODBCVersion()));
        }
        return;
    }
    // Reached by fields that are neither header nor record fields. Record 0 or a gap gives null
    // here and ends as an invalid field, not as a default value.
    ImplParamDescriptorRecord* record = CheckValidCustomFieldForRecord(in_recNumber, in_fieldId);
    if (nullptr != record)
    {
        record->GetCustomField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
        return;
    }
    ThrowInvalidField();
}

void ImplParamDescriptor::GetRecord(
    IWarningListener* in_listener,
    std::uint16_t in_recNumber,
    SQLWCHAR* out_name,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_nameLength,
    SQLSMALLINT* out_type,
    SQLSMALLINT* out_subType,
    SQLLEN* out_length,
    SQLSMALLINT* out_precision,
    SQLSMALLINT* out_scale,
    SQLSMALLINT* out_nullable) const
{
    CriticalSectionLock lock(m_criticalSection);
    if (0 == in_recNumber)
    {
        ThrowBookmarkNotSupported();
    }
    ImplParamDescriptorRecord* record = GetRecordOrDefault(in_recNumber);
    // A caller may ask for the length alone, with a null name buffer, to size the buffer for a
    // second call.
    if ((nullptr != out_name) || (nullptr != out_nameLength))
    {
        SQLINTEGER length = 0;
        // Read into a 32-bit local because GetField reports lengths as SQLINTEGER; the 16-bit
        // output is filled from it through ToSmallLength. The true flag makes buffer size and
        // length count characters.
        GetField(in_listener, in_recNumber, SQL_DESC_NAME, out_name, in_bufferLength, &length, true);
        if (nullptr != out_nameLength)
        {
            *out_nameLength = DescriptorHelper::ToSmallLength(length);
        }
    }
    if (nullptr != out_type)
    {
        record->GetField(in_listener, SQL_DESC_TYPE, out_type, 0, nullptr, false);
    }
    if (nullptr != out_subType)
    {
        record->GetField(in_listener, SQL_DESC_DATETIME_INTERVAL_CODE, out_subType, 0, nullptr, false);
    }
    if (nullptr != out_length)
    {
        record->GetField(in_listener, SQL_DESC_OCTET_LENGTH, out_length, 0, nullptr, false);
    }
    if (nullptr != out_precision)
    {
        record->GetField(in_listener, SQL_DESC_PRECISION, out_precision, 0, nullptr, false);
    }
    if (nullptr != out_scale)
    {
        record->GetField(in_listener, SQL_DESC_SCALE, out_scale, 0, nullptr, false);
    }
    if (nullptr != out_nullable)
    {
        record->GetField(in_listener, SQL_DESC_NULLABLE, out_nullable, 0, nullptr, false);
    }
}

// Throws for fields an application may read but not set, and returns silently for the rest.
// SQL_DESC_ALLOC_TYPE is among them although IsSupportedHeaderField accepts it, which keeps it
// readable.
void ImplParamDescriptor::RejectReadOnlyField(std::int16_t in_fieldId) const
{
    switch (in_fieldId)
    {
        case SQL_DESC_UNSIGNED:
        case SQL_DESC_FIXED_PREC_SCALE:
        case SQL_DESC_CASE_SENSITIVE:
        case SQL_DESC_TYPE_NAME:
        case SQL_DESC_LOCAL_TYPE_NAME:
        case SQL_DESC_NUM_PREC_RADIX:
        case SQL_DESC_NULLABLE:
        case SQL_DESC_ALLOC_TYPE:
            throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "ReadOnlyDescField");
        default:
            break;
    }
}

// Decides which fields GetField and SetField send to m_header. A header field missing from this
// list would be treated as a record field or refused.
bool ImplParamDescriptor::IsSupportedHeaderField(std::int16_t in_fieldId) const
{
    switch (in_fieldId)
    {
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_ROWS_PROCESSED_PTR:
        case SQL_DESC_COUNT:
        case SQL_DESC_ALLOC_TYPE:
            return true;
        default:
            return false;
    }
}

void ImplParamDescriptor::SetDescField(std::uint16_t in_recNumber, std::int16_t in_fieldId, SQLPOINTER in_value, SQLINTEGER in_bufferLength)
{
    CriticalSectionLock lock(m_criticalSection);
    if (SQL_DESC_UNNAMED == in_fieldId)
    {
        if (0 == in_recNumber)
        {
            ThrowBookmarkNotSupported();
        }
        // The integer travels in the pointer argument itself, so it is taken back through a
        // pointer-sized type and then cut to 16 bits. SQL_NAMED is 0 in ODBC, so a null argument
        // is refused here too.
        if (SQL_NAMED == static_cast<SQLSMALLINT>(reinterpret_cast<SQLLEN>(in_value)))
        {
            throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, "DescUnnamedNotAllowed");
        }
        Descriptor::SetDescField(in_recNumber, in_fieldId, in_value, in_bufferLength);
        return;
    }
    ImplParamDescriptorRecord* record = CheckValidCustomFieldForRecord(in_recNumber, in_fieldId);
    // Standard fields win over custom ones: an identifier that is also a record or header field
    // goes on to the base class, even if the type utilities accept it as custom.
    if ((nullptr != record) && !IsRecordField(in_fieldId) && !IsSupportedHeaderField(in_fieldId))
    {
        record->SetCustomField(in_fieldId, in_value, in_bufferLength);
        return;
    }
    Descriptor::SetDescField(in_recNumber, in_fieldId, in_value, in_bufferLength);
}

// Brings the records in line with a count already stored in the header. Lowering it from 5 to 2
// keeps slots 0 to 2 and deletes records 3 to 5; raising it adds null slots, so the new numbers
// read as defaults without records being created.
void ImplParamDescriptor::ApplyCount()
{
    std::size_t slots = static_cast<std::size_t>(m_header.m_count) + 1;
    for (std::size_t i = slots; i < m_records.size(); ++i)
    {
        delete m_records[i];
    }
    m_records.resize(slots, nullptr);
}

void ImplParamDescriptor::SetField(std::uint16_t in_recNumber, std::int16_t in_fieldId, void* in_value, SQLINTEGER in_bufferLength)
{
    CriticalSectionLock lock(m_criticalSection);
    if (IsSupportedHeaderField(in_fieldId))
    {
        m_header.SetField(in_fieldId, in_value);
        if (SQL_DESC_COUNT == in_fieldId)
        {
            ApplyCount();
        }
        return;
    }
    // SQL_DESC_DATA_PTR is let through by name, since SetRecord sets it by way of the record as
    // well.
    if (ImplParamDescriptorRecord::IsSupportedField(in_fieldId) || (SQL_DESC_DATA_PTR == in_fieldId))
    {
        if (0 == in_recNumber)
        {
            ThrowBookmarkNotSupported();
        }
        // The first write to a number creates its record and may raise the count.
        FindOrCreateRecord(in_recNumber)->SetField(in_fieldId, in_value, in_bufferLength);
        return;
    }
    ThrowInvalidField();
}

// Goes through the record's own SetField for each value, so the record's rules apply as for single
// fields. The last two pointers are accepted for the common signature and ignored.
void ImplParamDescriptor::SetRecord(
    std::uint16_t in_recNumber,
    SQLSMALLINT in_type,
    SQLSMALLINT in_subType,
    SQLLEN in_length,
    SQLSMALLINT in_precision,
    SQLSMALLINT in_scale,
    SQLPOINTER in_dataPtr,
    SQLLEN*,
    SQLLEN*)
{
    CriticalSectionLock lock(m_criticalSection);
    if (0 == in_recNumber)
    {
        ThrowBookmarkNotSupported();
    }
    ImplParamDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
    // A datetime or interval type is set as a concise type made from in_subType. Setting
    // SQL_DESC_TYPE would instead go by the subcode the record already holds, which may belong to
    // its former type.
    if ((SQL_DATETIME == in_type) || (SQL_INTERVAL == in_type))
    {
        std::int16_t concise = (SQL_DATETIME == in_type)
            ? DescriptorHelper::GetConciseTypeForDatetimeSubcode(in_subType)
            : DescriptorHelper::GetConciseTypeForIntervalSubcode(in_subType);
        record->SetField(SQL_DESC_CONCISE_TYPE, &concise, 0);
    }
    else
    {
        record->SetField(SQL_DESC_TYPE, &in_type, 0);
    }
    // Length, precision and scale follow the type, because in ODBC setting a type resets such
    // fields to its defaults and would undo values written earlier.
    record->SetField(SQL_DESC_OCTET_LENGTH, &in_length, 0);
    record->SetField(SQL_DESC_PRECISION, &in_precision, 0);
    record->SetField(SQL_DESC_SCALE, &in_scale, 0);
    // Last on purpose: in ODBC, setting the data pointer on this kind of descriptor asks for a
    // consistency check, which needs the other fields in place.
    record->SetField(SQL_DESC_DATA_PTR, in_dataPtr, 0);
}

// Replaces the whole content with that of another descriptor, which may be of a different kind.
// The old records are deleted first, so nothing of them survives in fields the source lacks.
// Fields the source or this descriptor does not know are skipped, while any other error ends the
// copy with the records made so far.
void ImplParamDescriptor::CopyDesc(const Descriptor& in_source)
{
    CriticalSectionLock lock(m_criticalSection);
    CopyCommonHeaderFields(in_source);
    for (ImplParamDescriptorRecord* record : m_records)
    {
        delete record;
    }
    m_records.assign(1, nullptr);
    if (in_source.IsSupportedHeaderField(SQL_DESC_ROWS_PROCESSED_PTR))
    {
        in_source.GetHeaderField(SQL_DESC_ROWS_PROCESSED_PTR, &m_header.m_rowsProcessedPtr, nullptr);
    }

    std::int16_t count = m_header.m_count;
    // The counter is wider than the count, so the loop can also end at 32767, where a 16-bit
    // counter would overflow.
    for (std::int32_t n = 1; n <= count; ++n)
    {
        std::uint16_t rec = static_cast<std::uint16_t>(n);
        // A gap in the source stays a gap here.
        if (!in_source.DynamicHasRecord(rec))
        {
            continue;
        }
        CopyCommonRecordFields(in_source, rec, rec);
        const std::int16_t fields[] = {SQL_DESC_UNSIGNED, SQL_DESC_PARAMETER_TYPE, SQL_DESC_CASE_SENSITIVE, SQL_DESC_UNNAMED};
        for (std::int16_t field : fields)
        {
            try
            {
                // Zeroed and wide enough for the narrower fields too: a 16-bit field is written
                // and read back at the same address, so the unused bytes do not matter.
                std::int32_t value = 0;
                in_source.GetNonStringField(rec, field, &value);
                SetField(rec, field, &value, 0);
            }
            catch (const ErrorException& e)
            {
                // Just the invalid-field diagnostic means that a field does not apply here;
                // anything else is a real failure and is passed on.
                if (DIAG_INVALID_DSCPTR_FIELD_IDENT != e.GetStateKey())
                {
                    throw;
                }
            }
        }
        try
        {
            // The name is read twice: first with no buffer to learn its length in bytes, then into
            // a buffer with four spare bytes for the terminator. The length handed to SetField
            // leaves the terminator out.
            SQLINTEGER length = 0;
            in_source.GetField(nullptr, rec, SQL_DESC_NAME, nullptr, 0, &length, false);
            std::vector<unsigned char> buffer(static_cast<std::size_t>(length) + 4, 0);
            in_source.GetField(nullptr, rec, SQL_DESC_NAME, buffer.data(),
                static_cast<SQLINTEGER>(buffer.size()), &length, false);
            SetField(rec, SQL_DESC_NAME, buffer.data(), length);
        }
        catch (const ErrorException& e)
        {
            if (DIAG_INVALID_DSCPTR_FIELD_IDENT != e.GetStateKey())
            {
                throw;
            }
        }
    }
}

void ImplParamDescriptor::PopulateParameters(DSI::IQueryExecutor& in_executor)
{
    CriticalSectionLock lock(m_criticalSection);
    // A populate or update started from inside the executor's callback fails here, since both
    // would share m_sources and m_numParameters.
    ORVEX_ASSERT_THROW(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState);
    m_callbackState = POPULATING_PARAMETERS;
    try
    {
        // The count has to be known before the callback, because RegisterParameter checks numbers
        // against it and indexes m_sources.
        m_numParameters = in_executor.GetNumParams();
        ResizeSources(m_numParameters);
        in_executor.PopulateParameters(this);
        // Each parameter must have been registered. If the executor announces 3 and registers 1
        // and 3, the error names parameter 2 of 3.
        for (std::uint16_t n = 1; n <= m_numParameters; ++n)
        {
            if (nullptr == m_sources[n - 1])
            {
                throw DSI::CallbackException(ODBC_ERROR, "NotAllParamsPopulated",
                    std::vector<orvex_wstring>{ToWString(n), ToWString(m_numParameters)});
            }
        }
        // Checked after the callback, when the executor has finished setting types and sizes
        // through the sources.
        for (std::uint16_t n = 1; n <= m_numParameters; ++n)
        {
            ImplParamDescriptorRecord* record = GetRecord(n);
            record->CheckConsistency(record->GetMetadata()->GetSqlType(), record->GetMetadata());
        }
    }
    catch (...)
    {
        // The state is reset before rethrowing; otherwise the assertion at the top would refuse
        // every later attempt.
        m_callbackState = NOT_IN_POPULATE_OR_UPDATE_PARAMETERS;
        ClearSources();
        throw;
    }
    m_callbackState = NOT_IN_POPULATE_OR_UPDATE_PARAMETERS;
    // The sources end with the callback, so an executor must not keep the pointers it was given.
    ClearSources();
}

// Lets the executor adjust parameter types after the application has changed its bindings. Unlike
// PopulateParameters, it needs the records 1 to in_numParams to exist beforehand, and the executor
// may leave parameters untouched.
void ImplParamDescriptor::UpdateParameters(DSI::IQueryExecutor& in_executor, std::uint16_t in_numParams)
{
    CriticalSectionLock lock(m_criticalSection);
    ORVEX_ASSERT_THROW(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState);
    ORVEX_ASSERT_THROW(in_numParams < m_records.size());
    bool anyChanged = false;
    for (std::uint16_t n = 1; n <= in_numParams; ++n)
    {
        // The loop does not stop at the first changed binding, so the existence of each record is
        // still verified; GetParameter relies on that.
        ORVEX_ASSERT_THROW(nullptr != m_records[n]);
        anyChanged = anyChanged || m_records[n]->HasBindingChanged();
    }
    // With no changed binding, or with no parameters at all, the executor is not called.
    if (!anyChanged)
    {
        return;
    }
    m_callbackState = UPDATING_PARAMETERS;
    try
    {
        m_numParameters = in_numParams;
        ResizeSources(in_numParams);
        in_executor.UpdateParameters(*this);
        for (std::uint16_t n = 1; n <= in_numParams; ++n)
        {
            // A source exists just for parameters the executor asked for, so the others need no
            // new check.
            if (nullptr != m_sources[n - 1])
            {
                ImplParamDescriptorRecord* record = m_records[n];
                record->CheckConsistency(record->GetMetadata()->GetSqlType(), record->GetMetadata());
            }
        }
    }
    catch (...)
    {
        m_callbackState = NOT_IN_POPULATE_OR_UPDATE_PARAMETERS;
        ClearSources();
        throw;
    }
    m_callbackState = NOT_IN_POPULATE_OR_UPDATE_PARAMETERS;
    ClearSources();
}

// Called by the executor during PopulateParameters. Numbers run from 1 to the announced count;
// asking twice for the same one returns the same source. The record is created on demand, and an
// ErrorException on the way is turned into a CallbackException.
Orvex::DSI::IParameterSource* ImplParamDescriptor::RegisterParameter(std::uint16_t in_number)
{
    CriticalSectionLock lock(m_criticalSection);
    if (POPULATING_PARAMETERS != m_callbackState)
    {
        throw DSI::BadStateException(ODBC_ERROR, "ParamRegistNotPermit");
    }
    if ((0 == in_number) || (in_number > m_numParameters))
    {
        throw DSI::CallbackException(ODBC_ERROR, "InvalidParamRegistIndex");
    }
    if (nullptr == m_sources[in_number - 1])
    {
        try
        {
            m_sources[in_number - 1] = new AutoPopulateParamSource(*FindOrCreateRecord(in_number));
        }
        catch (const ErrorException& e)
        {
            RethrowAsCallback(e);
        }
    }
    return m_sources[in_number - 1];
}

// The counterpart of RegisterParameter during UpdateParameters; it builds on existing records and
// creates none.
Orvex::DSI::IParameterSource* ImplParamDescriptor::GetParameter(std::uint16_t in_number)
{
    CriticalSectionLock lock(m_criticalSection);
    if (UPDATING_PARAMETERS != m_callbackState)
    {
        throw DSI::BadStateException(ODBC_ERROR, "ParamUpdatingNotPermit");
    }
    if (0 == in_number)
    {
        throw DSI::CallbackException(ODBC_ERROR, "InvalidParamUpdateIndex");
    }
    // A number past the end gives null and not an error, so an executor can walk upwards from 1
    // until null; 0 still throws.
    if (in_number > m_numParameters)
    {
        return nullptr;
    }
    if (nullptr == m_sources[in_number - 1])
    {
        ImplParamDescriptorRecord* record = FindRecord(in_number);
        ORVEX_ASSERT_THROW(record);
        try
        {
            m_sources[in_number - 1] = new AutoPopulateParamSource(*record);
        }
        catch (const ErrorException& e)
        {
            RethrowAsCallback(e);
        }
    }
    return m_sources[in_number - 1];
}
