/*
 * Holds the SQL-side description of one statement parameter and converts between it and the
 * untyped buffers of the descriptor field calls. Type, length, precision and scale live in a
 * metadata object, while direction, nullability and name are plain members. A concise type change
 * applies that type's defaults to the metadata in place, so set the type first and the length,
 * precision or scale afterwards. Writes through SetField, SetCustomField and SetMetadata finish in
 * OnFieldSet, which marks the binding as changed and tells the base class that consistency may be
 * broken; a write of the data pointer runs the consistency check instead.
 */
#include "Descriptor/ImplParamDescriptorRecord.h"

#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "Descriptor/DescriptorHelper.h"
#include "Exceptions/InvalidSQLTypeException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IODBCStringConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstring>
#include <limits>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

// Copies bytes instead of dereferencing a cast pointer, so in_value needs no particular alignment.
// It must not be null and must have sizeof(T) readable bytes.
template <typename T>
T Read(const void* in_value)
{
    T value;
    std::memcpy(&value, in_value, sizeof(T));
    return value;
}

// Either output may be null, so a caller can ask for the size alone. The length is in bytes, for
// example 2 for an int16_t, and out_value must have room for that many.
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

// Without an environment or a version property the answer is SQL_OV_ODBC3_80, which is 380 and
// therefore passes the "> 379" test in SetField. The connection itself must not be null.
std::int32_t ReadEnvOdbcVersion(Orvex::DSI::IConnection* in_connection)
{
    Orvex::DSI::IEnvironment* env = in_connection->GetParentEnvironment();
    if (nullptr == env)
    {
        return SQL_OV_ODBC3_80;
    }
    AttributeData* version = env->GetProperty(Orvex::DSI::DSI_ENV_ODBC_VERSION);
    return (nullptr == version) ? SQL_OV_ODBC3_80 : version->GetInt32Value();
}

} // namespace

// A new record is a nullable, unnamed input parameter whose metadata is built for type code 0. The
// changed flag starts true, so a record that was never written still counts as changed.
// in_connection is dereferenced several times here and must not be null.
ImplParamDescriptorRecord::ImplParamDescriptorRecord(DSI::IConnection* in_connection, std::uint16_t in_recNumber) :
    DescriptorRecord(in_connection, SQL_C_DEFAULT, 0),
    m_metadata(in_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(0)),
    m_parameterType(SQL_PARAM_INPUT),
    m_nullable(SQL_NULLABLE),
    m_caseSensitive(SQL_TRUE),
    m_unnamed(SQL_UNNAMED),
    m_recNumber(in_recNumber),
    m_bindingChanged(true),
    m_envOdbcVersion(ReadEnvOdbcVersion(in_connection))
{
}

// The metadata is cloned, so later type or length changes on one record do not reach the other.
// The record number is copied as well: a copy stored under a different number still carries the
// source's number.
ImplParamDescriptorRecord::ImplParamDescriptorRecord(const ImplParamDescriptorRecord& in_other) :
    DescriptorRecord(in_other),
    m_metadata(in_other.m_metadata->Clone()),
    m_parameterType(in_other.m_parameterType),
    m_nullable(in_other.m_nullable),
    m_caseSensitive(in_other.m_caseSensitive),
    m_name(in_other.m_name),
    m_unnamed(in_other.m_unnamed),
    m_recNumber(in_other.m_recNumber),
    m_bindingChanged(in_other.m_bindingChanged),
    m_envOdbcVersion(in_other.m_envOdbcVersion)
{
}

ImplParamDescriptorRecord::~ImplParamDescriptorRecord()
{
}

bool ImplParamDescriptorRecord::IsLegalGeneralType(std::int16_t in_type) const
{
    return m_connection->GetTypeConversionInfo()->IsSupportedSQLType(in_type);
}

// The result says whether the type code differs from before, not whether anything was written.
// Going from SQL_VARCHAR to SQL_INTEGER returns true; setting SQL_INTEGER again returns false, yet
// the defaults are applied a second time.
bool ImplParamDescriptorRecord::SetConciseType(std::int16_t in_conciseType)
{
    // Checked before anything is modified, so an illegal type leaves the record as it was.
    if (!IsLegalConciseType(in_conciseType))
    {
        throw InvalidSQLTypeException("IllegalDescConciseType");
    }
    // Must be read before SetTypeDefaults, which works on this same metadata object.
    std::int16_t oldType = m_metadata->GetSqlType();
    m_connection->GetSqlTypeMetadataFactory()->SetTypeDefaults(in_conciseType, *m_metadata);
    // The verbose type and subcode are stored outside the metadata and have to follow the concise
    // type. In ODBC, SQL_TYPE_TIMESTAMP, for instance, is verbose SQL_DATETIME with subcode 3.
    SetTypeAndIntervalCode(in_conciseType);
    return in_conciseType != oldType;
}

// True means GetField can answer the field, not that it can be written: SetField throws for the
// type names, SQL_DESC_FIXED_PREC_SCALE and SQL_DESC_NUM_PREC_RADIX. SQL_DESC_DATA_PTR is the
// reverse, accepted by SetField but false here.
bool ImplParamDescriptorRecord::IsSupportedField(std::int16_t in_fieldId)
{
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
        case SQL_DESC_UNSIGNED:
        case SQL_DESC_FIXED_PREC_SCALE:
        case SQL_DESC_CASE_SENSITIVE:
        case SQL_DESC_TYPE_NAME:
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        case SQL_DESC_LOCAL_TYPE_NAME:
        case SQL_DESC_NUM_PREC_RADIX:
        case SQL_DESC_PARAMETER_TYPE:
        case SQL_DESC_TYPE:
        case SQL_DESC_LENGTH:
        case SQL_DESC_PRECISION:
        case SQL_DESC_SCALE:
        case SQL_DESC_DATETIME_INTERVAL_CODE:
        case SQL_DESC_NULLABLE:
        case SQL_DESC_NAME:
        case SQL_DESC_UNNAMED:
        case SQL_DESC_OCTET_LENGTH:
            return true;
        default:
            return false;
    }
}

// GetField answers both ids, while SetField has no case for them and throws.
bool ImplParamDescriptorRecord::IsSupportedSDKField(std::int16_t in_fieldId)
{
    return (16386 == in_fieldId) || (16387 == in_fieldId);
}

// in_value points to the value even for integers, and each case fixes the width it reads: two
// bytes for a scale, a full SQLULEN for a length. in_length matters only to the name. An id
// without a case throws before the record is marked as changed.
void ImplParamDescriptorRecord::SetField(std::int16_t in_fieldId, void* in_value, SQLINTEGER in_length)
{
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
            SetConciseType(Read<std::int16_t>(in_value));
            break;
        case SQL_DESC_UNSIGNED:
            // Only exactly 1 means unsigned; any other value makes the type signed.
            m_metadata->SetIsUnsigned(1 == Read<std::int16_t>(in_value));
            break;
        case SQL_DESC_CASE_SENSITIVE:
            m_caseSensitive = Read<std::int32_t>(in_value);
            break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
            m_metadata->SetIntervalPrecision(Read<std::int32_t>(in_value));
            break;
        case SQL_DESC_PARAMETER_TYPE:
        {
            std::int16_t value = Read<std::int16_t>(in_value);
            // The test precedes the assignment, so a rejected direction leaves the previous one in
            // place and GetParameterType can rely on one of these three values.
            if ((SQL_PARAM_INPUT != value) && (SQL_PARAM_INPUT_OUTPUT != value) && (SQL_PARAM_OUTPUT != value))
            {
                // This only adds a trace line for applications at ODBC 3.80 or later; the value
                // still ends in the same DIAG_INVALID_PARAM_TYPE error as any other bad direction.
                if (((8 == value) || (16 == value)) && (m_envOdbcVersion > 379))
                {
                    ORVEX_TRACE(1, "%s", "Stream parameters not supported YET");
                }
                ORVEX_TRACE(1, "InvalidParameterType: %d", static_cast<int>(value));
                throw ErrorException(DIAG_INVALID_PARAM_TYPE, ODBC_ERROR, "InvalidParameterType");
            }
            m_parameterType = value;
            break;
        }
        case SQL_DESC_TYPE:
        {
            std::int16_t value = Read<std::int16_t>(in_value);
            // SQL_DATETIME and SQL_INTERVAL are also the ODBC 2 DATE and TIME codes; as a verbose
            // type they take the subcode, so they go to SetType.
            if ((SQL_DATETIME != value) && (SQL_INTERVAL != value) && IsLegalConciseType(value))
            {
                SetConciseType(value);
            }
            else
            {
                SetType(value);
            }
            break;
        }
        case SQL_DESC_LENGTH:
            m_metadata->SetLength(Read<SQLULEN>(in_value));
            break;
        case SQL_DESC_PRECISION:
            // For approximate numeric types the value is dropped without an error and the metadata
            // keeps its precision, but the record is still marked as changed.
            if (!m_metadata->IsApproximateNumericType())
            {
                m_metadata->SetPrecision(Read<std::int16_t>(in_value));
            }
            break;
        case SQL_DESC_SCALE:
            m_metadata->SetScale(Read<std::int16_t>(in_value));
            break;
        case SQL_DESC_DATETIME_INTERVAL_CODE:
            m_intervalCode = Read<std::int16_t>(in_value);
            break;
        case SQL_DESC_NULLABLE:
            m_nullable = Read<std::int16_t>(in_value);
            break;
        case SQL_DESC_DATA_PTR:
            // No pointer is stored and in_value is not read; setting this field just asks for a
            // consistency check of the current type and metadata. Returning here skips OnFieldSet,
            // because nothing in the record has changed.
            CheckConsistency(m_metadata->GetSqlType(), m_metadata.Get());
            return;
        case SQL_DESC_NAME:
        {
            // Converted into a local first, so a conversion that throws leaves the old name and
            // the named flag untouched.
            orvex_wstring name;
            Platform::GetPlatform()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
                static_cast<const SQLWCHAR*>(in_value), in_length, true, name, false);
            m_name = name;
            // Name and flag move together here: giving a name, even an empty one, makes the
            // parameter SQL_NAMED.
            m_unnamed = SQL_NAMED;
            break;
        }
        case SQL_DESC_UNNAMED:
            m_unnamed = Read<std::int16_t>(in_value);
            break;
        case SQL_DESC_OCTET_LENGTH:
        {
            SQLLEN value = Read<SQLLEN>(in_value);
            // A negative length is not refused; it wraps to a huge unsigned value, so -1 is passed
            // on as 18446744073709551615.
            m_metadata->SetOctetLength(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
            if (m_metadata->IsAnyCharacterType())
            {
                m_metadata->SetCharOctetLengthMode(0);
            }
            if (m_metadata->IsBinaryType())
            {
                m_metadata->SetBinaryOctetLengthMode(0);
            }
            break;
        }
        default:
            throw ODBCInternalException("InvalidDescFieldIdent");
    }
    // Shared tail of the cases that end in break. Those that throw or return never get here, so a
    // new case that stores something must break rather than return.
    OnFieldSet();
}

// Fixed-size values go through Write and ignore in_bufferLength, so the caller must supply a
// buffer of the field's own width. Only the strings are given the buffer length, the listener and
// the choice between characters and bytes.
void ImplParamDescriptorRecord::GetField(
    IWarningListener* in_listener,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_length,
    bool in_lengthsInChars) const
{
    const SqlTypeMetadata& meta = *m_metadata;
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE: Write<std::int16_t>(meta.GetSqlType(), out_value, out_length); break;
        case SQL_DESC_UNSIGNED: Write<std::int16_t>(meta.IsUnsigned() ? 1 : 0, out_value, out_length); break;
        case SQL_DESC_FIXED_PREC_SCALE: Write<std::int16_t>(meta.IsFixedPrecScale() ? 1 : 0, out_value, out_length); break;
        case SQL_DESC_CASE_SENSITIVE: Write<std::int32_t>(m_caseSensitive, out_value, out_length); break;
        case SQL_DESC_TYPE_NAME:
            DescriptorHelper::ExtractStringData(in_listener, meta.GetTypeName(), in_bufferLength, out_value, out_length, in_lengthsInChars);
            break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION: Write<std::int32_t>(meta.GetIntervalPrecision(), out_value, out_length); break;
        case SQL_DESC_LOCAL_TYPE_NAME:
            DescriptorHelper::ExtractStringData(in_listener, meta.GetLocalTypeName(), in_bufferLength, out_value, out_length, in_lengthsInChars);
            break;
        case SQL_DESC_NUM_PREC_RADIX: Write<std::int32_t>(meta.GetNumPrecRadix(), out_value, out_length); break;
        case SQL_DESC_PARAMETER_TYPE: Write<std::int16_t>(m_parameterType, out_value, out_length); break;
        case SQL_DESC_TYPE: Write<std::int16_t>(m_type, out_value, out_length); break;
        case SQL_DESC_LENGTH:
        {
            // Character and binary types report their length; the others report the column size,
            // which in ODBC is 10 for a DECIMAL(10,2).
            std::uint64_t length = meta.IsAnyCharacterType() || meta.IsBinaryType()
                ? meta.GetLength()
                : static_cast<std::uint64_t>(meta.GetColumnSize());
            // Matters where SQLULEN has 32 bits: a length of 5000000000 does not fit and is
            // reported as 0 instead of being truncated. With a 64-bit SQLULEN the comparison is
            // never true.
            SQLULEN value = (length > static_cast<std::uint64_t>(static_cast<SQLULEN>(-1))) ? 0 : static_cast<SQLULEN>(length);
            Write<SQLULEN>(value, out_value, out_length);
            break;
        }
        case SQL_DESC_PRECISION: Write<std::int16_t>(meta.GetPrecision(), out_value, out_length); break;
        case SQL_DESC_SCALE: Write<std::int16_t>(meta.GetScale(), out_value, out_length); break;
        case SQL_DESC_DATETIME_INTERVAL_CODE: Write<std::int16_t>(m_intervalCode, out_value, out_length); break;
        case SQL_DESC_NULLABLE: Write<std::int16_t>(m_nullable, out_value, out_length); break;
        case SQL_DESC_NAME:
            DescriptorHelper::ExtractStringData(in_listener, m_name, in_bufferLength, out_value, out_length, in_lengthsInChars);
            break;
        case SQL_DESC_UNNAMED: Write<std::int16_t>(m_unnamed, out_value, out_length); break;
        case SQL_DESC_OCTET_LENGTH:
        {
            std::int64_t length = meta.GetOctetLength();
            // The limit is that of a 32-bit integer even where SQLLEN is wider: 2147483647 is
            // returned as it is, 3000000000 becomes SQL_NO_TOTAL.
            SQLLEN value = (length > std::numeric_limits<std::int32_t>::max()) ? SQL_NO_TOTAL : static_cast<SQLLEN>(length);
            Write<SQLLEN>(value, out_value, out_length);
            break;
        }
        case 16385: Write<std::int16_t>(meta.GetDataSourceType(), out_value, out_length); break;
        // Written as four bytes, unlike the two-byte fields on either side of it, so the caller's
        // buffer must allow for that.
        case 16386: Write<std::int32_t>(static_cast<std::int32_t>(meta.GetEncoding()), out_value, out_length); break;
        case 16387: Write<std::int16_t>(meta.GetDataTypeVersion(), out_value, out_length); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

// Presence is tested first, so an id the metadata does not carry gives null. The overload below
// turns that null into an exception.
AttributeData* ImplParamDescriptorRecord::GetCustomField(std::int16_t in_fieldId) const
{
    return (0 == m_metadata->GetCustomFields().count(in_fieldId)) ? nullptr : m_metadata->GetField(in_fieldId);
}

void ImplParamDescriptorRecord::GetCustomField(
    IWarningListener*,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER,
    SQLINTEGER* out_length,
    bool in_lengthsInChars) const
{
    // Only integers are copied out below, so a length counted in characters has no meaning here,
    // and the buffer length goes unused for the same reason.
    ORVEX_ASSERT_THROW(!in_lengthsInChars);
    AttributeData* value = GetCustomField(in_fieldId);
    if (nullptr == value)
    {
        throw ODBCInternalException("InvalidDescFieldIdent");
    }
    switch (value->GetType())
    {
        case ATTR_INT16: Write<std::int16_t>(value->GetInt16Value(), out_value, out_length); break;
        case ATTR_UINT16: Write<std::uint16_t>(value->GetUInt16Value(), out_value, out_length); break;
        case ATTR_INT32: Write<std::int32_t>(value->GetInt32Value(), out_value, out_length); break;
        case ATTR_UINT32: Write<std::uint32_t>(value->GetUInt32Value(), out_value, out_length); break;
        // Native integers take the width of SQLLEN, four or eight bytes depending on the platform,
        // so size the buffer with sizeof(SQLLEN) and not a constant.
        case ATTR_INT_NATIVE: Write<SQLLEN>(static_cast<SQLLEN>(value->GetIntNativeValue()), out_value, out_length); break;
        case ATTR_UINT_NATIVE: Write<SQLULEN>(static_cast<SQLULEN>(value->GetUIntNativeValue()), out_value, out_length); break;
        // Any other attribute type, strings included, is refused and not converted.
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

// Takes over in_value, leaving the caller's pointer empty. The record is marked only after the
// store, so a throw from the metadata does not flag a change.
void ImplParamDescriptorRecord::SetCustomField(std::int16_t in_fieldId, AutoPtr<AttributeData> in_value)
{
    m_metadata->SetField(in_fieldId, std::move(in_value));
    OnFieldSet();
}

void ImplParamDescriptorRecord::SetCustomField(std::int16_t in_fieldId, void* in_value, SQLINTEGER)
{
    // The type registered for the field id decides how the raw bytes are read. The length argument
    // is ignored, so in_value must point to a complete value of that type.
    AttributeType type = m_sqlTypeUtilities->GetCustomMetadataFieldType(in_fieldId);
    SetCustomField(in_fieldId, AutoPtr<AttributeData>(AttributeData::MakeNewAttributeDataFromOrvexByte(type, in_value)));
}

// Unlike SetField with SQL_DESC_NAME, this leaves m_unnamed and the changed flag alone.
void ImplParamDescriptorRecord::SetName(const orvex_wstring& in_name)
{
    m_name = in_name;
}

std::int16_t ImplParamDescriptorRecord::GetParameterType() const
{
    // The constructor starts with SQL_PARAM_INPUT and SetField refuses everything but these three,
    // so a failure here points to a broken internal rule, not to bad application input.
    if ((SQL_PARAM_INPUT != m_parameterType) && (SQL_PARAM_INPUT_OUTPUT != m_parameterType) &&
        (SQL_PARAM_OUTPUT != m_parameterType))
    {
        ORVEX_THROW_ASSERTION("Invalid parameter type %d", static_cast<int>(m_parameterType));
    }
    return m_parameterType;
}

// Replaces the whole metadata object and takes ownership of the new one. Unlike SetConciseType, it
// neither checks that the type is legal nor applies defaults, so the metadata must arrive
// complete.
void ImplParamDescriptorRecord::SetMetadata(AutoPtr<SqlTypeMetadata> in_metadata)
{
    ORVEX_ASSERT_THROW(!in_metadata.IsNull());
    // Has to come before the move, which empties in_metadata.
    SetTypeAndIntervalCode(in_metadata->GetSqlType());
    m_metadata = std::move(in_metadata);
    OnFieldSet();
}

void ImplParamDescriptorRecord::OnFieldSet()
{
    // Raised before the base class is notified, so the change stays recorded even if that call
    // throws.
    m_bindingChanged = true;
    OnConsistencyPotentiallyViolated();
}
