#include "Descriptor/ImplRowDescriptor.h"

#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/DescriptorHelper.h"
#include "Descriptor/StatementDescriptorContext.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/orvex_wstring.h"

#include <sqlext.h>

#include <cstring>
#include <limits>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

const std::int64_t MAX_INT32 = std::numeric_limits<std::int32_t>::max();

template <typename T>
void Write(const T& in_value, void* out_value, SQLINTEGER* out_length)
{
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &in_value, sizeof(T));
    }
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(sizeof(T));
    }
}

[[noreturn]] void ThrowNotPrepared()
{
    throw ErrorException(DIAG_STMT_NOT_PREPARED, ODBC_ERROR, "StmtNotPrep");
}

[[noreturn]] void ThrowCannotModify()
{
    throw ErrorException(DIAG_CANT_MODIFY_ROW_DSCPTR, ODBC_ERROR, "CannotModImpRowDesc");
}

[[noreturn]] void ThrowValueNotSupported(const char* in_field, std::int32_t in_value)
{
    throw ODBCInternalException("DescFieldValueNotSupported",
        std::vector<orvex_wstring>{orvex_wstring(in_field), orvex_wstring(std::to_string(in_value))});
}

bool IsKnownRecordField(std::int16_t in_fieldId)
{
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
        case SQL_COLUMN_LENGTH:
        case SQL_COLUMN_PRECISION:
        case SQL_COLUMN_SCALE:
        case SQL_DESC_DISPLAY_SIZE:
        case SQL_DESC_UNSIGNED:
        case SQL_DESC_FIXED_PREC_SCALE:
        case SQL_DESC_UPDATABLE:
        case SQL_DESC_AUTO_UNIQUE_VALUE:
        case SQL_DESC_CASE_SENSITIVE:
        case SQL_DESC_SEARCHABLE:
        case SQL_DESC_TYPE_NAME:
        case SQL_DESC_TABLE_NAME:
        case SQL_DESC_SCHEMA_NAME:
        case SQL_DESC_CATALOG_NAME:
        case SQL_DESC_LABEL:
        case SQL_DESC_BASE_COLUMN_NAME:
        case SQL_DESC_BASE_TABLE_NAME:
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        case SQL_DESC_LITERAL_PREFIX:
        case SQL_DESC_LITERAL_SUFFIX:
        case SQL_DESC_LOCAL_TYPE_NAME:
        case SQL_DESC_NUM_PREC_RADIX:
        case SQL_DESC_TYPE:
        case SQL_DESC_LENGTH:
        case SQL_DESC_PRECISION:
        case SQL_DESC_SCALE:
        case SQL_DESC_DATETIME_INTERVAL_CODE:
        case SQL_DESC_NULLABLE:
        case SQL_DESC_NAME:
        case SQL_DESC_UNNAMED:
        case SQL_DESC_OCTET_LENGTH:
        case 16385:
        case 16386:
        case 16387:
            return true;
        default:
            return false;
    }
}

// -4 beyond the 32-bit range.
SQLLEN SizeOrNoTotal(std::int64_t in_size)
{
    return (in_size > MAX_INT32) ? SQL_NO_TOTAL : static_cast<SQLLEN>(in_size);
}

} // namespace

ImplRowDescriptor::ImplRowDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    Statement* in_statement) :
    ImplRowDescriptor(in_messageSource, in_log, std::unique_ptr<DescriptorContext>(new StatementDescriptorContext(*in_statement)))
{
}

ImplRowDescriptor::ImplRowDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    std::unique_ptr<DescriptorContext> in_ownedContext) :
    ImplRowDescriptor(in_messageSource, in_log, *in_ownedContext)
{
    m_ownedContext = std::move(in_ownedContext);
}

ImplRowDescriptor::ImplRowDescriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    DescriptorContext& in_context) :
    Descriptor(in_messageSource, in_log, in_context.GetCriticalSection(), in_context.GetParentConnection(),
        in_context.GetDSIConnection()),
    m_context(&in_context),
    m_columns(nullptr),
    m_isPopulated(false)
{
    m_header.m_allocType = SQL_DESC_ALLOC_AUTO;
}

bool ImplRowDescriptor::IsUsedWhileDataAwaited()
{
    return m_context->IsAwaitingData();
}

ImplRowDescriptor::~ImplRowDescriptor()
{
}

void ImplRowDescriptor::PopulateRecords(const DSI::IColumns* in_columns)
{
    CriticalSectionLock lock(m_criticalSection);
    m_columns = in_columns;
    m_header.m_count = (nullptr == in_columns) ? 0 : static_cast<std::int16_t>(in_columns->GetColumnCount());
    m_isPopulated = true;
}

void ImplRowDescriptor::Reset()
{
    CriticalSectionLock lock(m_criticalSection);
    m_columns = nullptr;
    m_isPopulated = false;
    m_header.m_count = 0;
}

bool ImplRowDescriptor::DynamicHasRecord(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    return (in_recNumber >= 1) && (static_cast<std::int32_t>(in_recNumber) <= m_header.m_count);
}

Orvex::DSI::IColumn* ImplRowDescriptor::GetColumn(std::uint16_t in_recNumber) const
{
    CriticalSectionLock lock(m_criticalSection);
    if (!DynamicHasRecord(in_recNumber) || (nullptr == m_columns))
    {
        throw NoDataException("DescRecNotFound");
    }
    return m_columns->GetColumn(static_cast<std::uint16_t>(in_recNumber - 1));
}

bool ImplRowDescriptor::IsHeaderField(std::int16_t in_fieldId)
{
    switch (in_fieldId)
    {
        case SQL_DESC_ARRAY_SIZE:
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_BIND_OFFSET_PTR:
        case SQL_DESC_BIND_TYPE:
        case SQL_DESC_ROWS_PROCESSED_PTR:
        case SQL_DESC_COUNT:
        case SQL_DESC_ALLOC_TYPE:
            return true;
        default:
            return false;
    }
}

bool ImplRowDescriptor::IsSupportedHeaderField(std::int16_t in_fieldId) const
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

void ImplRowDescriptor::GetField(
    IWarningListener* in_listener,
    std::uint16_t in_recNumber,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength,
    bool in_lengthsInChars) const
{
    CriticalSectionLock lock(m_criticalSection);
    if (SQL_DESC_COUNT == in_fieldId)
    {
        if (!m_isPopulated)
        {
            ThrowNotPrepared();
        }
        if (0 == m_header.m_count)
        {
            throw NoDataException("InvalidDescCount");
        }
        m_header.GetField(in_fieldId, out_value, out_stringLength);
        return;
    }
    if (IsSupportedHeaderField(in_fieldId))
    {
        m_header.GetField(in_fieldId, out_value, out_stringLength);
        return;
    }
    if (IsKnownRecordField(in_fieldId))
    {
        if (!m_isPopulated)
        {
            ThrowNotPrepared();
        }
        if (0 == in_recNumber)
        {
            if (0 != m_context->GetUseBookmarks())
            {
                throw ODBCInternalException("BookmarkColumnNotSupported");
            }
            throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, "BookmarkColumnNotSupported");
        }
        GetRecordField(in_listener, GetColumn(in_recNumber), in_fieldId, out_value, in_bufferLength,
            out_stringLength, in_lengthsInChars);
        return;
    }
    if (!IsHeaderField(in_fieldId) && m_isPopulated && (in_recNumber > 0))
    {
        DSI::IColumn* column = GetColumn(in_recNumber);
        if ((nullptr != column) && (0 != column->GetMetadata()->GetCustomFields().count(in_fieldId)))
        {
            GetCustomRecordField(in_listener, column, in_fieldId, out_value, in_bufferLength, out_stringLength,
                in_lengthsInChars);
            return;
        }
    }
    throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "InvalidDescFieldIdent");
}

SQLINTEGER ImplRowDescriptor::GetOctetLength(DSI::IColumn* in_column) const
{
    const SqlTypeMetadata& meta = *in_column->GetMetadata();
    std::int64_t octetLength = meta.GetOctetLength();
    if (octetLength > MAX_INT32)
    {
        return SQL_NO_TOTAL;
    }
    // A binary column reports its byte length; only narrow character columns are measured in
    // the bytes of the encoding their default C type is read in.
    if (meta.IsCharacterType() && !meta.IsBinaryType())
    {
        TypeConversionInfo* info = m_dsiConnection.GetTypeConversionInfo();
        TDWType cType = info->GetCDefaultType(meta.GetTDWType());
        ORVEX_ASSERT_THROW(!TypeConversionInfo::IsSqlType(cType));
        EncodingType encoding = orvex_wstring::s_driverManagerEncoding;
        if (SQL_C_CHAR == TypeConversionInfo::GetSqlTypeForTDWType(cType))
        {
            AttributeData* value = m_dsiConnection.GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING);
            if (nullptr != value)
            {
                encoding = static_cast<EncodingType>(value->GetInt16Value());
            }
        }
        std::uint64_t length = meta.GetLength();
        std::uint64_t product = length * static_cast<std::uint64_t>(EncodingInfo::GetMaxBytesInCodePoint(encoding));
        if ((length > static_cast<std::uint64_t>(MAX_INT32)) || (product > static_cast<std::uint64_t>(MAX_INT32)))
        {
            return SQL_NO_TOTAL;
        }
        return static_cast<SQLINTEGER>(product);
    }
    // A wide character column is read as SQLWCHAR text, whose code units are the driver
    // manager's (4 bytes under a UTF-32 manager), not those the column is held in.
    if (meta.IsWideCharacterType())
    {
        const std::uint64_t held = static_cast<std::uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(meta.GetEncoding()));
        const std::uint64_t sent =
            static_cast<std::uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(orvex_wstring::s_driverManagerEncoding));
        const std::uint64_t product = static_cast<std::uint64_t>(octetLength) / held * sent;
        return (product > static_cast<std::uint64_t>(MAX_INT32)) ? SQL_NO_TOTAL : static_cast<SQLINTEGER>(product);
    }
    return static_cast<SQLINTEGER>(octetLength);
}

void ImplRowDescriptor::GetRecordField(
    IWarningListener* in_listener,
    DSI::IColumn* in_column,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength,
    bool in_lengthsInChars) const
{
    ORVEX_ASSERT_THROW(in_column);
    const SqlTypeMetadata& meta = *in_column->GetMetadata();
    orvex_wstring text;
    auto writeString = [&](const orvex_wstring& in_text) {
        DescriptorHelper::ExtractStringData(in_listener, in_text, in_bufferLength, out_value, out_stringLength, in_lengthsInChars);
    };
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
            Write<std::int16_t>(DescriptorHelper::AdaptConciseTypeWithOdbcVersion(
                meta.GetSqlType(), static_cast<std::int32_t>(m_context->GetODBCVersion())), out_value, out_stringLength);
            break;
        case SQL_COLUMN_LENGTH:
        case SQL_DESC_OCTET_LENGTH:
            Write<SQLLEN>(GetOctetLength(in_column), out_value, out_stringLength);
            break;
        case SQL_COLUMN_PRECISION:
            Write<std::int32_t>(static_cast<std::int32_t>(SizeOrNoTotal(meta.GetColumnSize())), out_value, out_stringLength);
            break;
        case SQL_COLUMN_SCALE:
        case SQL_DESC_SCALE:
            Write<std::int16_t>((meta.IsTimeType() || meta.IsIntervalType() || (SQL_TYPE_TIMESTAMP == meta.GetSqlType()) ||
                                    (SQL_TIMESTAMP == meta.GetSqlType()))
                    ? meta.GetPrecision()
                    : meta.GetScale(),
                out_value, out_stringLength);
            break;
        case SQL_DESC_DISPLAY_SIZE:
            Write<SQLLEN>(SizeOrNoTotal(meta.GetDisplaySize()), out_value, out_stringLength);
            break;
        case SQL_DESC_UNSIGNED: Write<std::int16_t>(meta.IsUnsigned() ? 1 : 0, out_value, out_stringLength); break;
        case SQL_DESC_FIXED_PREC_SCALE: Write<std::int16_t>(meta.IsFixedPrecScale() ? 1 : 0, out_value, out_stringLength); break;
        case SQL_DESC_UPDATABLE:
        {
            std::int32_t value = in_column->GetUpdatable();
            if ((value < 0) || (value > 2))
            {
                ThrowValueNotSupported("SQL_DESC_UPDATABLE", value);
            }
            Write<std::int16_t>(static_cast<std::int16_t>(value), out_value, out_stringLength);
            break;
        }
        case SQL_DESC_AUTO_UNIQUE_VALUE: Write<std::int32_t>(in_column->IsAutoUnique() ? 1 : 0, out_value, out_stringLength); break;
        case SQL_DESC_CASE_SENSITIVE: Write<std::int32_t>(in_column->IsCaseSensitive() ? 1 : 0, out_value, out_stringLength); break;
        case SQL_DESC_SEARCHABLE:
        {
            std::int32_t value = in_column->GetSearchable();
            if ((value < 0) || (value > 3))
            {
                ThrowValueNotSupported("SQL_DESC_SEARCHABLE", value);
            }
            Write<std::int16_t>(static_cast<std::int16_t>(value), out_value, out_stringLength);
            break;
        }
        case SQL_DESC_TYPE_NAME: writeString(meta.GetTypeName()); break;
        case SQL_DESC_TABLE_NAME: in_column->GetTableName(text); writeString(text); break;
        case SQL_DESC_SCHEMA_NAME: in_column->GetSchemaName(text); writeString(text); break;
        case SQL_DESC_CATALOG_NAME: in_column->GetCatalogName(text); writeString(text); break;
        case SQL_DESC_LABEL: in_column->GetLabel(text); writeString(text); break;
        case SQL_DESC_BASE_COLUMN_NAME: writeString(in_column->GetBaseName()); break;
        case SQL_DESC_BASE_TABLE_NAME: writeString(in_column->GetBaseTableName()); break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION: Write<std::int32_t>(meta.GetIntervalPrecision(), out_value, out_stringLength); break;
        case SQL_DESC_LITERAL_PREFIX: writeString(meta.GetLiteralPrefix()); break;
        case SQL_DESC_LITERAL_SUFFIX: writeString(meta.GetLiteralSuffix()); break;
        case SQL_DESC_LOCAL_TYPE_NAME: writeString(meta.GetLocalTypeName()); break;
        case SQL_DESC_NUM_PREC_RADIX: Write<std::int32_t>(meta.GetNumPrecRadix(), out_value, out_stringLength); break;
        case SQL_DESC_TYPE:
            Write<std::int16_t>(DescriptorHelper::GetDescTypeFromConciseType(meta.GetSqlType()), out_value, out_stringLength);
            break;
        case SQL_DESC_LENGTH:
        {
            std::uint64_t length = (meta.IsAnyCharacterType() || meta.IsBinaryType())
                ? meta.GetLength()
                : static_cast<std::uint64_t>(meta.GetColumnSize());
            Write<SQLULEN>((length > static_cast<std::uint64_t>(MAX_INT32)) ? 0 : static_cast<SQLULEN>(length),
                out_value, out_stringLength);
            break;
        }
        case SQL_DESC_PRECISION: Write<std::int16_t>(meta.GetPrecision(), out_value, out_stringLength); break;
        case SQL_DESC_DATETIME_INTERVAL_CODE:
            Write<std::int16_t>(DescriptorHelper::GetIntervalCodeFromConciseType(meta.GetSqlType()), out_value, out_stringLength);
            break;
        case SQL_DESC_NULLABLE:
        {
            std::int32_t value = in_column->IsNullable();
            if ((value < 0) || (value > 2))
            {
                ThrowValueNotSupported("SQL_DESC_NULLABLE", value);
            }
            Write<std::int16_t>(static_cast<std::int16_t>(value), out_value, out_stringLength);
            break;
        }
        case SQL_DESC_NAME:
            if (!in_column->IsUnnamed())
            {
                in_column->GetName(text);
            }
            writeString(text);
            break;
        case SQL_DESC_UNNAMED: Write<std::int16_t>(in_column->IsUnnamed() ? 1 : 0, out_value, out_stringLength); break;
        case 16385: Write<std::int16_t>(meta.GetDataSourceType(), out_value, out_stringLength); break;
        case 16386: Write<std::int32_t>(static_cast<std::int32_t>(meta.GetEncoding()), out_value, out_stringLength); break;
        case 16387: Write<std::int16_t>(meta.GetDataTypeVersion(), out_value, out_stringLength); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

void ImplRowDescriptor::GetCustomRecordField(
    IWarningListener*,
    DSI::IColumn* in_column,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER,
    SQLINTEGER* out_stringLength,
    bool in_lengthsInChars) const
{
    ORVEX_ASSERT_THROW(!in_lengthsInChars);
    AttributeData* value = in_column->GetMetadata()->GetField(in_fieldId);
    ORVEX_ASSERT_THROW(value);
    switch (value->GetType())
    {
        case ATTR_INT16: Write<std::int16_t>(value->GetInt16Value(), out_value, out_stringLength); break;
        case ATTR_UINT16: Write<std::uint16_t>(value->GetUInt16Value(), out_value, out_stringLength); break;
        case ATTR_INT32: Write<std::int32_t>(value->GetInt32Value(), out_value, out_stringLength); break;
        case ATTR_UINT32: Write<std::uint32_t>(value->GetUInt32Value(), out_value, out_stringLength); break;
        case ATTR_INT_NATIVE: Write<SQLLEN>(static_cast<SQLLEN>(value->GetIntNativeValue()), out_value, out_stringLength); break;
        case ATTR_UINT_NATIVE: Write<SQLULEN>(static_cast<SQLULEN>(value->GetUIntNativeValue()), out_value, out_stringLength); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

void ImplRowDescriptor::GetRecord(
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
        throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, "BookmarkColumnNotSupported");
    }
    if (!m_isPopulated)
    {
        ThrowNotPrepared();
    }
    DSI::IColumn* column = GetColumn(in_recNumber);
    if ((nullptr != out_name) || (nullptr != out_nameLength))
    {
        SQLINTEGER length = 0;
        GetRecordField(in_listener, column, SQL_DESC_NAME, out_name, in_bufferLength, &length, true);
        if (nullptr != out_nameLength)
        {
            *out_nameLength = DescriptorHelper::ToSmallLength(length);
        }
    }
    if (nullptr != out_type) { GetRecordField(in_listener, column, SQL_DESC_TYPE, out_type, 0, nullptr, false); }
    if (nullptr != out_subType) { GetRecordField(in_listener, column, SQL_DESC_DATETIME_INTERVAL_CODE, out_subType, 0, nullptr, false); }
    if (nullptr != out_length) { GetRecordField(in_listener, column, SQL_DESC_OCTET_LENGTH, out_length, 0, nullptr, false); }
    if (nullptr != out_precision) { GetRecordField(in_listener, column, SQL_DESC_PRECISION, out_precision, 0, nullptr, false); }
    if (nullptr != out_scale) { GetRecordField(in_listener, column, SQL_DESC_SCALE, out_scale, 0, nullptr, false); }
    if (nullptr != out_nullable) { GetRecordField(in_listener, column, SQL_DESC_NULLABLE, out_nullable, 0, nullptr, false); }
}

void ImplRowDescriptor::RejectReadOnlyField(std::int16_t in_fieldId) const
{
    if ((SQL_DESC_ARRAY_STATUS_PTR != in_fieldId) && (SQL_DESC_ROWS_PROCESSED_PTR != in_fieldId))
    {
        ThrowCannotModify();
    }
}

void ImplRowDescriptor::SetField(std::uint16_t, std::int16_t in_fieldId, void* in_value, SQLINTEGER)
{
    CriticalSectionLock lock(m_criticalSection);
    if (!IsSupportedHeaderField(in_fieldId))
    {
        throw ODBCInternalException("DescFieldNotSupported");
    }
    m_header.SetField(in_fieldId, in_value);
}

void ImplRowDescriptor::CopyDesc(const Descriptor&)
{
    ThrowCannotModify();
}

void ImplRowDescriptor::SetRecord(
    std::uint16_t, SQLSMALLINT, SQLSMALLINT, SQLLEN, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN*, SQLLEN*)
{
    ThrowCannotModify();
}
