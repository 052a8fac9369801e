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

bool MapToDSIKey(SQLINTEGER in_attribute, DSI::DSIConnPropertyKey& out_key)
{
    return DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(in_attribute, out_key);
}

// The data store's value of an attribute it keeps as a property or a custom property (null when
// it has none yet); false when it keeps no attribute of that number.
bool FindInDataStore(DSI::IConnection& in_connection, SQLINTEGER in_attribute, const AttributeData*& out_value)
{
    DSI::DSIConnPropertyKey key;
    if (MapToDSIKey(in_attribute, key))
    {
        out_value = in_connection.GetProperty(key);
        return true;
    }
    if (in_connection.IsCustomProperty(in_attribute))
    {
        out_value = in_connection.GetCustomProperty(in_attribute);
        return true;
    }
    return false;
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
    // Statement attributes set on the connection go too: new statements start from the defaults.
    for (auto& held : m_attributes)
    {
        delete held.second;
    }
    m_attributes.clear();
    SetDefaults();
    // The connection has no statements now; the modes the attributes stand for follow them.
    m_connection->SetStatementExecutionMode(false);
    m_connection->SetExecutionModeAtomic(false);
    m_connection->GetAndSetAutocommitEnabled();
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
        AttributeRule::RefuseUnknown(in_attribute);
    }
    return m_connection->GetDSIConnection()->GetCustomPropertyType(in_attribute);
}

bool ConnectionAttributes::IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value)
{
    const AttributeRule* rule = ConnectionAttributesInfo::s_instance.Find(in_attribute);
    return nullptr == rule || rule->Accepts(in_value);
}

const AttributeData* ConnectionAttributes::GetAttribute(SQLINTEGER in_attribute)
{
    if (SQL_ATTR_RESET_CONNECTION == in_attribute)
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("InvalidAttrIdent"),
            std::vector<orvex_wstring>{orvex_wstring("SQL_ATTR_RESET_CONNECTION")}));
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
        AttributeRule::RefuseUnknown(in_attribute);
    }
    if (SQL_ATTR_CREDENTIALS == in_attribute)
    {
        // Holds the completed connection string with its secrets: never handed out.
        AttributeRule::RefuseUnknown(in_attribute);
    }
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    const AttributeRule* rule = info.Find(in_attribute);
    if (nullptr != rule && AttributeRule::HELD_NOWHERE == rule->m_holder)
    {
        rule->Refuse();
    }
    if (info.IsNonDSIAttribute(in_attribute))
    {
        const AttributeData* value = FindAttribute(in_attribute);
        if (nullptr == value)
        {
            ORVEX_THROW(NoDataException(orvex_wstring("AttrValNotFound")));
        }
        return value;
    }
    const AttributeData* value = nullptr;
    if (!FindInDataStore(*m_connection->GetDSIConnection(), in_attribute, value))
    {
        AttributeRule::RefuseUnknown(in_attribute);
    }
    return value;
}

const AttributeData* ConnectionAttributes::GetAttributeData(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (ConnectionAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute) ||
        StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        return FindAttribute(in_attribute);
    }
    const AttributeData* value = nullptr;
    FindInDataStore(*m_connection->GetDSIConnection(), in_attribute, value);
    return value;
}

void ConnectionAttributes::GetAttribute(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    CriticalSectionLock lock(m_lock);
    const AttributeData* value = GetAttribute(in_attribute);
    // A text goes only into a buffer of a length.
    if ((nullptr != out_value) && (in_bufferLength < 0) && (nullptr != value) && (ATTR_WSTRING == value->GetType()))
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, orvex_wstring("InvalidStrOrBuffLen")));
    }
    ExtractAttrData(m_warningListener, value, in_bufferLength, out_value, out_stringLength);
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
        AttributeRule::RefuseUnknown(in_attribute);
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

bool ConnectionAttributes::AllowsSetting(const AttributeRule& in_rule, SQLULEN in_value)
{
    const bool switchingOn = (1 == in_value);
    switch (in_rule.m_setting)
    {
        case AttributeRule::SET_ANY_TIME:
            return true;
        case AttributeRule::SET_NEVER:
            return false;
        case AttributeRule::SET_ON_NEEDS_ASYNC_MODE:
            return !switchingOn || 0 != ReadNumber(m_connection->GetInfo(SQL_ASYNC_MODE));
        case AttributeRule::SET_ON_NEEDS_ASYNC_DBC_FUNCTIONS:
            return !switchingOn || SQL_ASYNC_DBC_CAPABLE == ReadNumber(m_connection->GetInfo(SQL_ASYNC_DBC_FUNCTIONS));
        case AttributeRule::SET_ON_NEEDS_AUTO_IPD:
        {
            // Asked even when switching off: the data store must answer it.
            DSI::DSIConnPropertyKey key;
            const AttributeData* autoIpd = nullptr;
            if (MapToDSIKey(SQL_ATTR_AUTO_IPD, key))
            {
                autoIpd = m_connection->GetDSIConnection()->GetProperty(key);
            }
            if (nullptr == autoIpd)
            {
                ORVEX_THROW(ODBCInternalException(orvex_wstring("ObtainCheckingConnAttrFailed")));
            }
            return !switchingOn || 0 != ReadNumber(autoIpd);
        }
        case AttributeRule::SET_NEEDS_TRANSLATION:
        {
            DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
            const AttributeData* supported =
                (nullptr == driver) ? nullptr : driver->GetProperty(DSI::DSI_DRIVER_TRANSLATION_ATTRIBUTES_SUPPORTED);
            return 1 == ReadNumber(supported);
        }
    }
    return true;
}

void ConnectionAttributes::RefuseWhenNotSettable(
    SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    const SQLULEN rawValue = static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value));
    const AttributeRule* own = ConnectionAttributesInfo::s_instance.Find(in_attribute);
    if (nullptr != own)
    {
        if (!AllowsSetting(*own, rawValue))
        {
            own->Refuse();
        }
        if (SQL_ATTR_TRANSLATE_LIB == in_attribute && nullptr != in_value)
        {
            const bool emptyNts = (SQL_NTS == in_stringLength) && (0 == *static_cast<const SQLWCHAR*>(in_value));
            if (0 == in_stringLength || emptyNts)
            {
                AttributeRule::RefuseValue();
            }
        }
        return;
    }
    // A statement attribute: an ODBC 3 application sets some on statements only, and one that a
    // statement never takes is read-only here.
    const AttributeRule* statement = StatementAttributesInfo::s_instance.Find(in_attribute);
    if (nullptr == statement)
    {
        return;
    }
    if (statement->m_statementsOnlyForODBC3 && m_connection->GetDiagManager().IsAtLeastODBCVersion(SQL_OV_ODBC3))
    {
        AttributeRule::RefuseUnknown(in_attribute);
    }
    if (AttributeRule::SET_NEVER == statement->m_setting)
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, orvex_wstring("CannotSetReadOnlyAttr")));
    }
}

void ConnectionAttributes::SetStatementAttribute(
    SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    const AttributeRule& rule = *StatementAttributesInfo::s_instance.Find(in_attribute);
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, rule.m_type, in_stringLength));
    if (!rule.Accepts(static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value))))
    {
        if (AttributeRule::ZERO_ELSE_KEPT == rule.m_values)
        {
            m_connection->GetDiagManager().PostWarning(
                DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
            return;
        }
        AttributeRule::RefuseValue();
    }
    StoreAttribute(in_attribute, value.Detach());
    NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
}

AttributeType ConnectionAttributes::ValueTypeOf(SQLINTEGER in_attribute, bool& out_custom)
{
    out_custom = false;
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    if (info.IsConnectionAttribute(in_attribute))
    {
        return info.GetAttributeType(in_attribute);
    }
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    if (dsiConnection->IsCustomProperty(in_attribute))
    {
        out_custom = true;
        return dsiConnection->GetCustomPropertyType(in_attribute);
    }
    INFO_LOG(m_connection->GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute", "Invalid attribute: %ld",
        static_cast<long>(in_attribute));
    AttributeRule::RefuseUnknown(in_attribute);
}

void ConnectionAttributes::SetOnDataStore(SQLINTEGER in_attribute, AutoPtr<AttributeData>& io_value)
{
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    DSI::DSIConnPropertyKey key;
    if (!MapToDSIKey(in_attribute, key))
    {
        dsiConnection->SetCustomProperty(in_attribute, io_value.Detach());
        return;
    }
    if (!dsiConnection->IsValueSupported(key, *io_value))
    {
        if (!dsiConnection->GetNewSimilarValue(key, *io_value))
        {
            AttributeRule::RefuseValue();
        }
        m_connection->GetDiagManager().PostWarning(
            DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
    }
    dsiConnection->SetProperty(key, io_value.Detach());
}

void ConnectionAttributes::ResetConnection()
{
    if (m_connection->HasStatements())
    {
        std::vector<orvex_wstring> params;
        params.emplace_back("SQL_ATTR_RESET_CONNECTION set when the connection has active statements.");
        ORVEX_THROW(ODBCInternalException(orvex_wstring("GenErr1"), params));
    }
    Reset();
}

void ConnectionAttributes::SetOnODBCLayer(SQLINTEGER in_attribute, SQLULEN in_value, AutoPtr<AttributeData>& io_value)
{
    const bool switchingOn = (1 == in_value);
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
        if (switchingOn)
        {
            RefuseAsyncWhenDisabled(m_connection->GetLog(), LOG_CLASS);
        }
        const bool previous = m_connection->GetStatementExecutionMode();
        m_connection->SetStatementExecutionMode(switchingOn);
        if (previous != m_connection->GetStatementExecutionMode())
        {
            undo = [this, previous]() { m_connection->SetStatementExecutionMode(previous); };
        }
    }
    StoreOrUndo(in_attribute, io_value, undo);
}

void ConnectionAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    ENTRANCE_LOG(m_connection->GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_lock);

    RefuseWhenNotSettable(in_attribute, in_value, in_stringLength);
    const ConnectionAttributesInfo& info = ConnectionAttributesInfo::s_instance;
    if (!info.IsConnectionAttribute(in_attribute) &&
        StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        SetStatementAttribute(in_attribute, in_value, in_stringLength);
        return;
    }
    bool custom = false;
    const AttributeType type = ValueTypeOf(in_attribute, custom);
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, type, in_stringLength));
    if (custom || !info.IsNonDSIAttribute(in_attribute))
    {
        SetOnDataStore(in_attribute, value);
    }
    else
    {
        const SQLULEN rawValue = static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value));
        if (!info.Find(in_attribute)->Accepts(rawValue))
        {
            AttributeRule::RefuseValue();
        }
        if (SQL_ATTR_RESET_CONNECTION == in_attribute)
        {
            ResetConnection();
        }
        else
        {
            SetOnODBCLayer(in_attribute, rawValue, value);
        }
    }
    NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
}

} // namespace ODBC
} // namespace Orvex
