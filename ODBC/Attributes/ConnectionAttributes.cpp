#include "Attributes/ConnectionAttributes.h"

#include "Attributes/ConnectionAttributesInfo.h"
#include "Attributes/StatementAttributes.h"
#include "Attributes/StatementAttributesInfo.h"
#include "Connection/Connection.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "Driver/Driver.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

#include <functional>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const char* const LOG_NAMESPACE = "Orvex::ODBC";
const char* const LOG_CLASS = "ConnectionAttributes";

const char* const ASYNC_DISABLED_LINE =
    "Cannot enable async execution as it has been disabled driver-wide via the 'DisableOdbcAsyncExecution' "
    "OrvexSettingReader setting.";

// SQL_ATTR_ENLIST_IN_DTC and SQL_ATTR_ENLIST_IN_XA.
const SQLINTEGER ATTR_ENLIST_IN_DTC = 1207;
const SQLINTEGER ATTR_ENLIST_IN_XA = 1208;

[[noreturn]] void ThrowInvalidAttrIdent(const std::string& in_parameter)
{
    std::vector<orvex_wstring> params;
    params.emplace_back(in_parameter);
    ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("InvalidAttrIdent"), params));
}

[[noreturn]] void ThrowInvalidAttrVal()
{
    ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, orvex_wstring("InvalidAttrVal")));
}

[[noreturn]] void ThrowDTCNotSupported()
{
    ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("DTCNotSupported")));
}

[[noreturn]] void ThrowAsyncNotSupported()
{
    ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("SetAsyncEnabNotSupported")));
}

// An information value or driver property read as an unsigned number; 0 when absent.
std::uint64_t ReadNumber(const AttributeData* in_value)
{
    if (nullptr == in_value)
    {
        return 0;
    }
    switch (in_value->GetType())
    {
        case ATTR_INT16:
            return static_cast<std::uint64_t>(in_value->GetInt16Value());
        case ATTR_UINT16:
            return in_value->GetUInt16Value();
        case ATTR_INT32:
            return static_cast<std::uint64_t>(in_value->GetInt32Value());
        case ATTR_UINT32:
            return in_value->GetUInt32Value();
        case ATTR_INT_NATIVE:
            return static_cast<std::uint64_t>(in_value->GetIntNativeValue());
        case ATTR_UINT_NATIVE:
            return in_value->GetUIntNativeValue();
        case ATTR_POINTER:
            return in_value->GetPointerValue();
        default:
            return 0;
    }
}

bool MapToDSIKey(SQLINTEGER in_attribute, DSI::DSIConnPropertyKey& out_key)
{
    return DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(in_attribute, out_key);
}

} // namespace

ConnectionAttributes::ConnectionAttributes(Connection* in_connection, EnvironmentAttributes* in_environmentAttributes) :
    Attributes(&in_connection->GetDiagManager()),
    m_connection(in_connection),
    m_environmentAttributes(in_environmentAttributes)
{
    SetDefaults();
}

ConnectionAttributes::~ConnectionAttributes() {}

void ConnectionAttributes::SetDefaults()
{
    CriticalSectionLock lock(m_lock);
    StoreAttribute(SQL_ATTR_ASYNC_ENABLE, AttributeData::MakeNewUIntNativeAttributeData(0));
    StoreAttribute(SQL_ATTR_METADATA_ID, AttributeData::MakeNewUInt32AttributeData(0));
    StoreAttribute(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, AttributeData::MakeNewUInt32AttributeData(0));
}

void ConnectionAttributes::Reset()
{
    CriticalSectionLock lock(m_lock);
    m_connection->GetDSIConnection()->Reset();
    SetDefaults();
}

void ConnectionAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    SetAttribute(in_attribute, in_value, in_stringLength);
}

bool ConnectionAttributes::IsCustomAttribute(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    return m_connection->GetDSIConnection()->IsCustomProperty(in_attribute);
}

AttributeType ConnectionAttributes::GetCustomAttributeType(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (!IsCustomAttribute(in_attribute))
    {
        ThrowInvalidAttrIdent(std::to_string(in_attribute));
    }
    return m_connection->GetDSIConnection()->GetCustomPropertyType(in_attribute);
}

bool ConnectionAttributes::IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value)
{
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute || SQL_ATTR_METADATA_ID == in_attribute)
    {
        return 0 == in_value || 1 == in_value;
    }
    return true;
}

const AttributeData* ConnectionAttributes::GetAttribute(SQLINTEGER in_attribute)
{
    if (SQL_ATTR_RESET_CONNECTION == in_attribute)
    {
        ThrowInvalidAttrIdent("SQL_ATTR_RESET_CONNECTION");
    }
    CriticalSectionLock lock(m_lock);
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        const AttributeData* value = FindAttribute(in_attribute);
        if (nullptr != value)
        {
            return value;
        }
    }
    if (SQL_ATTR_ANSI_APP == in_attribute)
    {
        ThrowInvalidAttrIdent(std::to_string(in_attribute));
    }
    if (SQL_ATTR_CREDENTIALS == in_attribute)
    {
        // Holds the completed connection string with its secrets: never handed out.
        ThrowInvalidAttrIdent(std::to_string(in_attribute));
    }
    if (ATTR_ENLIST_IN_DTC == in_attribute || ATTR_ENLIST_IN_XA == in_attribute)
    {
        ThrowDTCNotSupported();
    }
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    if (info.IsNonDSIAttribute(in_attribute))
    {
        const AttributeData* value = FindAttribute(in_attribute);
        if (nullptr == value)
        {
            ORVEX_THROW(NoDataException(orvex_wstring("AttrValNotFound")));
        }
        return value;
    }
    DSI::DSIConnPropertyKey key;
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    if (MapToDSIKey(in_attribute, key))
    {
        return dsiConnection->GetProperty(key);
    }
    if (dsiConnection->IsCustomProperty(in_attribute))
    {
        return dsiConnection->GetCustomProperty(in_attribute);
    }
    ThrowInvalidAttrIdent(std::to_string(in_attribute));
}

const AttributeData* ConnectionAttributes::GetAttributeData(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (ConnectionAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute) ||
        StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        return FindAttribute(in_attribute);
    }
    DSI::DSIConnPropertyKey key;
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    if (MapToDSIKey(in_attribute, key))
    {
        return dsiConnection->GetProperty(key);
    }
    if (dsiConnection->IsCustomProperty(in_attribute))
    {
        return dsiConnection->GetCustomProperty(in_attribute);
    }
    return nullptr;
}

void ConnectionAttributes::GetAttribute(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    CriticalSectionLock lock(m_lock);
    ExtractAttrData(m_warningListener, GetAttribute(in_attribute), in_bufferLength, out_value, out_stringLength);
}

const AttributeData* ConnectionAttributes::GetODBCAttribute(SQLINTEGER in_attribute)
{
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        if (!StatementAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute))
        {
            return nullptr;
        }
        CriticalSectionLock lock(m_lock);
        return FindAttribute(in_attribute);
    }
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    if (!info.IsConnectionAttribute(in_attribute))
    {
        ThrowInvalidAttrIdent(std::to_string(in_attribute));
    }
    if (!info.IsNonDSIAttribute(in_attribute))
    {
        return nullptr;
    }
    CriticalSectionLock lock(m_lock);
    return FindAttribute(in_attribute);
}

bool ConnectionAttributes::IsConnectionAttributeSet(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    if (!info.IsConnectionAttribute(in_attribute))
    {
        return false;
    }
    if (info.IsNonDSIAttribute(in_attribute))
    {
        return nullptr != FindAttribute(in_attribute);
    }
    return m_connection->GetDSIConnection()->IsCustomProperty(in_attribute);
}

void ConnectionAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    ILogger* log = m_connection->GetLog();
    ENTRANCE_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_lock);

    const SQLULEN rawValue = static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value));
    const bool switchingOn = (1 == rawValue);
    const ConnectionAttributesInfo& connInfo = ConnectionAttributesInfo::s_instance;
    const StatementAttributesInfo& stmtInfo = StatementAttributesInfo::s_instance;
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();

    // Steps 1 and 2: asynchronous support and statement-only attributes.
    if (SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute)
    {
        if (switchingOn && SQL_ASYNC_DBC_CAPABLE != ReadNumber(m_connection->GetInfo(SQL_ASYNC_DBC_FUNCTIONS)))
        {
            ThrowAsyncNotSupported();
        }
    }
    else
    {
        if (m_connection->GetDiagManager().IsAtLeastODBCVersion(SQL_OV_ODBC3) &&
            (SQL_ATTR_ENABLE_AUTO_IPD == in_attribute || SQL_ATTR_APP_ROW_DESC == in_attribute ||
             SQL_ATTR_APP_PARAM_DESC == in_attribute))
        {
            ThrowInvalidAttrIdent(std::to_string(in_attribute));
        }
        if (SQL_ATTR_ASYNC_ENABLE == in_attribute && switchingOn &&
            0 == ReadNumber(m_connection->GetInfo(SQL_ASYNC_MODE)))
        {
            ThrowAsyncNotSupported();
        }
    }

    // Step 3: translation and distributed transactions.
    if (SQL_ATTR_TRANSLATE_LIB == in_attribute || SQL_ATTR_TRANSLATE_OPTION == in_attribute)
    {
        DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
        const AttributeData* supported =
            (nullptr == driver) ? nullptr : driver->GetProperty(DSI::DSI_DRIVER_TRANSLATION_ATTRIBUTES_SUPPORTED);
        if (1 != ReadNumber(supported))
        {
            ThrowInvalidAttrIdent(std::to_string(in_attribute));
        }
        if (SQL_ATTR_TRANSLATE_LIB == in_attribute && nullptr != in_value)
        {
            const bool emptyNts = (SQL_NTS == in_stringLength) && (0 == *static_cast<const SQLWCHAR*>(in_value));
            if (0 == in_stringLength || emptyNts)
            {
                ThrowInvalidAttrVal();
            }
        }
    }
    if (ATTR_ENLIST_IN_DTC == in_attribute || ATTR_ENLIST_IN_XA == in_attribute)
    {
        ThrowDTCNotSupported();
    }

    // Step 4: read-only attributes.
    const bool readOnlyStmtAttribute = (SQL_ATTR_ASYNC_ENABLE != in_attribute) &&
        (SQL_ATTR_METADATA_ID != in_attribute) && stmtInfo.IsReadOnlyAttribute(in_attribute);
    if (connInfo.IsReadOnlyAttribute(in_attribute) || readOnlyStmtAttribute)
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("CannotSetReadOnlyAttr")));
    }

    // Step 9: a statement attribute set on the connection.
    if (!connInfo.IsConnectionAttribute(in_attribute) && stmtInfo.IsStatementAttribute(in_attribute))
    {
        AutoPtr<AttributeData> value(MakeNewAttrData(in_value, stmtInfo.GetAttributeType(in_attribute), in_stringLength));
        if (!StatementAttributes::IsValueSupported(in_attribute, rawValue))
        {
            if (SQL_ATTR_CURSOR_TYPE == in_attribute)
            {
                m_connection->GetDiagManager().PostWarning(
                    DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
                return;
            }
            ThrowInvalidAttrVal();
        }
        StoreAttribute(in_attribute, value.Detach());
        NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
        return;
    }

    // Step 5: the value type.
    AttributeType type;
    bool custom = false;
    if (connInfo.IsConnectionAttribute(in_attribute))
    {
        type = connInfo.GetAttributeType(in_attribute);
    }
    else if (dsiConnection->IsCustomProperty(in_attribute))
    {
        type = dsiConnection->GetCustomPropertyType(in_attribute);
        custom = true;
    }
    else
    {
        INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetAttribute", "Invalid attribute: %ld", static_cast<long>(in_attribute));
        ThrowInvalidAttrIdent(std::to_string(in_attribute));
    }

    // Step 6.
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, type, in_stringLength));

    // Step 7: held by the data store.
    if (custom || !connInfo.IsNonDSIAttribute(in_attribute))
    {
        DSI::DSIConnPropertyKey key;
        if (MapToDSIKey(in_attribute, key))
        {
            if (!dsiConnection->IsValueSupported(key, *value))
            {
                if (!dsiConnection->GetNewSimilarValue(key, *value))
                {
                    ThrowInvalidAttrVal();
                }
                m_connection->GetDiagManager().PostWarning(
                    DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
            }
            dsiConnection->SetProperty(key, value.Detach());
        }
        else
        {
            dsiConnection->SetCustomProperty(in_attribute, value.Detach());
        }
        NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
        return;
    }

    // Step 8: held by the ODBC layer.
    if (SQL_ATTR_RESET_CONNECTION == in_attribute)
    {
        if (SQL_RESET_CONNECTION_YES != rawValue)
        {
            ThrowInvalidAttrVal();
        }
        if (m_connection->HasStatements())
        {
            std::vector<orvex_wstring> params;
            params.emplace_back("SQL_ATTR_RESET_CONNECTION set when the connection has active statements.");
            ORVEX_THROW(ODBCInternalException(orvex_wstring("GenErr1"), params));
        }
        Reset();
        NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
        return;
    }
    if (!IsValueSupported(in_attribute, rawValue))
    {
        ThrowInvalidAttrVal();
    }
    std::function<void()> undo;
    if (SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute)
    {
        const bool previous = m_connection->IsAsyncEnabledAtomic();
        if (previous != switchingOn)
        {
            m_connection->SetExecutionModeAtomic(switchingOn);
            undo = [this, previous]() { m_connection->SetExecutionModeAtomic(previous); };
        }
    }
    else if (SQL_ATTR_ASYNC_ENABLE == in_attribute)
    {
        if (switchingOn && Driver::s_disableOdbcAsyncExecution)
        {
            INFO_LOG(log, LOG_NAMESPACE, LOG_CLASS, "SetAttribute", "%s", ASYNC_DISABLED_LINE);
            ThrowAsyncNotSupported();
        }
        const bool previous = m_connection->GetStatementExecutionMode();
        m_connection->SetStatementExecutionMode(switchingOn);
        if (previous != m_connection->GetStatementExecutionMode())
        {
            undo = [this, previous]() { m_connection->SetStatementExecutionMode(previous); };
        }
    }
    try
    {
        StoreAttribute(in_attribute, value.Detach());
    }
    catch (...)
    {
        if (undo)
        {
            undo();
        }
        ORVEX_RETHROW;
    }

    // Step 10.
    NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
}

} // namespace ODBC
} // namespace Orvex
