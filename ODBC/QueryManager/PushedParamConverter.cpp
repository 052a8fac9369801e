#include "QueryManager/PushedParamConverter.h"

#include "Connection/Connection.h"
#include "DataProcessing/OutputDataSettings.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSets.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Descriptor/PushParamSource.h"
#include "Statement/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"

#include "Support/ComponentId.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Orvex {
namespace ODBC {

using Support::orvex_wstring;

namespace {

// The copier's states; the other kinds are not built.
const int COPY_START = 0;
const int COPY_DATA = 1;
const int COPY_DONE = 2;

std::int32_t PushChunkSize()
{
    const std::int32_t size = DSI::DSIDriverSingleton::GetMaxPushParamDataChunkSize();
    return (size > 0) ? size : 65532;
}

int UnitOf(Support::EncodingType in_encoding)
{
    return Support::EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
}

} // namespace

PushedParamConverter::PushedParamConverter(Statement& in_statement) :
    m_statement(in_statement),
    m_active(false),
    m_discard(false),
    m_coord(),
    m_state(COPY_START),
    m_measureEncoding(Support::ENC_US_ASCII),
    m_maxBytes(std::numeric_limits<std::uint64_t>::max()),
    m_bytesSoFar(0)
{
}

PushedParamConverter::~PushedParamConverter() {}

bool PushedParamConverter::IsInInitialState() const
{
    return (0 == m_state) || (3 == m_state) || (6 == m_state) || (9 == m_state) || (11 == m_state);
}

PushParamSource& PushedParamConverter::GetPushParamSource()
{
    Support::AutoPtr<PushParamSource>& source = m_sources[m_coord.m_paramNum];
    if (source.IsNull())
    {
        source.Attach(m_statement.GetIPD()->MakeNewPushParamSource(m_coord.m_paramNum));
    }
    return *source;
}

void PushedParamConverter::ThrowForCurrent(int, const char* in_key, int in_component) const
{
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, in_component, orvex_wstring(in_key),
        static_cast<int>(m_coord.m_paramSet), m_coord.m_paramNum);
}

void PushedParamConverter::OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_sets,
    bool in_discard)
{
    if (m_active && (in_coord.m_paramNum == m_coord.m_paramNum))
    {
        m_state = COPY_START;
        m_bytesSoFar = 0;
        m_coord = in_coord;
        m_discard = in_discard;
    }
    else
    {
        m_active = false;
        m_coord = in_coord;
        m_discard = in_discard;
    }
    try
    {
        AppDescriptor* apd = m_statement.GetCurrentAPD();
        ImplParamDescriptorRecord* ipdRecord = m_statement.GetIPD()->GetRecord(in_coord.m_paramNum);
        AppDescriptorRecord* apdRecord = apd->GetRecord(in_coord.m_paramNum);
        const std::uint32_t row = in_sets.MapDSIIParameterSetToApplicationParameterSetStrict(in_coord.m_paramSet);
        if (!(row > 0))
        {
            ORVEX_THROW_ASSERTION("%s", "in_row > 0");
        }
        apdRecord->SetOffset(row, apd->GetCurrentBindOffset(), apd->GetBindType());
        const Support::SqlTypeMetadata& sqlType = *ipdRecord->GetMetadata();
        const std::int16_t cType = apdRecord->GetConciseType();
        Support::TypeConversionInfo* typeInfo =
            m_statement.GetParentConnection()->GetDSIConnection()->GetTypeConversionInfo();
        if (!typeInfo->CanConvertCToSql(cType, sqlType.GetSqlType()))
        {
            throw Support::ErrorException(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, Support::ODBC_ERROR,
                orvex_wstring("DataConvNotSupported"), static_cast<int>(in_coord.m_paramSet), in_coord.m_paramNum);
        }
        const Support::SqlCTypeMetadata& cMeta = *apdRecord->GetSqlCData().GetMetadata();
        const bool sqlText = sqlType.IsCharacterType() || sqlType.IsWideCharacterType();
        const bool cText = cMeta.IsCharacterType() || cMeta.IsWideCharacterType() || (SQL_C_DEFAULT == cType);
        const Support::EncodingType cEncoding = (SQL_C_DEFAULT == cType) ? sqlType.GetEncoding() : cMeta.GetEncoding();
        const bool sameEncoding = (cEncoding == sqlType.GetEncoding()) ||
            ((Support::ENC_US_ASCII == cEncoding) && (sqlType.GetEncoding() < Support::ENC_COUNT) &&
                Support::Impl::s_isAsciiCompatible[sqlType.GetEncoding()]);
        const bool copies = (SQL_C_BINARY == cType) ? (sqlText || sqlType.IsBinaryType()) : (cText && sqlText && sameEncoding);
        if (!copies)
        {
            // Only pieces that reach the data store unchanged are supported.
            throw Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, Support::ODBC_ERROR,
                orvex_wstring("DataAtExecConversionNotSupported"), static_cast<int>(in_coord.m_paramSet),
                in_coord.m_paramNum);
        }
        m_measureEncoding = (SQL_C_BINARY == cType) ? Support::ENC_US_ASCII : sqlType.GetEncoding();
        const std::uint64_t declared = sqlType.GetLength();
        if (0 == declared)
        {
            m_maxBytes = std::numeric_limits<std::uint64_t>::max();
        }
        else if (sqlText)
        {
            const std::uint64_t unit = static_cast<std::uint64_t>(UnitOf(sqlType.GetEncoding()));
            m_maxBytes = (declared > std::numeric_limits<std::uint64_t>::max() / unit)
                ? std::numeric_limits<std::uint64_t>::max()
                : declared * unit;
        }
        else
        {
            m_maxBytes = declared;
        }
        m_bytesSoFar = 0;
        GetPushParamSource();
        m_state = COPY_START;
        m_active = true;
    }
    catch (...)
    {
        m_active = false;
        throw;
    }
}

void PushedParamConverter::CopyPiece(const unsigned char* in_data, SQLLEN in_length, ConversionTarget& io_target)
{
    Support::SqlData& target = *GetPushParamSource().GetSqlData();
    SQLLEN length = in_length;
    if (SQL_NTS == length)
    {
        length = Support::EncodingInfo::GetNullTerminatedStringLength(in_data, m_measureEncoding);
    }
    else if (length < 0)
    {
        throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, Support::ODBC_ERROR,
            orvex_wstring("InvalidStrOrBuffLen"), static_cast<int>(m_coord.m_paramSet), m_coord.m_paramNum);
    }
    target.SetNull(false);
    const std::int64_t chunk = PushChunkSize();
    std::int64_t done = 0;
    do
    {
        const std::int64_t size = std::min<std::int64_t>(chunk, static_cast<std::int64_t>(length) - done);
        target.SetLength(static_cast<std::uint32_t>(size));
        // The limit is checked before the chunk goes out, so nothing over-long reaches the data store.
        if (m_bytesSoFar + static_cast<std::uint64_t>(size) > m_maxBytes)
        {
            throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, Support::SUPPORT_ERROR,
                orvex_wstring("StrRightTruncErr"), static_cast<int>(m_coord.m_paramSet), m_coord.m_paramNum);
        }
        if (size > 0)
        {
            std::memcpy(target.GetBuffer(), in_data + done, static_cast<std::size_t>(size));
        }
        if (!m_discard)
        {
            io_target.Process(&target);
        }
        done += size;
        m_bytesSoFar += static_cast<std::uint64_t>(size);
    } while (done < static_cast<std::int64_t>(length));
}

void PushedParamConverter::PutData(void* in_data, SQLLEN in_lengthOrIndicator, ConversionTarget& io_target)
{
    if (!m_active)
    {
        ORVEX_THROW_ASSERTION("%s", "No data-at-execution parameter is being received.");
    }
    const bool special = (SQL_DEFAULT_PARAM == in_lengthOrIndicator) || (SQL_NULL_DATA == in_lengthOrIndicator);
    if ((COPY_DONE == m_state) || ((COPY_DATA == m_state) && (special || (nullptr == in_data))))
    {
        throw Support::ErrorException(Support::DIAG_NULL_CONCAT, Support::ODBC_ERROR,
            orvex_wstring("SendConcatDataForDefaultOrNullParam"), static_cast<int>(m_coord.m_paramSet),
            m_coord.m_paramNum);
    }
    if (COPY_START != m_state && COPY_DATA != m_state)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(m_state));
    }
    Support::SqlData& target = *GetPushParamSource().GetSqlData();
    if (SQL_DEFAULT_PARAM == in_lengthOrIndicator)
    {
        io_target.Process(nullptr);
        m_state = COPY_DONE;
        return;
    }
    if (SQL_NULL_DATA == in_lengthOrIndicator)
    {
        target.SetNull(true);
        if (!m_discard)
        {
            io_target.Process(&target);
        }
        m_state = COPY_DONE;
        return;
    }
    if (nullptr == in_data)
    {
        if (0 != in_lengthOrIndicator)
        {
            ParamValueConverter::ThrowInvalidUseOfNullPointerException(
                static_cast<std::int32_t>(m_coord.m_paramSet), m_coord.m_paramNum);
        }
        // A null pointer with length 0 is an empty piece, not a NULL value.
        static const unsigned char s_empty = 0;
        CopyPiece(&s_empty, 0, io_target);
        m_state = COPY_DATA;
        return;
    }
    CopyPiece(static_cast<const unsigned char*>(in_data), in_lengthOrIndicator, io_target);
    m_state = COPY_DATA;
}

} // namespace ODBC
} // namespace Orvex
