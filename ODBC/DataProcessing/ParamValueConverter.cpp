#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/AppLength.h"

#include "DSI/IConnection.h"
#include "Descriptor/DataParamSource.h"
#include "Descriptor/DescriptorContext.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Support/ComponentId.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <new>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

const std::uint64_t MAX_UINT32 = 0xFFFFFFFFull;

bool IsCharacterOrBinaryCType(std::int16_t in_cType)
{
    return (SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType) || (SQL_C_BINARY == in_cType);
}

bool IsCharacterOrBinarySqlType(const SqlTypeMetadata& in_sqlType)
{
    return in_sqlType.IsAnyCharacterType() || in_sqlType.IsBinaryType();
}

// Hexadecimal text in the C encoding: bytes of text per byte of binary.
std::uint32_t HexDivisor(EncodingType in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
        case ENC_UTF16_BE: return 4;
        case ENC_UTF32_LE:
        case ENC_UTF32_BE: return 8;
        default: return 2;
    }
}

std::uint64_t Saturate32(std::uint64_t in_value)
{
    return std::min(in_value, MAX_UINT32);
}

[[noreturn]] void ThrowInvalidLength(std::int32_t in_setNumber, std::uint16_t in_paramNumber)
{
    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen", in_setNumber, in_paramNumber);
}

// A holder of column size 0 owns no bytes until a value needs them, yet every converter writes
// through the holder's buffer: give it one byte of room and keep the length asked for.
void EnsureTargetBuffer(SqlData& io_sqlData)
{
    if ((nullptr == io_sqlData.GetBuffer()) && IsCharacterOrBinarySqlType(*io_sqlData.GetMetadata()))
    {
        const std::uint32_t length = io_sqlData.GetLength();
        io_sqlData.SetLength(1);
        io_sqlData.SetLength(length);
    }
}

} // namespace

ParamValueConverter::ParamValueConverter(DescriptorContext& in_context) :
    m_listener(&in_context.GetDiagManager()),
    m_factory(in_context.GetDSIConnection().GetSqlConverterFactory()),
    m_typeInfo(in_context.GetDSIConnection().GetTypeConversionInfo()),
    m_convertersCreated(0),
    m_postedWarning(false)
{
}

ParamValueConverter::ParamValueConverter(ParamValueConverter& io_other) :
    m_converters(std::move(io_other.m_converters)),
    m_listener(io_other.m_listener),
    m_factory(io_other.m_factory),
    m_typeInfo(io_other.m_typeInfo),
    m_convertersCreated(io_other.m_convertersCreated),
    m_postedWarning(false)
{
    io_other.m_converters.clear();
}

ParamValueConverter::~ParamValueConverter()
{
    for (ICToSqlConverter* converter : m_converters)
    {
        delete converter;
    }
}

void ParamValueConverter::Reset()
{
    for (ICToSqlConverter*& converter : m_converters)
    {
        delete converter;
        converter = nullptr;
    }
}

void ParamValueConverter::ThrowInvalidUseOfNullPointerException(std::int32_t in_setNumber, std::uint16_t in_paramNumber)
{
    throw ErrorException(DIAG_INVALID_NULL_PTR, ODBC_ERROR, "InvalidNullPointerInputParamConv", in_setNumber, in_paramNumber);
}

SQLLEN ParamValueConverter::GetLengthOfSourceData(
    const void* in_data,
    const SQLLEN* in_octetLengthPtr,
    std::int32_t in_setNumber,
    std::uint16_t in_paramNumber)
{
    if ((nullptr != in_octetLengthPtr) && (SQL_NTS != ReadAppLength(in_octetLengthPtr)))
    {
        SQLLEN length = ReadAppLength(in_octetLengthPtr);
        if ((0 == length) || ((length > 0) && (nullptr != in_data)))
        {
            return length;
        }
        ThrowInvalidLength(in_setNumber, in_paramNumber);
    }
    if (nullptr != in_data)
    {
        return SQL_NTS;
    }
    ThrowInvalidLength(in_setNumber, in_paramNumber);
}

std::int16_t ParamValueConverter::GetEffectiveCType(const SqlCData& in_cData, const SqlData& in_sqlData) const
{
    std::int16_t cType = in_cData.GetMetadata()->GetCType();
    if (SQL_C_DEFAULT == cType)
    {
        cType = TypeConversionInfo::GetSqlTypeForTDWType(
            m_typeInfo->GetCDefaultType(in_sqlData.GetMetadata()->GetTDWType()));
    }
    return cType;
}

void ParamValueConverter::GetSourceTypeAndLength(
    SqlCData& io_cData,
    SqlData& in_sqlData,
    SQLLEN* in_octetLengthPtr,
    std::int32_t in_setNumber,
    std::uint16_t in_paramNumber)
{
    const SqlCTypeMetadata& cMeta = *io_cData.GetMetadata();
    const SqlTypeMetadata& sqlMeta = *in_sqlData.GetMetadata();
    const unsigned char* data = io_cData.GetBufferAtOffset();
    std::int16_t cType = cMeta.GetCType();
    std::int16_t effective = GetEffectiveCType(io_cData, in_sqlData);
    SQLLEN length = 0;
    if (IsCharacterOrBinaryCType(cType))
    {
        length = GetLengthOfSourceData(data, in_octetLengthPtr, in_setNumber, in_paramNumber);
    }
    else if (SQL_C_DEFAULT == cType)
    {
        if (IsCharacterOrBinarySqlType(sqlMeta) || (SQL_C_CHAR == effective) || (SQL_C_WCHAR == effective))
        {
            length = GetLengthOfSourceData(data, in_octetLengthPtr, in_setNumber, in_paramNumber);
        }
        else
        {
            length = static_cast<SQLLEN>(in_sqlData.GetLength());
        }
    }
    else
    {
        length = cMeta.IsFixedLength() ? static_cast<SQLLEN>(cMeta.GetFixedCapacity()) : cMeta.GetOctetLength();
    }

    if (SQL_NTS == length)
    {
        if ((SQL_C_CHAR == effective) || (SQL_C_WCHAR == effective))
        {
            length = EncodingInfo::GetNullTerminatedStringLength(data, cMeta.GetEncoding());
        }
        else if (SQL_C_BINARY == effective)
        {
            length = static_cast<SQLLEN>(std::strlen(reinterpret_cast<const char*>(data)));
        }
        else
        {
            throw ODBCInternalException("DataConvError");
        }
    }
    io_cData.SetSourceLength(length);
}

void ParamValueConverter::AllocateTargetBuffer(SqlCData& in_cData, SqlData& io_sqlData)
{
    const SqlTypeMetadata& sqlMeta = *io_sqlData.GetMetadata();
    if (!IsCharacterOrBinarySqlType(sqlMeta))
    {
        return;
    }
    std::int16_t cType = GetEffectiveCType(in_cData, io_sqlData);
    EncodingType cEncoding = in_cData.GetMetadata()->GetEncoding();
    std::uint64_t source = static_cast<std::uint64_t>(std::max<SQLLEN>(in_cData.GetSourceLength(), 0));
    bool cIsText = (SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType);
    std::uint64_t columnSize = sqlMeta.GetLength();
    std::uint64_t target = 0;
    if (0 == columnSize)
    {
        if (SQL_C_BINARY == cType)
        {
            target = source;
        }
        else if (cIsText && sqlMeta.IsAnyCharacterType())
        {
            target = Saturate32(EncodingInfo::DoGetMaxBytesAfterConversion(source, cEncoding, sqlMeta.GetEncoding()));
        }
        else if (cIsText && sqlMeta.IsBinaryType())
        {
            target = source / HexDivisor(cEncoding);
        }
        else
        {
            target = source;
        }
    }
    else
    {
        std::uint64_t capacity = columnSize;
        if (sqlMeta.IsWideCharacterType())
        {
            switch (sqlMeta.GetEncoding())
            {
                case ENC_UTF16_LE:
                case ENC_UTF16_BE: capacity = columnSize * 2; break;
                case ENC_UTF32_LE:
                case ENC_UTF32_BE: capacity = columnSize * 4; break;
                default: break;
            }
        }
        if (SQL_C_BINARY == cType)
        {
            target = std::min(capacity, source);
        }
        else if (cIsText && sqlMeta.IsBinaryType())
        {
            target = std::min(capacity, source / HexDivisor(cEncoding));
        }
        else if (cIsText)
        {
            target = std::min(capacity,
                Saturate32(EncodingInfo::DoGetMaxBytesAfterConversion(source, cEncoding, sqlMeta.GetEncoding())));
        }
        else
        {
            if (capacity > MAX_UINT32)
            {
                ORVEX_TRACE(1, "destCapacity=%llu", static_cast<unsigned long long>(capacity));
                throw std::bad_alloc();
            }
            target = capacity;
        }
    }
    io_sqlData.SetLength(static_cast<std::uint32_t>(Saturate32(target)));
}

ICToSqlConverter* ParamValueConverter::GetConverter(std::uint16_t in_paramNumber, SqlCData& in_cData, SqlData& in_sqlData)
{
    if (m_converters.size() < in_paramNumber)
    {
        m_converters.resize(in_paramNumber, nullptr);
    }
    ICToSqlConverter*& slot = m_converters[in_paramNumber - 1];
    if (nullptr == slot)
    {
        slot = m_factory->CreateNewCToSqlConverter(in_cData, in_sqlData, m_listener).Detach();
        ++m_convertersCreated;
    }
    return slot;
}

bool ParamValueConverter::ConvertInputParamValue(
    SQLLEN* in_octetLengthPtr,
    SQLLEN* in_indicatorPtr,
    SqlCData& io_cData,
    std::int32_t in_setNumber,
    std::uint16_t in_paramNumber,
    DataParamSource& io_source)
{
    m_postedWarning = false;
    SqlData& sqlData = *io_source.GetSqlData();
    bool isDefault = false;
    bool isDataAtExec = false;
    if (nullptr != in_octetLengthPtr)
    {
        SQLLEN length = ReadAppLength(in_octetLengthPtr);
        isDefault = (SQL_DEFAULT_PARAM == length);
        isDataAtExec = (SQL_DATA_AT_EXEC == length) || (length <= SQL_LEN_DATA_AT_EXEC_OFFSET);
    }

    bool isNull = false;
    if ((nullptr != in_indicatorPtr) && (SQL_NULL_DATA == ReadAppLength(in_indicatorPtr)))
    {
        isNull = true;
    }
    else if ((nullptr != in_indicatorPtr) && (nullptr == io_cData.GetBuffer()) && !isDefault && !isDataAtExec)
    {
        isNull = true;
    }

    if (isNull)
    {
        io_cData.SetNull(true);
        io_cData.SetSourceLength(0);
    }
    else
    {
        io_cData.SetNull(false);
        if (isDefault)
        {
            io_source.SetInputDefault(true);
            return true;
        }
        if (isDataAtExec)
        {
            return false;
        }
        if (nullptr == io_cData.GetBuffer())
        {
            ThrowInvalidUseOfNullPointerException(in_setNumber, in_paramNumber);
        }
        GetSourceTypeAndLength(io_cData, sqlData, in_octetLengthPtr, in_setNumber, in_paramNumber);
        AllocateTargetBuffer(io_cData, sqlData);
    }
    EnsureTargetBuffer(sqlData);

    ICToSqlConverter* converter = GetConverter(in_paramNumber, io_cData, sqlData);
    if (nullptr == converter)
    {
        throw ODBCInternalException("DataConvError");
    }
    AutoPtr<ConversionResult> result = converter->Convert(io_cData, sqlData);
    if (!result.IsNull())
    {
        // An error is thrown; what comes back was posted as a warning.
        ConversionUtilities::CheckConversionResultUnsafe(
            m_listener, result.Get(), static_cast<std::int16_t>(in_paramNumber), in_setNumber);
        m_postedWarning = true;
    }
    return true;
}
