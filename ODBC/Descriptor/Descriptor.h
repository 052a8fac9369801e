// The base of the four descriptor kinds: the header, the diagnostics, the shared lock, and the
// five ODBC descriptor functions as the ODBC boundary of a descriptor handle.
#ifndef ORVEX_ODBC_DESCRIPTOR_H
#define ORVEX_ODBC_DESCRIPTOR_H

#include "Descriptor/DescriptorHeader.h"
#include "Include/DiagManager.h"
#include "Include/ObjectWithHandle.h"
#include "Support/CriticalSection.h"
#include "Support/SharedPtr.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
class IMessageSource;
} // namespace DSI
namespace Support {
class ILogger;
class IWarningListener;
} // namespace Support

namespace ODBC {

class Connection;
class IDescriptorListener;

// Message keys of the descriptor base.
extern const char* const OdbcErrDescFieldNotSupported;
extern const char* const OdbcErrInvalidOutputBuff;

class Descriptor : public ObjectWithHandle
{
public:
    ~Descriptor() override;

    virtual bool IsExplicit() const { return false; }
    // Refused: only explicit application descriptors keep listeners.
    virtual void RegisterListener(IDescriptorListener* in_listener);
    virtual void UnregisterListener(IDescriptorListener* in_listener);
    // Before the descriptor is freed: the listeners that take part (IDescriptorListener::EnterDrop)
    // stop using it, each after the call that runs on it. Called holding no lock; none here.
    virtual void DetachListeners() {}
    // Whether a statement that uses the descriptor is in the middle of taking data-at-execution
    // values: the descriptor may then neither change nor go. Called holding no lock.
    virtual bool IsUsedWhileDataAwaited() { return false; }
    // HY010 while IsUsedWhileDataAwaited. Called holding no lock.
    void RefuseWhileDataAwaited();

    virtual void GetField(
        Support::IWarningListener* in_listener,
        std::uint16_t in_recNumber,
        std::int16_t in_fieldId,
        void* out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength,
        bool in_lengthsInChars) const = 0;

    // Stores one field without the read-only check; integer values by address, pointer and
    // string values as themselves.
    virtual void SetField(
        std::uint16_t in_recNumber,
        std::int16_t in_fieldId,
        void* in_value,
        SQLINTEGER in_bufferLength) = 0;

    virtual bool DynamicHasRecord(std::uint16_t in_recNumber) const = 0;

    virtual void DropRecord(std::uint16_t in_recNumber);

    // in_value as the application passed it (integers as the pointer-sized value).
    virtual void SetDescField(
        std::uint16_t in_recNumber,
        std::int16_t in_fieldId,
        SQLPOINTER in_value,
        SQLINTEGER in_bufferLength);

    virtual void CopyDesc(const Descriptor& in_source) = 0;

    virtual void GetRecord(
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
        SQLSMALLINT* out_nullable) const = 0;

    virtual void SetRecord(
        std::uint16_t in_recNumber,
        SQLSMALLINT in_type,
        SQLSMALLINT in_subType,
        SQLLEN in_length,
        SQLSMALLINT in_precision,
        SQLSMALLINT in_scale,
        SQLPOINTER in_dataPtr,
        SQLLEN* in_stringLengthPtr,
        SQLLEN* in_indicatorPtr) = 0;

    virtual void RejectReadOnlyField(std::int16_t in_fieldId) const = 0;
    virtual bool IsSupportedHeaderField(std::int16_t in_fieldId) const = 0;

    DiagManager& GetDiagManager() { return m_diagMgr; }
    const DiagManager& GetDiagManager() const { return m_diagMgr; }
    Connection* GetParentConnection() const { return m_parentConnection; }
    DSI::IConnection& GetDSIConnection() const { return m_dsiConnection; }
    Support::CriticalSection& GetCriticalSection() const { return m_criticalSection; }
    Support::ILogger* GetLog() const { return m_log; }

    // Header fields for statement operations running under the statement's lock; no lock.
    void SetHeaderField(std::int16_t in_fieldId, void* in_value);
    void GetHeaderField(std::int16_t in_fieldId, void* out_value, SQLINTEGER* out_length) const;

    // Locks; string fields refused.
    void GetNonStringField(std::uint16_t in_recNumber, std::int16_t in_fieldId, void* out_value) const;

    void CopyCommonHeaderFields(const Descriptor& in_source);
    void CopyCommonRecordFields(const Descriptor& in_source, std::uint16_t in_sourceRec, std::uint16_t in_targetRec);

    // The ODBC descriptor functions.
    SQLRETURN SQLSetDescFieldW(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_fieldId,
        SQLPOINTER in_value,
        SQLINTEGER in_bufferLength);
    SQLRETURN SQLGetDescFieldW(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_fieldId,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength);
    SQLRETURN SQLGetDescRecW(
        SQLSMALLINT in_recNumber,
        SQLWCHAR* out_name,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_nameLength,
        SQLSMALLINT* out_type,
        SQLSMALLINT* out_subType,
        SQLLEN* out_length,
        SQLSMALLINT* out_precision,
        SQLSMALLINT* out_scale,
        SQLSMALLINT* out_nullable);
    SQLRETURN SQLSetDescRec(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_type,
        SQLSMALLINT in_subType,
        SQLLEN in_length,
        SQLSMALLINT in_precision,
        SQLSMALLINT in_scale,
        SQLPOINTER in_dataPtr,
        SQLLEN* in_stringLengthPtr,
        SQLLEN* in_indicatorPtr);
    // Called on the target.
    SQLRETURN SQLCopyDesc(Descriptor* in_source);

protected:
    Descriptor(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        Support::ILogger* in_log,
        Support::CriticalSection& in_criticalSection,
        Connection* in_parentConnection,
        DSI::IConnection& in_dsiConnection);

    DescriptorHeader m_header;
    mutable DiagManager m_diagMgr;
    Support::ILogger* m_log;
    Support::CriticalSection& m_criticalSection;
    Connection* m_parentConnection;
    DSI::IConnection& m_dsiConnection;
};

} // namespace ODBC
} // namespace Orvex

#endif
