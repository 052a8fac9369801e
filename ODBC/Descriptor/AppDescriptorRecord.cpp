#include "Descriptor/AppDescriptorRecord.h"

#include "DSI/IConnection.h"
#include "Descriptor/AppDescriptor.h"
#include "Exceptions/InvalidCTypeException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/orvex_wstring.h"

#include <sqlext.h>

#include <cstring>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

template <typename T>
T Read(const void* in_value)
{
    T value;
    std::memcpy(&value, in_value, sizeof(T));
    return value;
}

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

} // namespace

AppDescriptorRecord::AppDescriptorRecord(DSI::IConnection* in_connection, AppDescriptor* in_owner, std::uint16_t in_recNumber) :
    DescriptorRecord(in_connection, SQL_C_DEFAULT, 0),
    m_data(in_connection->GetSqlCDataPool()->Get(SQL_C_DEFAULT).Detach()),
    m_indicatorPtr(nullptr),
    m_octetLengthPtr(nullptr),
    m_bindOffset(0),
    m_lengthOffset(0),
    m_lengthStride(0),
    m_dataStride(0),
    m_defaultElementSize(0),
    m_owner(in_owner),
    m_recNumber(in_recNumber),
    m_noticedBound(false)
{
}

AppDescriptorRecord::~AppDescriptorRecord()
{
    m_connection->GetSqlCDataPool()->Release(AutoPtr<SqlCData>(m_data));
}

bool AppDescriptorRecord::IsLegalGeneralType(std::int16_t in_type) const
{
    return m_connection->GetTypeConversionInfo()->IsSupportedCType(in_type);
}

bool AppDescriptorRecord::SetConciseType(std::int16_t in_conciseType)
{
    if (!IsLegalConciseType(in_conciseType))
    {
        throw InvalidCTypeException("IllegalDescConciseType");
    }
    std::int16_t oldType = m_data->GetMetadata()->GetCType();
    m_data->SetSqlCType(in_conciseType);
    SetTypeAndIntervalCode(in_conciseType);
    return in_conciseType != oldType;
}

std::int16_t AppDescriptorRecord::GetConciseType() const
{
    return m_data->GetMetadata()->GetCType();
}

SQLPOINTER AppDescriptorRecord::GetDataPtr() const
{
    return m_data->GetBuffer();
}

bool AppDescriptorRecord::IsSupportedField(std::int16_t in_fieldId)
{
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        case SQL_DESC_NUM_PREC_RADIX:
        case SQL_DESC_TYPE:
        case SQL_DESC_LENGTH:
        case SQL_DESC_OCTET_LENGTH_PTR:
        case SQL_DESC_PRECISION:
        case SQL_DESC_SCALE:
        case SQL_DESC_DATETIME_INTERVAL_CODE:
        case SQL_DESC_INDICATOR_PTR:
        case SQL_DESC_DATA_PTR:
        case SQL_DESC_OCTET_LENGTH:
            return true;
        default:
            return false;
    }
}

bool AppDescriptorRecord::IsSupportedSDKField(std::int16_t in_fieldId)
{
    return 16386 == in_fieldId;
}

void AppDescriptorRecord::SetField(IWarningListener*, std::int16_t in_fieldId, void* in_value, SQLINTEGER)
{
    if (nullptr == m_owner)
    {
        ORVEX_THROW_ASSERTION("SetField called on default record.");
    }
    SqlCTypeMetadata& meta = *m_data->GetMetadata();
    bool changed = false;
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE:
            changed = SetConciseType(Read<std::int16_t>(in_value));
            break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        {
            std::int32_t value = Read<std::int32_t>(in_value);
            changed = value != meta.GetIntervalPrecision();
            meta.SetIntervalPrecision(value);
            break;
        }
        case SQL_DESC_NUM_PREC_RADIX:
        {
            std::int32_t value = Read<std::int32_t>(in_value);
            if ((0 != value) && (2 != value) && (10 != value))
            {
                throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, "InvalidNumPrecRadix");
            }
            changed = value != meta.GetNumPrecRadix();
            meta.SetNumPrecRadix(value);
            break;
        }
        case SQL_DESC_TYPE:
        {
            std::int16_t before = meta.GetCType();
            std::int16_t value = Read<std::int16_t>(in_value);
            SetType(value);
            changed = value != before;
            break;
        }
        case SQL_DESC_LENGTH:
        {
            std::uint64_t value = Read<SQLULEN>(in_value);
            changed = value != meta.GetLength();
            meta.SetLength(value);
            break;
        }
        case SQL_DESC_OCTET_LENGTH_PTR:
            m_octetLengthPtr = static_cast<SQLLEN*>(in_value);
            return;
        case SQL_DESC_PRECISION:
        {
            std::int16_t value = Read<std::int16_t>(in_value);
            changed = value != meta.GetPrecision();
            meta.SetPrecision(value);
            break;
        }
        case SQL_DESC_SCALE:
        {
            std::int16_t value = Read<std::int16_t>(in_value);
            changed = value != meta.GetScale();
            meta.SetScale(value);
            break;
        }
        case SQL_DESC_DATETIME_INTERVAL_CODE:
        {
            std::int16_t value = Read<std::int16_t>(in_value);
            changed = value != m_intervalCode;
            m_intervalCode = value;
            break;
        }
        case SQL_DESC_INDICATOR_PTR:
            m_indicatorPtr = static_cast<SQLLEN*>(in_value);
            return;
        case SQL_DESC_DATA_PTR:
            CheckConsistency(meta.GetCType(), &meta);
            m_data->SetBuffer(static_cast<unsigned char*>(in_value));
            NoticeBinding();
            return;
        case SQL_DESC_OCTET_LENGTH:
        {
            SQLLEN value = Read<SQLLEN>(in_value);
            changed = value != meta.GetOctetLength();
            meta.SetOctetLength(value);
            break;
        }
        case 16386:
        {
            std::int32_t value = Read<std::int32_t>(in_value);
            if ((value < 0) || (value > ENC_MAX))
            {
                throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, "InvalidEncodingType");
            }
            changed = value != static_cast<std::int32_t>(meta.GetEncoding());
            meta.SetEncoding(static_cast<EncodingType>(value));
            break;
        }
        default:
            throw ODBCInternalException("InvalidDescFieldIdent");
    }
    OnTypeAssociatedFieldSet(changed);
    if (changed)
    {
        NotifyChanged();
    }
}

void AppDescriptorRecord::GetField(
    IWarningListener*,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER,
    SQLINTEGER* out_length,
    bool) const
{
    const SqlCTypeMetadata& meta = *m_data->GetMetadata();
    switch (in_fieldId)
    {
        case SQL_DESC_CONCISE_TYPE: Write<std::int16_t>(meta.GetCType(), out_value, out_length); break;
        case SQL_DESC_DATETIME_INTERVAL_PRECISION: Write<std::int32_t>(meta.GetIntervalPrecision(), out_value, out_length); break;
        case SQL_DESC_NUM_PREC_RADIX: Write<std::int32_t>(meta.GetNumPrecRadix(), out_value, out_length); break;
        case SQL_DESC_TYPE: Write<std::int16_t>(m_type, out_value, out_length); break;
        case SQL_DESC_LENGTH:
        {
            std::uint64_t length = meta.GetLength();
            SQLULEN value = (length > static_cast<std::uint64_t>(static_cast<SQLULEN>(-1))) ? 0 : static_cast<SQLULEN>(length);
            Write<SQLULEN>(value, out_value, out_length);
            break;
        }
        case SQL_DESC_OCTET_LENGTH_PTR: Write<SQLLEN*>(m_octetLengthPtr, out_value, out_length); break;
        case SQL_DESC_PRECISION: Write<std::int16_t>(meta.GetPrecision(), out_value, out_length); break;
        case SQL_DESC_SCALE: Write<std::int16_t>(meta.GetScale(), out_value, out_length); break;
        case SQL_DESC_DATETIME_INTERVAL_CODE: Write<std::int16_t>(m_intervalCode, out_value, out_length); break;
        case SQL_DESC_INDICATOR_PTR: Write<SQLLEN*>(m_indicatorPtr, out_value, out_length); break;
        case SQL_DESC_DATA_PTR: Write<SQLPOINTER>(m_data->GetBuffer(), out_value, out_length); break;
        case SQL_DESC_OCTET_LENGTH: Write<SQLLEN>(meta.GetOctetLength(), out_value, out_length); break;
        case 16386: Write<std::int32_t>(static_cast<std::int32_t>(meta.GetEncoding()), out_value, out_length); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

void AppDescriptorRecord::GetCustomField(
    IWarningListener*,
    std::int16_t in_fieldId,
    void* out_value,
    SQLINTEGER,
    SQLINTEGER* out_length,
    bool in_lengthsInChars) const
{
    ORVEX_ASSERT_THROW(!in_lengthsInChars);
    SqlCTypeMetadata& meta = *m_data->GetMetadata();
    AttributeData* value = (0 == meta.GetCustomFields().count(in_fieldId)) ? nullptr : meta.GetField(in_fieldId);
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
        case ATTR_INT_NATIVE: Write<SQLLEN>(static_cast<SQLLEN>(value->GetIntNativeValue()), out_value, out_length); break;
        case ATTR_UINT_NATIVE: Write<SQLULEN>(static_cast<SQLULEN>(value->GetUIntNativeValue()), out_value, out_length); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

void AppDescriptorRecord::SetCustomField(IWarningListener*, std::int16_t in_fieldId, void* in_value, SQLINTEGER)
{
    AttributeType type = m_cTypeUtilities->GetCustomMetadataFieldType(in_fieldId);
    AutoPtr<AttributeData> value(AttributeData::MakeNewAttributeDataFromOrvexByte(type, in_value));
    SqlCTypeMetadata& meta = *m_data->GetMetadata();
    AttributeData* old = (0 == meta.GetCustomFields().count(in_fieldId)) ? nullptr : meta.GetField(in_fieldId);
    bool changed = (nullptr == old) || (*old != *value);
    m_data->GetMetadata()->SetField(in_fieldId, std::move(value));
    OnTypeAssociatedFieldSet(changed);
    if (changed)
    {
        NotifyChanged();
    }
}

void AppDescriptorRecord::OnTypeAssociatedFieldSet(bool in_changed)
{
    m_data->DetachBuffer();
    if (in_changed)
    {
        OnConsistencyPotentiallyViolated();
    }
}

void AppDescriptorRecord::NotifyChanged()
{
    if (nullptr != m_owner)
    {
        m_owner->OnRecordChanged(m_recNumber);
    }
}

void AppDescriptorRecord::NoticeBinding()
{
    const bool bound = (nullptr != m_data->GetBuffer());
    if (bound == m_noticedBound)
    {
        return;
    }
    m_noticedBound = bound;
    if (nullptr != m_owner)
    {
        m_owner->OnRecordBindingChanged();
    }
}

void AppDescriptorRecord::OverrideEncodingIfNeeded(const SqlTypeMetadata& in_sqlType)
{
    SqlCTypeMetadata& meta = *m_data->GetMetadata();
    if (SQL_C_DEFAULT != meta.GetCType())
    {
        return;
    }
    TDWType cType = m_connection->GetTypeConversionInfo()->GetCDefaultType(in_sqlType.GetTDWType());
    std::int16_t code = TypeConversionInfo::GetSqlTypeForTDWType(cType);
    if (SQL_C_WCHAR == code)
    {
        meta.SetEncoding(orvex_wstring::s_driverManagerEncoding);
    }
    else if (SQL_C_CHAR == code)
    {
        AttributeData* encoding = m_connection->GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING);
        if (nullptr != encoding)
        {
            meta.SetEncoding(static_cast<EncodingType>(encoding->GetInt16Value()));
        }
    }
}

SQLLEN AppDescriptorRecord::GetElementSize() const
{
    const SqlCTypeMetadata& meta = *m_data->GetMetadata();
    if ((SQL_C_DEFAULT == meta.GetCType()) && (m_defaultElementSize > 0))
    {
        return m_defaultElementSize;
    }
    return meta.IsFixedLength() ? static_cast<SQLLEN>(meta.GetFixedCapacity()) : meta.GetOctetLength();
}

void AppDescriptorRecord::ResolveDefaultElementSize(const SqlTypeMetadata& in_sqlType)
{
    m_defaultElementSize = 0;
    if (SQL_C_DEFAULT != m_data->GetMetadata()->GetCType())
    {
        return;
    }
    const std::int16_t code = TypeConversionInfo::GetSqlTypeForTDWType(
        m_connection->GetTypeConversionInfo()->GetCDefaultType(in_sqlType.GetTDWType()));
    AutoPtr<SqlCTypeMetadata> resolved = m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(code);
    if (resolved->IsFixedLength())
    {
        m_defaultElementSize = static_cast<SQLLEN>(resolved->GetFixedCapacity());
    }
}

void AppDescriptorRecord::SetOffset(SQLULEN in_row, SQLLEN in_bindOffset, SQLULEN in_bindType)
{
    ORVEX_ASSERT_THROW(in_row > 0);
    m_bindOffset = in_bindOffset;
    if (in_bindType > 0)
    {
        m_lengthStride = static_cast<SQLLEN>(in_bindType);
        m_dataStride = static_cast<SQLLEN>(in_bindType);
    }
    else
    {
        m_lengthStride = static_cast<SQLLEN>(sizeof(SQLLEN));
        m_dataStride = GetElementSize();
    }
    MoveToRow(in_row);
}

unsigned char* AppDescriptorRecord::GetDataPtrAtOffset() const
{
    return m_data->GetBufferAtOffset();
}
