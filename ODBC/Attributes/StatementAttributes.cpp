#include "Attributes/StatementAttributes.h"

#include "Attributes/ConnectionAttributes.h"
#include "Attributes/StatementAttributesInfo.h"
#include "Connection/Connection.h"
#include "Cursor/ForwardOnlyCursor.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIStmtProperties.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/Descriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Descriptor/ImplicitAppDescriptor.h"
#include "Driver/Driver.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include <sqlext.h>

#include <cstring>
#include <functional>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const char* const LOG_NAMESPACE = "Orvex::ODBC";
const char* const LOG_CLASS = "StatementAttributes";

[[noreturn]] void ThrowInternalInvalidAttrIdent(SQLINTEGER in_attribute)
{
    std::vector<orvex_wstring> params;
    params.emplace_back(std::to_string(in_attribute));
    ORVEX_THROW(ODBCInternalException(orvex_wstring("InvalidAttrIdent"), params));
}

bool MapToDSIKey(SQLINTEGER in_attribute, DSI::DSIStmtPropertyKey& out_key)
{
    return DSI::DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(in_attribute, out_key);
}

// The descriptor header field behind a statement attribute, and which descriptor holds it.
enum DescriptorKind
{
    CURRENT_ARD,
    CURRENT_APD,
    IPD,
    IRD
};

struct HeaderForward
{
    SQLINTEGER attribute;
    DescriptorKind descriptor;
    SQLSMALLINT field;
};

const HeaderForward s_headerForwards[] = {
    {SQL_ATTR_ROW_BIND_TYPE, CURRENT_ARD, SQL_DESC_BIND_TYPE},
    {SQL_ATTR_PARAM_BIND_OFFSET_PTR, CURRENT_APD, SQL_DESC_BIND_OFFSET_PTR},
    {SQL_ATTR_PARAM_BIND_TYPE, CURRENT_APD, SQL_DESC_BIND_TYPE},
    {SQL_ATTR_PARAM_OPERATION_PTR, CURRENT_APD, SQL_DESC_ARRAY_STATUS_PTR},
    {SQL_ATTR_PARAM_STATUS_PTR, IPD, SQL_DESC_ARRAY_STATUS_PTR},
    {SQL_ATTR_PARAMS_PROCESSED_PTR, IPD, SQL_DESC_ROWS_PROCESSED_PTR},
    {SQL_ATTR_PARAMSET_SIZE, CURRENT_APD, SQL_DESC_ARRAY_SIZE},
    {SQL_ATTR_ROW_BIND_OFFSET_PTR, CURRENT_ARD, SQL_DESC_BIND_OFFSET_PTR},
    {SQL_ATTR_ROW_OPERATION_PTR, CURRENT_ARD, SQL_DESC_ARRAY_STATUS_PTR},
    {SQL_ATTR_ROW_STATUS_PTR, IRD, SQL_DESC_ARRAY_STATUS_PTR},
    {SQL_ATTR_ROWS_FETCHED_PTR, IRD, SQL_DESC_ROWS_PROCESSED_PTR},
    {SQL_ATTR_ROW_ARRAY_SIZE, CURRENT_ARD, SQL_DESC_ARRAY_SIZE},
};

const HeaderForward* FindHeaderForward(SQLINTEGER in_attribute)
{
    for (const HeaderForward& forward : s_headerForwards)
    {
        if (forward.attribute == in_attribute)
        {
            return &forward;
        }
    }
    return nullptr;
}

Descriptor* PickDescriptor(Statement& in_statement, DescriptorKind in_kind)
{
    switch (in_kind)
    {
        case CURRENT_ARD:
            return in_statement.GetCurrentARD();
        case CURRENT_APD:
            return in_statement.GetCurrentAPD();
        case IPD:
            return in_statement.GetIPD();
        case IRD:
            return in_statement.GetIRD();
    }
    return nullptr;
}

} // namespace

StatementAttributes::StatementAttributes(Statement& in_statement, Connection& in_connection) :
    Attributes(&in_statement.GetDiagManager()),
    m_statement(in_statement),
    m_connectionAttributes(in_connection.GetAttributes())
{
    try
    {
        // The connection's values are read and the store registered under the connection store's
        // lock: a change on another thread replaces the values read, and would miss the statement.
        {
            CriticalSectionLock inherit(m_connectionAttributes->GetLock());
            ApplyDefaults();

            // Data-store statement attributes held on the connection reach new statements too.
            DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
            if (nullptr != dsiStatement)
            {
                for (SQLINTEGER attribute : StatementAttributesInfo::s_instance.GetDSIOnlyAttributes())
                {
                    DSI::DSIStmtPropertyKey key;
                    const AttributeData* held = m_connectionAttributes->GetAttributeData(attribute);
                    if (nullptr == held || !MapToDSIKey(attribute, key))
                    {
                        continue;
                    }
                    AutoPtr<AttributeData> copy(held->Clone());
                    if (dsiStatement->IsValueSupported(key, copy.Get()))
                    {
                        dsiStatement->SetProperty(key, copy.Detach());
                    }
                }
            }

            m_connectionAttributes->RegisterListener(this);
        }
        try
        {
            std::uint32_t timeout = in_connection.GetDefaultQueryTimeout();
            if (0 != timeout)
            {
                SetAttribute(
                    SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(timeout)), 0);
            }
        }
        catch (...)
        {
            m_connectionAttributes->UnregisterListener(this);
            throw;
        }
    }
    catch (...)
    {
        for (auto& saved : m_savedSettings)
        {
            delete saved.second;
        }
        ORVEX_RETHROW;
    }
}

void StatementAttributes::LeaveConnection()
{
    m_connectionAttributes->UnregisterListener(this);
}

StatementAttributes::~StatementAttributes()
{
    m_connectionAttributes->UnregisterListener(this);
    for (auto& saved : m_savedSettings)
    {
        delete saved.second;
    }
}

void StatementAttributes::ApplyDefaults()
{
    Connection* connection = m_statement.GetParentConnection();
    for (SQLINTEGER attribute : StatementAttributesInfo::s_instance.GetODBCOnlyAttributes())
    {
        if (SQL_ATTR_ENABLE_AUTO_IPD == attribute)
        {
            SQLULEN value = 0;
            DSI::DSIConnPropertyKey key;
            DSI::IConnection* dsiConnection = connection->GetDSIConnection();
            if (DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(SQL_ATTR_AUTO_IPD, key))
            {
                const AttributeData* autoIpd = nullptr;
                try
                {
                    autoIpd = dsiConnection->GetProperty(key);
                }
                catch (const ErrorException&)
                {
                    autoIpd = nullptr;
                }
                if (nullptr != autoIpd && 1 == ReadNumber(autoIpd))
                {
                    value = Driver::GetDriverUnchecked()->GetSemantics().EnableAutoIPDByDefault(dsiConnection) ? 1 : 0;
                }
            }
            StoreAttribute(attribute, AttributeData::MakeNewUIntNativeAttributeData(value));
            continue;
        }
        const AttributeData* inherited = m_connectionAttributes->GetODBCAttribute(attribute);
        if (nullptr != inherited && IsValueSupported(attribute, static_cast<SQLULEN>(ReadNumber(inherited))))
        {
            StoreAttribute(
                attribute,
                AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(ReadNumber(inherited))));
        }
        else
        {
            StoreAttribute(attribute, GetNewODBCSpecDefaultValue(attribute));
        }
    }
}

bool StatementAttributes::IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value)
{
    const AttributeRule* rule = StatementAttributesInfo::s_instance.Find(in_attribute);
    return nullptr == rule || rule->Accepts(in_value);
}

AttributeData* StatementAttributes::GetNewODBCSpecDefaultValue(SQLINTEGER in_attribute)
{
    const AttributeRule* rule = StatementAttributesInfo::s_instance.Find(in_attribute);
    if (nullptr == rule || AttributeRule::NO_DEFAULT == rule->m_default)
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("ObtainDefaultStmtAttrValueFailed")));
    }
    return AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(rule->m_default));
}

void StatementAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    const StatementAttributesInfo& info = StatementAttributesInfo::s_instance;
    if (SQL_ATTR_ROW_BIND_TYPE == in_attribute)
    {
        // Kept in the ARD, which the statement's calls change under its call lock: taken first, as
        // they take it. A statement still being made takes the value when it gets its state.
        CriticalSectionLock callLock(m_statement.GetCriticalSection());
        CriticalSectionLock stateLock(m_statement.GetStateLock());
        if (nullptr != m_statement.GetState())
        {
            SetAttribute(in_attribute, in_value, in_stringLength);
        }
        return;
    }
    if (SQL_ATTR_ASYNC_ENABLE != in_attribute &&
        (info.IsNonDSIAttribute(in_attribute) || info.IsDSIOnlyAttribute(in_attribute)))
    {
        // A change of the connection's comes outside the statement's calls: the statement's state
        // lock goes before this store's, in the order its own calls take them.
        CriticalSectionLock stateLock(m_statement.GetStateLock());
        SetAttribute(in_attribute, in_value, in_stringLength);
    }
}

void StatementAttributes::TakeConnectionRowBindType()
{
    const AttributeData* held = m_connectionAttributes->GetAttributeData(SQL_ATTR_ROW_BIND_TYPE);
    if (nullptr != held)
    {
        SetAttribute(
            SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(ReadNumber(held))), 0);
    }
}

bool StatementAttributes::IsCustomAttribute(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    return m_statement.GetDSIStatement()->IsCustomProperty(in_attribute);
}

AttributeType StatementAttributes::GetCustomAttributeType(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (!IsCustomAttribute(in_attribute))
    {
        AttributeRule::RefuseUnknown(in_attribute);
    }
    return m_statement.GetDSIStatement()->GetCustomPropertyType(in_attribute);
}

const AttributeData* StatementAttributes::GetAttribute(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (StatementAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute))
    {
        const AttributeData* value = FindAttribute(in_attribute);
        if (nullptr == value)
        {
            ORVEX_THROW(NoDataException(orvex_wstring("AttrValNotFound")));
        }
        return value;
    }
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    DSI::DSIStmtPropertyKey key;
    if (MapToDSIKey(in_attribute, key))
    {
        return dsiStatement->GetProperty(key);
    }
    if (dsiStatement->IsCustomProperty(in_attribute))
    {
        return dsiStatement->GetCustomProperty(in_attribute);
    }
    AttributeRule::RefuseUnknown(in_attribute);
}

SQLULEN StatementAttributes::GetNativeAttribute(SQLINTEGER in_attribute)
{
    return static_cast<SQLULEN>(ReadNumber(GetAttribute(in_attribute)));
}

void StatementAttributes::GetAttribute(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    CriticalSectionLock lock(m_lock);
    const StatementAttributesInfo& info = StatementAttributesInfo::s_instance;
    if (info.IsDescHeaderAttribute(in_attribute))
    {
        GetDescHeaderAttr(in_attribute, out_value, in_bufferLength, out_stringLength);
        return;
    }
    if (info.IsDescHandleAttribute(in_attribute))
    {
        GetDescHandleAttr(in_attribute, out_value);
        return;
    }
    ExtractAttrData(m_warningListener, GetAttribute(in_attribute), in_bufferLength, out_value, out_stringLength);
}

void StatementAttributes::GetDescHeaderAttr(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER /* in_bufferLength */,
    SQLINTEGER* out_stringLength)
{
    const HeaderForward* forward = FindHeaderForward(in_attribute);
    if (nullptr == forward)
    {
        ThrowInternalInvalidAttrIdent(in_attribute);
    }
    PickDescriptor(m_statement, forward->descriptor)->GetHeaderField(forward->field, out_value, out_stringLength);
}

void StatementAttributes::SetDescHeaderAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER /* in_length */)
{
    const HeaderForward* forward = FindHeaderForward(in_attribute);
    if (nullptr == forward)
    {
        ThrowInternalInvalidAttrIdent(in_attribute);
    }
    Descriptor* descriptor = PickDescriptor(m_statement, forward->descriptor);
    if (SQL_DESC_ARRAY_SIZE == forward->field || SQL_DESC_BIND_TYPE == forward->field)
    {
        SQLULEN value = static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value));
        descriptor->SetHeaderField(forward->field, &value);
    }
    else
    {
        descriptor->SetHeaderField(forward->field, in_value);
    }
}

void StatementAttributes::GetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER out_value)
{
    Descriptor* descriptor = nullptr;
    switch (in_attribute)
    {
        case SQL_ATTR_APP_ROW_DESC:
            descriptor = m_statement.GetCurrentARD();
            break;
        case SQL_ATTR_APP_PARAM_DESC:
            descriptor = m_statement.GetCurrentAPD();
            break;
        case SQL_ATTR_IMP_ROW_DESC:
            descriptor = m_statement.GetIRD();
            break;
        case SQL_ATTR_IMP_PARAM_DESC:
            descriptor = m_statement.GetIPD();
            break;
        default:
            ThrowInternalInvalidAttrIdent(in_attribute);
    }
    if (nullptr != out_value)
    {
        SQLHANDLE handle = (nullptr == descriptor) ? SQL_NULL_HANDLE : descriptor->GetHandle();
        std::memcpy(out_value, &handle, sizeof(handle));
    }
}

void StatementAttributes::SetDescHandleAttr(SQLINTEGER in_attribute, SQLPOINTER in_value)
{
    const bool isRow = (SQL_ATTR_APP_ROW_DESC == in_attribute);
    if (!isRow && SQL_ATTR_APP_PARAM_DESC != in_attribute)
    {
        ThrowInternalInvalidAttrIdent(in_attribute);
    }
    if (nullptr == in_value)
    {
        if (isRow)
        {
            m_statement.SetARDExplicitDescriptor(m_statement.GetImplicitARD());
        }
        else
        {
            m_statement.SetAPDExplicitDescriptor(m_statement.GetImplicitAPD());
        }
        return;
    }
    AppDescriptor* descriptor = Driver::GetDriverUnchecked()->GetAppDescriptor(static_cast<SQLHANDLE>(in_value));
    if ((nullptr == descriptor) || descriptor->IsReleasing())
    {
        // No live application descriptor behind the handle.
        ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, orvex_wstring("InvalidAttrVal")));
    }
    if (descriptor->IsExplicit())
    {
        if (descriptor->GetParentConnection() != m_statement.GetParentConnection())
        {
            ORVEX_THROW(ErrorException(
                DIAG_INVALID_ATTR_VAL, ODBC_ERROR, orvex_wstring("ExplAppDescHandleNotFromSameConn")));
        }
    }
    else
    {
        const bool original =
            isRow ? m_statement.IsOriginalImplicitARD(descriptor) : m_statement.IsOriginalImplicitAPD(descriptor);
        if (!original)
        {
            ORVEX_THROW(ErrorException(
                DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR, orvex_wstring("ImplicitAppDescHandleNotOrig")));
        }
    }
    if (isRow)
    {
        m_statement.SetARDExplicitDescriptor(descriptor);
    }
    else
    {
        m_statement.SetAPDExplicitDescriptor(descriptor);
    }
}

AttributeType StatementAttributes::ValueTypeOf(SQLINTEGER in_attribute)
{
    const StatementAttributesInfo& info = StatementAttributesInfo::s_instance;
    if (info.IsStatementAttribute(in_attribute))
    {
        return info.GetAttributeType(in_attribute);
    }
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    if (dsiStatement->IsCustomProperty(in_attribute))
    {
        return dsiStatement->GetCustomPropertyType(in_attribute);
    }
    INFO_LOG(m_statement.GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute", "Invalid attribute: %ld",
        static_cast<long>(in_attribute));
    AttributeRule::RefuseUnknown(in_attribute);
}

bool StatementAttributes::KeepOnODBCLayer(
    const AttributeRule& in_rule,
    SQLULEN in_value,
    AutoPtr<AttributeData>& io_value)
{
    if (!in_rule.Accepts(in_value))
    {
        if (AttributeRule::ZERO_ELSE_KEPT == in_rule.m_values)
        {
            m_statement.GetDiagManager().PostWarning(
                DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
            return false;
        }
        AttributeRule::RefuseValue();
    }
    const bool switchingOn = (1 == in_value);
    std::function<void()> undo;
    if (SQL_ATTR_ASYNC_ENABLE == in_rule.m_attribute)
    {
        const bool previous = m_statement.IsAsyncEnabledAtomic();
        if (previous != switchingOn)
        {
            if (switchingOn)
            {
                RefuseAsyncWhenDisabled(m_statement.GetLog(), LOG_CLASS);
            }
            m_statement.SetExecutionModeAtomic(switchingOn);
            undo = [this, previous]() { m_statement.SetExecutionModeAtomic(previous); };
        }
    }
    StoreOrUndo(in_rule.m_attribute, io_value, undo);
    return true;
}

bool StatementAttributes::HandToDataStore(SQLINTEGER in_attribute, AutoPtr<AttributeData>& io_value)
{
    ILogger* log = m_statement.GetLog();
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    DSI::DSIStmtPropertyKey key;
    if (!MapToDSIKey(in_attribute, key))
    {
        dsiStatement->SetCustomProperty(in_attribute, io_value.Detach());
        return true;
    }
    const AttributeData* current = dsiStatement->GetProperty(key);
    if (nullptr != current && *current == *io_value)
    {
        DEBUG_LOG(
            log,
            LOG_NAMESPACE,
            LOG_CLASS,
            "SetAttribute",
            "Attribute %s already has the value which was requested to be set (%s)",
            DSI::DSIStmtProperties::GetPropertyName(key).GetAsUTF8().c_str(),
            io_value->ToString().GetAsUTF8().c_str());
        return false;
    }
    if (m_statement.HasCursor() &&
        !Driver::GetDriverUnchecked()->GetSemantics().CanBeChangedWhileCursorOpened(dsiStatement, key, io_value.Get()))
    {
        DEBUG_LOG(
            log,
            LOG_NAMESPACE,
            LOG_CLASS,
            "SetAttribute",
            "ODBCSemantics::CanBeChangedWhileCursorOpened(%s, %s) returned false, returning 01S02 to application",
            DSI::DSIStmtProperties::GetPropertyName(key).GetAsUTF8().c_str(),
            io_value->ToString().GetAsUTF8().c_str());
        m_statement.GetDiagManager().PostWarning(
            DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("CannotModifyAttrWhileCursorOpenWarn"), -1, -1);
        return false;
    }
    if (!dsiStatement->IsValueSupported(key, io_value.Get()))
    {
        ReplaceWithSimilarValue(in_attribute, key, current, io_value);
    }
    dsiStatement->SetProperty(key, io_value.Detach());
    return true;
}

void StatementAttributes::ReplaceWithSimilarValue(
    SQLINTEGER in_attribute,
    DSI::DSIStmtPropertyKey in_key,
    const AttributeData* in_current,
    AutoPtr<AttributeData>& io_value)
{
    if (!StatementAttributesInfo::s_instance.IsModifiableAttribute(in_attribute))
    {
        AttributeRule::RefuseValue();
    }
    AutoPtr<AttributeData> similar(m_statement.GetDSIStatement()->GetNewSimilarValue(in_key, io_value.Get()));
    if (similar.IsNull())
    {
        AttributeRule::RefuseValue();
    }
    io_value = std::move(similar);
    // The application's own value is the one to restore: a later replacement keeps it.
    if (0 == m_savedSettings.count(in_attribute) && nullptr != in_current)
    {
        AutoPtr<AttributeData> saved(in_current->Clone());
        m_savedSettings.emplace(in_attribute, saved.Get());
        saved.Detach();
    }
    m_statement.GetDiagManager().PostWarning(
        DIAG_OPT_VAL_CHANGED, ODBC_ERROR, orvex_wstring("OptAttrValChangedWarn"), -1, -1);
}

void StatementAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    ENTRANCE_LOG(m_statement.GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_lock);

    const SQLULEN rawValue = static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(in_value));
    const AttributeRule* rule = StatementAttributesInfo::s_instance.Find(in_attribute);
    if (nullptr != rule && !m_connectionAttributes->AllowsSetting(*rule, rawValue))
    {
        rule->Refuse();
    }
    if (nullptr != rule && AttributeRule::HELD_IN_DESCRIPTOR_HEADER == rule->m_holder)
    {
        SetDescHeaderAttr(in_attribute, in_value, in_stringLength);
        return;
    }
    if (nullptr != rule && AttributeRule::HELD_AS_DESCRIPTOR == rule->m_holder)
    {
        SetDescHandleAttr(in_attribute, in_value);
        return;
    }
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, ValueTypeOf(in_attribute), in_stringLength));
    const bool changed = (nullptr != rule && AttributeRule::HELD_BY_ODBC_LAYER == rule->m_holder)
        ? KeepOnODBCLayer(*rule, rawValue, value)
        : HandToDataStore(in_attribute, value);
    if (changed)
    {
        if (SQL_ATTR_RETRIEVE_DATA == in_attribute)
        {
            // An open cursor reads the setting at its next fetch.
            QueryManager* queryManager = m_statement.GetQueryManager();
            ForwardOnlyCursor* cursor = (nullptr == queryManager) ? nullptr : queryManager->GetCursor();
            if (nullptr != cursor)
            {
                cursor->SetRetrieveData(SQL_RD_OFF != rawValue);
            }
        }
        NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
    }
}

void StatementAttributes::RevertToSavedSettings()
{
    CriticalSectionLock lock(m_lock);
    while (!m_savedSettings.empty())
    {
        auto first = m_savedSettings.begin();
        SQLINTEGER attribute = first->first;
        AutoPtr<AttributeData> saved(first->second);
        m_savedSettings.erase(first);

        if (StatementAttributesInfo::s_instance.IsNonDSIAttribute(attribute))
        {
            if (nullptr == FindAttribute(attribute))
            {
                ORVEX_THROW(ODBCInternalException(orvex_wstring("RevertAttrValueToOrigFailed")));
            }
            StoreAttribute(attribute, saved.Detach());
            continue;
        }
        DSI::DSIStmtPropertyKey key;
        if (!MapToDSIKey(attribute, key))
        {
            ORVEX_THROW(ODBCInternalException(orvex_wstring("RevertAttrValueToOrigFailed")));
        }
        m_statement.GetDSIStatement()->SetProperty(key, saved.Detach());
    }
}

} // namespace ODBC
} // namespace Orvex
