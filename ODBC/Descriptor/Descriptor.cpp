#include "Descriptor/Descriptor.h"

#include "DSI/IConnection.h"
#include "Descriptor/DescriptorHelper.h"
#include "Exceptions/InvalidTypeException.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/VoidPtrConverter.h"

#include <functional>
#include <new>
#include <utility>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {
const char* const OdbcErrDescFieldNotSupported = "DescFieldNotSupported";
const char* const OdbcErrInvalidOutputBuff = "InvalidOutputBuff";
} // namespace ODBC
} // namespace Orvex

namespace {

const char* const s_namespace = "Orvex::ODBC";
const char* const s_class = "Descriptor";

// An inconsistent type becomes HY021 with the same component and key.
[[noreturn]] void ThrowInconsistent(const InvalidTypeException& in_exception)
{
    ORVEX_ASSERT_THROW(!in_exception.HasPreformattedMessage());
    ORVEX_ASSERT_THROW(!in_exception.HasMessageParams());
    throw ErrorException(
        DIAG_INCONSISTENT_DSCPTR_INFO, in_exception.GetComponentId(), in_exception.GetMessageKeyOrText());
}

void PostGeneralError(DiagManager& io_diag, ILogger* in_log, const char* in_function, const char* in_text)
{
    ErrorException error(DIAG_GENERAL_ERROR, ODBC_ERROR, "GenErr1", std::vector<orvex_wstring>{orvex_wstring(in_text)});
    ERROR_LOG_SWALLOW_EXCEPTIONS(in_log, s_namespace, s_class, in_function, error);
    io_diag.PostError(error);
}

// Runs one entry method's work and turns every failure into a diagnostic and a return code.
template <typename Work>
SQLRETURN RunEntry(DiagManager& io_diag, ILogger* in_log, const char* in_function, Work in_work)
{
    try
    {
        SQLRETURN rc = in_work();
        if ((SQL_SUCCESS == rc) && io_diag.HasWarningPosted())
        {
            return SQL_SUCCESS_WITH_INFO;
        }
        return rc;
    }
    catch (const NoDataException&)
    {
        return SQL_NO_DATA;
    }
    catch (const ErrorException& e)
    {
        ERROR_LOG_SWALLOW_EXCEPTIONS(in_log, s_namespace, s_class, in_function, e);
        io_diag.PostError(e);
    }
    catch (const std::bad_alloc&)
    {
        io_diag.PostError(DIAG_MEM_ALLOC_ERR, ODBC_ERROR, "MemAllocErr", -1, -1);
    }
    catch (const std::exception& e)
    {
        PostGeneralError(io_diag, in_log, in_function, e.what());
    }
    catch (...)
    {
        PostGeneralError(io_diag, in_log, in_function, "Unknown exception");
    }
    return SQL_ERROR;
}

void CheckRecordNumber(SQLSMALLINT in_recNumber)
{
    if (in_recNumber < 0)
    {
        throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, "InvalidDescIndex");
    }
}

void LogFieldIdentifier(ILogger* in_log, const char* in_function, SQLSMALLINT in_fieldId)
{
    const char* name = DescriptorHelper::GetFieldName(in_fieldId);
    INFO_LOG_SWALLOW_EXCEPTIONS(in_log, s_namespace, s_class, in_function, "FieldIdentifier: %s (%d)",
        (nullptr == name) ? "Unknown FieldIdentifier" : name, static_cast<int>(in_fieldId));
}

} // namespace

Descriptor::Descriptor(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    ILogger* in_log,
    CriticalSection& in_criticalSection,
    Connection* in_parentConnection,
    DSI::IConnection& in_dsiConnection) :
    m_diagMgr(in_messageSource),
    m_log(in_log),
    m_criticalSection(in_criticalSection),
    m_parentConnection(in_parentConnection),
    m_dsiConnection(in_dsiConnection)
{
}

Descriptor::~Descriptor()
{
}

void Descriptor::RefuseWhileDataAwaited()
{
    if (IsUsedWhileDataAwaited())
    {
        throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, "FuncSeqErr");
    }
}

void Descriptor::RegisterListener(IDescriptorListener*)
{
    throw ODBCInternalException("CannotAssocNonExpDescWithDeleteListener");
}

void Descriptor::UnregisterListener(IDescriptorListener*)
{
    throw ODBCInternalException("CannotAssocNonExpDescWithDeleteListener");
}

void Descriptor::DropRecord(std::uint16_t)
{
    throw ODBCInternalException("CannotDropRecOfImplRowDesc");
}

void Descriptor::SetDescField(
    std::uint16_t in_recNumber,
    std::int16_t in_fieldId,
    SQLPOINTER in_value,
    SQLINTEGER in_bufferLength)
{
    RejectReadOnlyField(in_fieldId);
    DescFieldType kind = DescriptorHelper::GetFieldType(in_fieldId, m_dsiConnection.GetSqlDataTypeUtilities());
    if (kind > DESC_FIELD_ULEN)
    {
        throw ODBCInternalException("InvalidDescFieldType");
    }

    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    SQLLEN len = 0;
    SQLULEN ulen = 0;
    void* value = in_value;
    switch (kind)
    {
        case DESC_FIELD_INT16: i16 = VoidPtrConverter::GetInt16FromVoidPtr(in_value); value = &i16; break;
        case DESC_FIELD_UINT16: u16 = VoidPtrConverter::GetUInt16FromVoidPtr(in_value); value = &u16; break;
        case DESC_FIELD_INT32: i32 = VoidPtrConverter::GetInt32FromVoidPtr(in_value); value = &i32; break;
        case DESC_FIELD_UINT32: u32 = VoidPtrConverter::GetUInt32FromVoidPtr(in_value); value = &u32; break;
        case DESC_FIELD_LEN: len = reinterpret_cast<SQLLEN>(in_value); value = &len; break;
        case DESC_FIELD_ULEN: ulen = reinterpret_cast<SQLULEN>(in_value); value = &ulen; break;
        default: break;
    }
    SetField(in_recNumber, in_fieldId, value, in_bufferLength);
}

void Descriptor::SetHeaderField(std::int16_t in_fieldId, void* in_value)
{
    if (!IsSupportedHeaderField(in_fieldId))
    {
        throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, "InvalidDescFieldIdent");
    }
    SetField(0, in_fieldId, in_value, 0);
}

void Descriptor::GetHeaderField(std::int16_t in_fieldId, void* out_value, SQLINTEGER* out_length) const
{
    if (!IsSupportedHeaderField(in_fieldId))
    {
        throw ODBCInternalException(OdbcErrDescFieldNotSupported);
    }
    GetField(nullptr, 0, in_fieldId, out_value, 0, out_length, false);
}

void Descriptor::GetNonStringField(std::uint16_t in_recNumber, std::int16_t in_fieldId, void* out_value) const
{
    CriticalSectionLock lock(m_criticalSection);
    if (nullptr == out_value)
    {
        throw ODBCInternalException(OdbcErrInvalidOutputBuff);
    }
    if (DescriptorHelper::IsStringField(in_fieldId))
    {
        throw ODBCInternalException("CannotGetStrDescFieldInNonStrMethod");
    }
    GetField(nullptr, in_recNumber, in_fieldId, out_value, 0, nullptr, false);
}

void Descriptor::CopyCommonHeaderFields(const Descriptor& in_source)
{
    try
    {
        in_source.GetHeaderField(SQL_DESC_COUNT, &m_header.m_count, nullptr);
    }
    catch (const NoDataException&)
    {
        // An IRD without columns answers its count with no data: it copies as no records.
        m_header.m_count = 0;
    }
    in_source.GetHeaderField(SQL_DESC_ARRAY_STATUS_PTR, &m_header.m_arrayStatusPtr, nullptr);
}

void Descriptor::CopyCommonRecordFields(const Descriptor& in_source, std::uint16_t in_sourceRec, std::uint16_t in_targetRec)
{
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    SQLULEN ulen = 0;
    SQLLEN len = 0;

    in_source.GetNonStringField(in_sourceRec, SQL_DESC_CONCISE_TYPE, &i16);
    SetField(in_targetRec, SQL_DESC_CONCISE_TYPE, &i16, SQL_IS_SMALLINT);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_DATETIME_INTERVAL_CODE, &i16);
    SetField(in_targetRec, SQL_DESC_DATETIME_INTERVAL_CODE, &i16, SQL_IS_SMALLINT);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_DATETIME_INTERVAL_PRECISION, &i32);
    SetField(in_targetRec, SQL_DESC_DATETIME_INTERVAL_PRECISION, &i32, SQL_IS_INTEGER);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_PRECISION, &i16);
    SetField(in_targetRec, SQL_DESC_PRECISION, &i16, SQL_IS_SMALLINT);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_SCALE, &i16);
    SetField(in_targetRec, SQL_DESC_SCALE, &i16, SQL_IS_SMALLINT);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_LENGTH, &ulen);
    SetField(in_targetRec, SQL_DESC_LENGTH, &ulen, SQL_IS_UINTEGER);
    in_source.GetNonStringField(in_sourceRec, SQL_DESC_OCTET_LENGTH, &len);
    SetField(in_targetRec, SQL_DESC_OCTET_LENGTH, &len, SQL_IS_UINTEGER);
}

SQLRETURN Descriptor::SQLSetDescFieldW(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_fieldId,
    SQLPOINTER in_value,
    SQLINTEGER in_bufferLength)
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, s_namespace, s_class, "SQLSetDescFieldW");
    m_diagMgr.Clear();
    LogFieldIdentifier(m_log, "SQLSetDescFieldW", in_fieldId);
    return RunEntry(m_diagMgr, m_log, "SQLSetDescFieldW", [&]() -> SQLRETURN {
        RefuseWhileDataAwaited();
        CriticalSectionLock lock(m_criticalSection);
        CheckRecordNumber(in_recNumber);
        try
        {
            if (SQL_DESC_BIND_TYPE == in_fieldId)
            {
                SQLULEN bindType = VoidPtrConverter::GetUInt32FromVoidPtr(in_value);
                SetDescField(static_cast<std::uint16_t>(in_recNumber), in_fieldId,
                    reinterpret_cast<SQLPOINTER>(bindType), 4);
            }
            else
            {
                SetDescField(static_cast<std::uint16_t>(in_recNumber), in_fieldId, in_value, in_bufferLength);
            }
        }
        catch (const InvalidTypeException& e)
        {
            ThrowInconsistent(e);
        }
        return SQL_SUCCESS;
    });
}

SQLRETURN Descriptor::SQLGetDescFieldW(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_fieldId,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, s_namespace, s_class, "SQLGetDescFieldW");
    m_diagMgr.Clear();
    LogFieldIdentifier(m_log, "SQLGetDescFieldW", in_fieldId);
    return RunEntry(m_diagMgr, m_log, "SQLGetDescFieldW", [&]() -> SQLRETURN {
        CriticalSectionLock lock(m_criticalSection);
        CheckRecordNumber(in_recNumber);
        if (SQL_DESC_BIND_TYPE == in_fieldId)
        {
            SQLULEN bindType = 0;
            GetField(&m_diagMgr, static_cast<std::uint16_t>(in_recNumber), in_fieldId, &bindType,
                in_bufferLength, nullptr, false);
            if (nullptr != out_value)
            {
                *static_cast<SQLUINTEGER*>(out_value) = static_cast<SQLUINTEGER>(bindType);
            }
            if (nullptr != out_stringLength)
            {
                *out_stringLength = 4;
            }
        }
        else
        {
            GetField(&m_diagMgr, static_cast<std::uint16_t>(in_recNumber), in_fieldId, out_value,
                in_bufferLength, out_stringLength, false);
        }
        return SQL_SUCCESS;
    });
}

SQLRETURN Descriptor::SQLGetDescRecW(
    SQLSMALLINT in_recNumber,
    SQLWCHAR* out_name,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_nameLength,
    SQLSMALLINT* out_type,
    SQLSMALLINT* out_subType,
    SQLLEN* out_length,
    SQLSMALLINT* out_precision,
    SQLSMALLINT* out_scale,
    SQLSMALLINT* out_nullable)
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, s_namespace, s_class, "SQLGetDescRecW");
    m_diagMgr.Clear();
    return RunEntry(m_diagMgr, m_log, "SQLGetDescRecW", [&]() -> SQLRETURN {
        CriticalSectionLock lock(m_criticalSection);
        CheckRecordNumber(in_recNumber);
        GetRecord(&m_diagMgr, static_cast<std::uint16_t>(in_recNumber), out_name, in_bufferLength,
            out_nameLength, out_type, out_subType, out_length, out_precision, out_scale, out_nullable);
        return SQL_SUCCESS;
    });
}

SQLRETURN Descriptor::SQLSetDescRec(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_type,
    SQLSMALLINT in_subType,
    SQLLEN in_length,
    SQLSMALLINT in_precision,
    SQLSMALLINT in_scale,
    SQLPOINTER in_dataPtr,
    SQLLEN* in_stringLengthPtr,
    SQLLEN* in_indicatorPtr)
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, s_namespace, s_class, "SQLSetDescRec");
    m_diagMgr.Clear();
    return RunEntry(m_diagMgr, m_log, "SQLSetDescRec", [&]() -> SQLRETURN {
        RefuseWhileDataAwaited();
        CriticalSectionLock lock(m_criticalSection);
        CheckRecordNumber(in_recNumber);
        try
        {
            SetRecord(static_cast<std::uint16_t>(in_recNumber), in_type, in_subType, in_length, in_precision,
                in_scale, in_dataPtr, in_stringLengthPtr, in_indicatorPtr);
        }
        catch (const InvalidTypeException& e)
        {
            ThrowInconsistent(e);
        }
        return SQL_SUCCESS;
    });
}

SQLRETURN Descriptor::SQLCopyDesc(Descriptor* in_source)
{
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, s_namespace, s_class, "SQLCopyDesc");
    m_diagMgr.Clear();
    return RunEntry(m_diagMgr, m_log, "SQLCopyDesc", [&]() -> SQLRETURN {
        RefuseWhileDataAwaited();
        // Both locks in one order for every pair, so two copies in opposite directions
        // cannot wait on each other.
        const CriticalSection* first = &m_criticalSection;
        const CriticalSection* second = &in_source->m_criticalSection;
        if (std::less<const CriticalSection*>()(second, first))
        {
            std::swap(first, second);
        }
        CriticalSectionLock firstLock(*first);
        CriticalSectionLock secondLock(*second);
        if (in_source == this)
        {
            return SQL_SUCCESS;
        }
        try
        {
            CopyDesc(*in_source);
        }
        catch (const InvalidTypeException& e)
        {
            ThrowInconsistent(e);
        }
        return SQL_SUCCESS;
    });
}
