/*
 * Keeps the application's bindings in a table of owned record pointers indexed by record number,
 * where slot 0 is for the bookmark and a null slot means no record. Field access is routed to the
 * header, to a record or to a custom field of the record's C type; writes create records through
 * FindOrCreateRecord, while DropRecord and ApplyCount delete them. The header count, the table and
 * the change counters have to be kept in step by whichever method adds or removes a record. Locked
 * methods call other locked methods, so the critical section must be re-entrant.
 */
#include "Descriptor/AppDescriptor.h"
#include "DataProcessing/AppLength.h"

#include "DSI/IConnection.h"
#include "Descriptor/DescriptorHelper.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "orvextools/tools.h"

#include <sqlext.h>

#include <cstring>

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

bool IsRecordField(std::int16_t in_fieldId)
{
    // A field belongs to a record if it is in either of the record class's two sets; what neither
    // set knows may still be a custom field.
    return AppDescriptorRecord::IsSupportedField(in_fieldId) || AppDescriptorRecord::IsSupportedSDKField(in_fieldId);
}

// Runs in_body, which sets fields of the record, then lets the record tell whether it is still
// bound, also when in_body fails: a field set after the data pointer lets the pointer go.
template <typename Body>
void SetRecordFields(AppDescriptorRecord& io_record, Body&& in_body)
{
    try
    {
        in_body();
    }
    catch (...)
    {
        // Fields set before the failure keep their new values, as nothing is rolled back; only the
        // binding state is brought up to date before the exception goes on.
        io_record.NoticeBinding();
        throw;
    }
    io_record.NoticeBinding();
}

// Reads a header field of the source into the target, skipping a source that does not know it.
template <typename T>
void CopyOptionalHeaderField(const Descriptor& in_source, std::int16_t in_fieldId, T& out_value)
{
    // The target keeps its present value in this case, so the caller must have initialised it.
    if (!in_source.IsSupportedHeaderField(in_fieldId))
    {
        return;
    }
    // The field is written through the address of out_value, so T must have the width in which the
    // source delivers that field.
    in_source.GetHeaderField(in_fieldId, &out_value, nullptr);
}

} // namespace

// The table starts with slot 0 already present, so the highest record number is its size less one.
// The default record is given no owning descriptor and stands in for numbers without a record of
// their own.
AppDescriptor::AppDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    CriticalSection& in_criticalSection,
    Connection* in_parentConnection,
    DSI::IConnection& in_dsiConnection,
    bool in_hasBookmark,
    std::int16_t in_allocType) :
    Descriptor(in_messageSource, in_log, in_criticalSection, in_parentConnection, in_dsiConnection),
    m_records(1, nullptr),
    m_defaultRecord(&in_dsiConnection, nullptr, 0),
    m_hasBookmark(in_hasBookmark),
    m_currentBindOffset(0),
    m_recordCounters(1, 1),
    m_changeCounter(0),
    m_bindingCounter(0)
{
    UUID uuid;
    uuid_gen(&uuid);
    // The identity comes from a fresh UUID and not from the object's address, so a descriptor
    // placed where a deleted one stood still has a different identity.
    std::memcpy(m_identity.data(), uuid.bytes, m_identity.size());
    m_header.m_allocType = in_allocType;
    // One row is the starting size, so a fetch or execution works on a single row until the
    // application sets another size.
    m_header.m_arraySize = 1;
    if (m_hasBookmark)
    {
        // Without bookmark support slot 0 stays null, and the methods that take a record number
        // have to deal with 0 themselves.
        m_records[0] = new AppDescriptorRecord(&in_dsiConnection, this, 0);
    }
}

AppDescriptor::~AppDescriptor()
{
    // The table owns its records through plain pointers; null slots need no check, as deleting
    // null does nothing.
    for (AppDescriptorRecord* record : m_records)
    {
        delete record;
    }
}

bool AppDescriptor::DynamicHasRecord(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    return (in_recNumber < m_records.size()) && (nullptr != m_records[in_recNumber]);
}

AppDescriptorRecord* AppDescriptor::GetRecord(std::uint16_t in_recNumber) const
{
    // For callers that know the record exists: an empty slot or a number beyond the table fails
    // the assertion. No lock is taken here, so the caller has to hold it if the table may change
    // meanwhile.
    ORVEX_ASSERT_THROW((in_recNumber < m_records.size()) && m_records[in_recNumber]);
    return m_records[in_recNumber];
}

AppDescriptorRecord* AppDescriptor::GetRecordOrDefault(std::uint16_t in_recNumber) const
{
    // A number beyond the table and a gap inside it differ. With records 1 and 3 the table has
    // four slots, so 2 yields the default record and 4 throws.
    if (in_recNumber >= m_records.size())
    {
        throw NoDataException("InvalidDescIndex");
    }
    AppDescriptorRecord* record = m_records[in_recNumber];
    // The default record is shared by all empty slots, and the cast removes its const. Callers may
    // only read from it, since a write would show up under every number without a record.
    return (nullptr == record) ? const_cast<AppDescriptorRecord*>(&m_defaultRecord) : record;
}

AppDescriptorRecord* AppDescriptor::FindOrCreateRecord(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    if (in_recNumber >= m_records.size())
    {
        // Slots between the old end and the new number become gaps. Binding column 5 in a fresh
        // descriptor gives six slots, with 1 to 4 null.
        m_records.resize(static_cast<std::size_t>(in_recNumber) + 1, nullptr);
    }
    // A record in a slot kept past the count (a dropped last record leaves its slot) raises the
    // count too.
    if (static_cast<std::int32_t>(in_recNumber) > m_header.m_count)
    {
        // The count is only raised here, so binding column 2 after column 5 leaves it at 5.
        m_header.m_count = static_cast<std::int16_t>(in_recNumber);
    }
    if (in_recNumber >= m_recordCounters.size())
    {
        m_recordCounters.resize(static_cast<std::size_t>(in_recNumber) + 1, 0);
    }
    if (nullptr == m_records[in_recNumber])
    {
        m_records[in_recNumber] = new AppDescriptorRecord(&m_dsiConnection, this, in_recNumber);
        // Creating a record counts as a change, while finding an existing one leaves the counters
        // alone.
        AdvanceRecordCounter(in_recNumber);
    }
    return m_records[in_recNumber];
}

std::uint16_t AppDescriptor::GetNumContiguousBoundRecords() const
{
    CriticalSectionLock lock(m_criticalSection);
    std::uint16_t n = 0;
    // Counting starts at record 1 and stops at the first gap, so records 1, 2 and 4 give 2. A
    // record counts as soon as it exists, whether or not it has a data pointer.
    while ((static_cast<std::size_t>(n) + 1 < m_records.size()) && (nullptr != m_records[n + 1]))
    {
        ++n;
    }
    return n;
}

void AppDescriptor::CheckSequentialRecords(std::uint16_t in_count) const
{
    CriticalSectionLock lock(m_criticalSection);
    if (0 == in_count)
    {
        return;
    }
    // Both conditions are needed, because the count can cover gaps. With records 1, 2 and 4 and a
    // count of 4, a request for 2 passes and one for 3 is refused.
    if ((m_header.m_count < static_cast<std::int32_t>(in_count)) || (GetNumContiguousBoundRecords() < in_count))
    {
        throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, "DescRecNotSeq");
    }
}

void AppDescriptor::UpdateCount()
{
    CriticalSectionLock lock(m_criticalSection);
    std::int16_t count = 0;
    // Walks down from the top to the highest existing record. The index runs one ahead of the
    // slot, so the unsigned value cannot wrap and the bookmark in slot 0 is left out: records 0, 1
    // and 3 give 3, record 0 alone gives 0.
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

AppDescriptorRecord* AppDescriptor::CheckValidCustomFieldForRecord(std::uint16_t in_recNumber, std::int16_t in_fieldId) const
{
    // No record is created for a custom field, so the record must exist and have its custom C type
    // before such a field can be used.
    if (!DynamicHasRecord(in_recNumber))
    {
        return nullptr;
    }
    AppDescriptorRecord* record = m_records[in_recNumber];
    std::int16_t cType = record->GetConciseType();
    SqlCDataTypeUtilities* utilities = m_dsiConnection.GetSqlCDataTypeUtilities();
    // Validity depends on the record's present concise type, so a field accepted now can be
    // refused after the type changes.
    if (utilities->IsSupportedCustomType(cType) && utilities->IsSupportedCustomMetadataField(cType, in_fieldId))
    {
        return record;
    }
    return nullptr;
}

void AppDescriptor::AdvanceRecordCounter(std::uint16_t in_recNumber)
{
    if (in_recNumber >= m_recordCounters.size())
    {
        m_recordCounters.resize(static_cast<std::size_t>(in_recNumber) + 1, 0);
    }
    // The counters are not shortened when records go away. A number that is dropped and bound
    // again therefore continues from its old value, and a reader that remembered that value sees
    // the change.
    ++m_recordCounters[in_recNumber];
    ++m_changeCounter;
}

void AppDescriptor::OnRecordChanged(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    AdvanceRecordCounter(in_recNumber);
}

std::uint64_t AppDescriptor::GetRecordChangeCounter(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    return (in_recNumber < m_recordCounters.size()) ? m_recordCounters[in_recNumber] : 0;
}

SQLLEN AppDescriptor::LatchBindOffset()
{
    CriticalSectionLock lock(m_criticalSection);
    // The application's variable is read once and the result kept, so a later change to it has no
    // effect until the next latch. FindNextDataAtExecParam uses the kept value, so latching has to
    // come first.
    m_currentBindOffset = (nullptr == m_header.m_bindOffsetPtr) ? 0 : *static_cast<SQLLEN*>(m_header.m_bindOffsetPtr);
    return m_currentBindOffset;
}

void AppDescriptor::GetField(
    IWarningListener* in_listener,
    std::uint16_t in_recNumber,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength,
    bool in_lengthsInChars) const
{
    CriticalSectionLock lock(m_criticalSection);
    // Header fields are tried first and ignore the record number. After them come the record
    // fields, then the custom fields, and an identifier that fits none of these is an error.
    if (IsSupportedHeaderField(in_fieldId))
    {
        m_header.GetField(in_fieldId, out_value, out_stringLength);
        return;
    }
    if (IsRecordField(in_fieldId))
    {
        // Without this check record 0 would fall through to the default record and appear to be a
        // bookmark binding.
        if ((0 == in_recNumber) && !m_hasBookmark)
        {
            ThrowBookmarkNotSupported();
        }
        GetRecordOrDefault(in_recNumber)->GetField(
            in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
        return;
    }
    AppDescriptorRecord* record = CheckValidCustomFieldForRecord(in_recNumber, in_fieldId);
    if (nullptr != record)
    {
        record->GetCustomField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
        return;
    }
    ThrowInvalidField();
}

void AppDescriptor::GetRecord(
    IWarningListener* in_listener,
    std::uint16_t in_recNumber,
    SQLWCHAR*,
    SQLSMALLINT,
    SQLSMALLINT*,
    SQLSMALLINT* out_type,
    SQLSMALLINT* out_subType,
    SQLLEN* out_length,
    SQLSMALLINT* out_precision,
    SQLSMALLINT* out_scale,
    SQLSMALLINT*) const
{
    CriticalSectionLock lock(m_criticalSection);
    if ((0 == in_recNumber) && !m_hasBookmark)
    {
        ThrowBookmarkNotSupported();
    }
    // The lookup comes before the first output is written, so a number beyond the table leaves all
    // the outputs untouched.
    AppDescriptorRecord* record = GetRecordOrDefault(in_recNumber);
    // Each output is optional and a null pointer skips it. The name, its length and the nullable
    // parameter have no names here because they are neither read nor written.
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
}

void AppDescriptor::SetDescField(std::uint16_t in_recNumber, std::int16_t in_fieldId, SQLPOINTER in_value, SQLINTEGER in_bufferLength)
{
    CriticalSectionLock lock(m_criticalSection);
    // Has to come first: the allocation type is a supported header field for reading and would
    // otherwise be passed on as a normal write.
    RejectReadOnlyField(in_fieldId);
    if (IsSupportedHeaderField(in_fieldId) || IsRecordField(in_fieldId))
    {
        Descriptor::SetDescField(in_recNumber, in_fieldId, in_value, in_bufferLength);
        return;
    }
    // Custom fields are handled here because SetField refuses an identifier that is neither a
    // header nor a record field.
    AppDescriptorRecord* record = CheckValidCustomFieldForRecord(in_recNumber, in_fieldId);
    if (nullptr != record)
    {
        SetRecordFields(*record, [&]() { record->SetCustomField(&m_diagMgr, in_fieldId, in_value, in_bufferLength); });
        return;
    }
    ThrowInvalidField();
}

void AppDescriptor::RejectReadOnlyField(std::int16_t in_fieldId) const
{
    if ((SQL_DESC_ALLOC_TYPE == in_fieldId) || (SQL_DESC_NUM_PREC_RADIX == in_fieldId))
    {
        throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "ReadOnlyDescField");
    }
}

bool AppDescriptor::IsSupportedHeaderField(std::int16_t in_fieldId) const
{
    // The same list serves reading and writing, so the allocation type is included although
    // SetDescField refuses to set it.
    switch (in_fieldId)
    {
        case SQL_DESC_ARRAY_SIZE:
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_BIND_OFFSET_PTR:
        case SQL_DESC_BIND_TYPE:
        case SQL_DESC_COUNT:
        case SQL_DESC_ALLOC_TYPE:
            return true;
        default:
            return false;
    }
}

// Expects m_header.m_count to hold the new count already and brings the table to exactly that size
// plus slot 0. Lowering the count from 5 to 2 deletes records 3 to 5 and leaves three slots.
// Raising it from 2 to 5 adds null slots, so 3 to 5 now read as defaults instead of raising
// NoDataException.
void AppDescriptor::ApplyCount(std::int16_t in_oldCount)
{
    std::int16_t count = m_header.m_count;
    if (count == in_oldCount)
    {
        return;
    }
    std::size_t slots = static_cast<std::size_t>(count) + 1;
    if (m_records.size() > slots)
    {
        for (std::size_t i = slots; i < m_records.size(); ++i)
        {
            // Has to precede the resize, which drops the pointers without freeing the records.
            delete m_records[i];
        }
    }
    m_records.resize(slots, nullptr);
    // Numbers beyond the new count are marked as changed even where no record existed; the overall
    // counter goes up once for the whole operation.
    for (std::size_t i = slots; i < m_recordCounters.size(); ++i)
    {
        ++m_recordCounters[i];
    }
    ++m_changeCounter;
}

void AppDescriptor::SetField(std::uint16_t in_recNumber, std::int16_t in_fieldId, void* in_value, SQLINTEGER in_bufferLength)
{
    CriticalSectionLock lock(m_criticalSection);
    if (IsSupportedHeaderField(in_fieldId))
    {
        // A rowset or parameter array of no rows: a fetch would succeed without ever moving on.
        if ((SQL_DESC_ARRAY_SIZE == in_fieldId) && (0 == *static_cast<const SQLULEN*>(in_value)))
        {
            throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, "InvalidAttrVal");
        }
        // Saved before the header is written, because ApplyCount needs the old value to tell
        // whether anything changed.
        std::int16_t oldCount = m_header.m_count;
        m_header.SetField(in_fieldId, in_value);
        if (SQL_DESC_COUNT == in_fieldId)
        {
            ApplyCount(oldCount);
        }
        return;
    }
    if (IsRecordField(in_fieldId))
    {
        // A write to record 0 without bookmark support is ignored with no error, whereas GetField
        // and SetRecord throw for it.
        if ((0 == in_recNumber) && !m_hasBookmark)
        {
            return;
        }
        // The record is created before the value is checked, so it remains in the table even if
        // setting the field fails.
        AppDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
        SetRecordFields(*record, [&]() { record->SetField(&m_diagMgr, in_fieldId, in_value, in_bufferLength); });
        return;
    }
    ThrowInvalidField();
}

void AppDescriptor::SetRecord(
    std::uint16_t in_recNumber,
    SQLSMALLINT in_type,
    SQLSMALLINT in_subType,
    SQLLEN in_length,
    SQLSMALLINT in_precision,
    SQLSMALLINT in_scale,
    SQLPOINTER in_dataPtr,
    SQLLEN* in_stringLengthPtr,
    SQLLEN* in_indicatorPtr)
{
    CriticalSectionLock lock(m_criticalSection);
    if ((0 == in_recNumber) && !m_hasBookmark)
    {
        ThrowBookmarkNotSupported();
    }
    AppDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
    SetRecordFields(*record, [&]() {
        // A datetime or interval type is only complete with its subcode, so the two are merged
        // into one concise type. In ODBC's codes, SQL_DATETIME (9) with SQL_CODE_DATE (1) stands
        // for SQL_TYPE_DATE (91).
        if (SQL_DATETIME == in_type)
        {
            std::int16_t concise = DescriptorHelper::GetConciseTypeForDatetimeSubcode(in_subType);
            record->SetField(&m_diagMgr, SQL_DESC_CONCISE_TYPE, &concise, 0);
        }
        else if (SQL_INTERVAL == in_type)
        {
            std::int16_t concise = DescriptorHelper::GetConciseTypeForIntervalSubcode(in_subType);
            record->SetField(&m_diagMgr, SQL_DESC_CONCISE_TYPE, &concise, 0);
        }
        else
        {
            // For other types the subtype argument is not used.
            record->SetField(&m_diagMgr, SQL_DESC_TYPE, &in_type, 0);
        }
        record->SetField(&m_diagMgr, SQL_DESC_OCTET_LENGTH, &in_length, 0);
        record->SetField(&m_diagMgr, SQL_DESC_PRECISION, &in_precision, 0);
        record->SetField(&m_diagMgr, SQL_DESC_SCALE, &in_scale, 0);
        record->SetField(&m_diagMgr, SQL_DESC_OCTET_LENGTH_PTR, in_stringLengthPtr, 0);
        record->SetField(&m_diagMgr, SQL_DESC_INDICATOR_PTR, in_indicatorPtr, 0);
        // The data pointer comes last, because a type, length, precision or scale set after it
        // would release the binding. The call goes through SetField, which takes the lock again
        // and checks the binding once more.
        SetField(in_recNumber, SQL_DESC_DATA_PTR, in_dataPtr, 0);
    });
}

void AppDescriptor::DropRecord(std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    if ((in_recNumber >= m_records.size()) || (nullptr == m_records[in_recNumber]))
    {
        return;
    }
    delete m_records[in_recNumber];
    m_records[in_recNumber] = nullptr;
    // Only dropping the last counted record shortens the table. With records 1, 2 and 5, dropping
    // 1 just leaves a gap, while dropping 5 cuts the table to slots 0 to 4 and UpdateCount then
    // sets the count to 2. Slots 3 and 4 stay in the table beyond the count.
    if (static_cast<std::int32_t>(in_recNumber) == m_header.m_count)
    {
        // The loop starts at the slot just set to null, where the delete does nothing, and frees
        // whatever lies above it before the table is cut.
        for (std::size_t i = in_recNumber; i < m_records.size(); ++i)
        {
            delete m_records[i];
        }
        m_records.resize(in_recNumber, nullptr);
        // Dropping record 0 while the count is 0 empties the table. Slot 0 is put back, as other
        // methods take the size less one as the highest number.
        if (m_records.empty())
        {
            m_records.push_back(nullptr);
        }
        UpdateCount();
    }
    // Done after the table is cut, which is possible because the counters are kept in a vector of
    // their own.
    AdvanceRecordCounter(in_recNumber);
}

void AppDescriptor::SqlBindCol(
    std::uint16_t in_column,
    SQLSMALLINT in_cType,
    SQLLEN in_bufferLength,
    SQLPOINTER in_dataPtr,
    SQLLEN* in_octetLengthPtr,
    SQLLEN* in_indicatorPtr)
{
    CriticalSectionLock lock(m_criticalSection);
    AppDescriptorRecord* record = FindOrCreateRecord(in_column);
    // Type and length go before the data pointer, since a change to either afterwards would
    // release it. The two length pointers follow it, so this order relies on their leaving the
    // binding in place.
    SetRecordFields(*record, [&]() {
        record->SetField(&m_diagMgr, SQL_DESC_CONCISE_TYPE, &in_cType, 0);
        record->SetField(&m_diagMgr, SQL_DESC_OCTET_LENGTH, &in_bufferLength, 0);
        record->SetField(&m_diagMgr, SQL_DESC_DATA_PTR, in_dataPtr, 0);
        record->SetField(&m_diagMgr, SQL_DESC_OCTET_LENGTH_PTR, in_octetLengthPtr, 0);
        record->SetField(&m_diagMgr, SQL_DESC_INDICATOR_PTR, in_indicatorPtr, 0);
    });
}

void AppDescriptor::CopyDesc(const Descriptor& in_source)
{
    CriticalSectionLock lock(m_criticalSection);
    CopyCommonHeaderFields(in_source);
    CopyOptionalHeaderField(in_source, SQL_DESC_ARRAY_SIZE, m_header.m_arraySize);
    CopyOptionalHeaderField(in_source, SQL_DESC_BIND_OFFSET_PTR, m_header.m_bindOffsetPtr);
    if (in_source.IsSupportedHeaderField(SQL_DESC_BIND_TYPE))
    {
        // Read at full SQLULEN width into a local and then narrowed, as the header keeps the bind
        // type in 32 bits.
        SQLULEN bindType = 0;
        in_source.GetHeaderField(SQL_DESC_BIND_TYPE, &bindType, nullptr);
        m_header.m_bindType = static_cast<std::uint32_t>(bindType);
    }

    std::int16_t count = m_header.m_count;
    std::int16_t zero = 0;
    // ApplyCount does nothing when the count is unchanged, and the table may be longer or shorter
    // than the count. Setting the count to the table's real top first makes the change to zero
    // below free all records from 1 up; the count held before is then put back.
    m_header.m_count = static_cast<std::int16_t>(m_records.size() - 1);
    SetField(0, SQL_DESC_COUNT, &zero, 0);
    m_header.m_count = count;

    // The loop variable is wider than the count, so a count of 32767 still ends the loop; a 16-bit
    // variable could not get past it.
    for (std::int32_t n = m_hasBookmark ? 0 : 1; n <= count; ++n)
    {
        std::uint16_t rec = static_cast<std::uint16_t>(n);
        // Gaps in the source stay gaps here, while the count taken above still covers them.
        if (!in_source.DynamicHasRecord(rec))
        {
            continue;
        }
        CopyCommonRecordFields(in_source, rec, rec);
        // Makes sure that the record exists even if the common fields above created none.
        FindOrCreateRecord(rec);
        try
        {
            SQLPOINTER pointer = nullptr;
            in_source.GetNonStringField(rec, SQL_DESC_INDICATOR_PTR, &pointer);
            SetField(rec, SQL_DESC_INDICATOR_PTR, pointer, 0);
            in_source.GetNonStringField(rec, SQL_DESC_OCTET_LENGTH_PTR, &pointer);
            SetField(rec, SQL_DESC_OCTET_LENGTH_PTR, pointer, 0);
            // The data pointer is copied last, after the type fields and both length pointers, so
            // that nothing set later releases it.
            in_source.GetNonStringField(rec, SQL_DESC_DATA_PTR, &pointer);
            SetField(rec, SQL_DESC_DATA_PTR, pointer, 0);
        }
        catch (const ErrorException& e)
        {
            // A source without these pointer fields answers with this state. The record then keeps
            // the fields copied so far and the remaining pointers are skipped; other errors end
            // the copy.
            if (DIAG_INVALID_DSCPTR_FIELD_IDENT != e.GetStateKey())
            {
                throw;
            }
        }
    }
}

bool AppDescriptor::IsRowDataAtExec(const AppDescriptorRecord& in_record, SQLLEN in_lengthOffset) const
{
    if (nullptr == in_record.GetOctetLengthPtr())
    {
        return false;
    }
    const SQLLEN* length = reinterpret_cast<const SQLLEN*>(
        reinterpret_cast<const unsigned char*>(in_record.GetOctetLengthPtr()) + in_lengthOffset);
    if (nullptr == length)
    {
        return false;
    }
    // A NULL in the indicator wins over the length: such a row sends no data at execution,
    // whatever its length slot holds.
    if (nullptr != in_record.GetIndicatorPtr())
    {
        const SQLLEN* indicator = reinterpret_cast<const SQLLEN*>(
            reinterpret_cast<const unsigned char*>(in_record.GetIndicatorPtr()) + in_lengthOffset);
        if ((nullptr != indicator) && (SQL_NULL_DATA == ReadAppLength(indicator)))
        {
            return false;
        }
    }
    const SQLLEN value = ReadAppLength(length);
    // SQL_LEN_DATA_AT_EXEC(500) is stored as -600, which is not above the offset of -100 and so
    // counts. SQL_DATA_AT_EXEC (-2) is tested separately, while SQL_NTS (-3) matches neither test.
    return (SQL_DATA_AT_EXEC == value) || (value <= SQL_LEN_DATA_AT_EXEC_OFFSET);
}

bool AppDescriptor::FindNextDataAtExecParam(ParameterSets::Iterator& io_iterator, std::uint16_t in_recNumber)
{
    CriticalSectionLock lock(m_criticalSection);
    AppDescriptorRecord* record = GetRecord(in_recNumber);
    // Position 0 is treated as having no current parameter set, so there is no row to examine.
    if (0 == io_iterator.GetPosition())
    {
        return false;
    }
    // The record is given the current row, bind offset and bind type before its length stride is
    // asked for below.
    record->SetOffset(io_iterator.GetApplicationRow(), m_currentBindOffset, m_header.m_bindType);
    if (nullptr == record->GetOctetLengthPtr())
    {
        return false;
    }
    SQLLEN stride = record->GetLengthStride();
    for (;;)
    {
        // Application rows count from 1, so the first has no stride added. With a bind offset of
        // 64 and a stride of 8, row 3 is read at byte 80.
        SQLLEN offset = m_currentBindOffset + stride * static_cast<SQLLEN>(io_iterator.GetApplicationRow() - 1);
        // The current row is tested before the iterator moves. A caller that has dealt with a row
        // must advance the iterator itself, or the same row is found again.
        if (IsRowDataAtExec(*record, offset))
        {
            return true;
        }
        if (!io_iterator.GetNextParameterSet())
        {
            return false;
        }
    }
}
