#include "DSI/DSIStatement.h"

#include "DSI/DSIException.h"
#include "DSI/DSIStmtProperties.h"
#include "DSI/IConnection.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include "PropertyMapCloner.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

orvex_wstring KeyText(int in_key)
{
    return NumberConverter::ConvertInt32ToWString(in_key);
}

} // namespace

DSIStatement::DSIStatement(IConnection* in_parentConnection, bool in_setDefaults) :
    m_warningListener(nullptr),
    m_parentConnection(in_parentConnection)
{
    if (in_setDefaults)
    {
        SetDefaultPropertyValuesAndLimitations();
    }
}

DSIStatement::~DSIStatement()
{
    ClearPropertyValues();
}

SharedPtr<IMessageSource> DSIStatement::GetMessageSource()
{
    return m_parentConnection->GetMessageSource();
}

IWarningListener* DSIStatement::GetWarningListener()
{
    return m_warningListener;
}

void DSIStatement::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

void DSIStatement::ClonePropertyMap(DSIStmtPropertyValueMap& io_map)
{
    PropertyMapCloner::CloneInto(m_properties, io_map);
}

AttributeData* DSIStatement::GetCustomProperty(int in_key)
{
    ORVEX_THROW(DSIException(DIAG_INVALID_ATTR_OPT_IDENT, orvex_wstring(L"CustomPropNotFound"), {KeyText(in_key)}));
}

AttributeType DSIStatement::GetCustomPropertyType(int in_key)
{
    return GetCustomProperty(in_key)->GetType();
}

void DSIStatement::SetCustomProperty(int in_key, AttributeData* in_value)
{
    delete in_value;
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"CustomPropNotFound"), {KeyText(in_key)}));
}

bool DSIStatement::IsCustomProperty(int)
{
    return false;
}

ILogger* DSIStatement::GetLog()
{
    return m_parentConnection->GetLog();
}

IConnection* DSIStatement::GetParentConnection()
{
    return m_parentConnection;
}

AttributeData* DSIStatement::GetProperty(DSIStmtPropertyKey in_key)
{
    auto it = m_properties.find(in_key);
    if (m_properties.end() == it)
    {
        ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"DSIStmtPropNotFound"), {KeyText(in_key)}));
    }
    return it->second;
}

void DSIStatement::SetProperty(DSIStmtPropertyKey in_key, AttributeData* in_value)
{
    // The map deletes the value itself if it cannot store it.
    m_properties.TakeOwnership(in_key, in_value);
}

bool DSIStatement::ReadLimits(DSIStmtPropertyKey in_key, Limits& out_limits, AttributeData*& out_max)
{
    DSIStmtPropertyLimitKeys keys;
    if (!DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(in_key, keys))
    {
        return false;
    }
    auto max = m_properties.find(keys.first);
    out_max = (m_properties.end() == max) ? nullptr : max->second;
    out_limits.m_max = out_max ? out_max->GetUIntNativeValue() : 0;
    out_limits.m_hasMax = (0 != out_limits.m_max);
    auto min = m_properties.find(keys.second);
    out_limits.m_min = (m_properties.end() == min) ? nullptr : min->second;
    return true;
}

bool DSIStatement::IsValueSupported(DSIStmtPropertyKey in_key, AttributeData* in_value)
{
    ORVEX_ASSERT_THROW(in_value);
    if ((DSI_STMT_RETRIEVE_DATA == in_key) || (DSI_STMT_NOSCAN == in_key))
    {
        return in_value->GetUIntNativeValue() <= 1;
    }

    Limits limits;
    AttributeData* max = nullptr;
    if (!ReadLimits(in_key, limits, max))
    {
        ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring(L"DSIStmtPropLimitNotFound"), {KeyText(in_key)}));
    }
    const AttributeData::UIntNative value = in_value->GetUIntNativeValue();
    const bool hasMin = (nullptr != limits.m_min);
    const AttributeData::UIntNative min = hasMin ? limits.m_min->GetUIntNativeValue() : 0;

    if (hasMin && limits.m_hasMax && (min == limits.m_max))
    {
        return value == limits.m_max;
    }
    if (limits.m_hasMax && (value > limits.m_max))
    {
        return false;
    }
    if (hasMin && (value < min))
    {
        return false;
    }
    return true;
}

AttributeData* DSIStatement::GetNewSimilarValue(DSIStmtPropertyKey in_key, AttributeData* in_value)
{
    ORVEX_ASSERT_THROW(in_value);
    Limits limits;
    AttributeData* max = nullptr;
    if (!ReadLimits(in_key, limits, max))
    {
        return nullptr;
    }
    const AttributeData::UIntNative value = in_value->GetUIntNativeValue();
    const bool hasMin = (nullptr != limits.m_min);
    const AttributeData::UIntNative min = hasMin ? limits.m_min->GetUIntNativeValue() : 0;

    if (hasMin && limits.m_hasMax && (min == limits.m_max))
    {
        return nullptr;
    }
    if (limits.m_hasMax && (value > limits.m_max))
    {
        return max->Clone();
    }
    if (hasMin && (value < min))
    {
        return limits.m_min->Clone();
    }
    return nullptr;
}

void DSIStatement::NotifyCursorNameChange(const orvex_wstring&)
{
}

void DSIStatement::OnCancel()
{
}

void DSIStatement::ClearCancel()
{
}

void DSIStatement::SetDefaultPropertyValuesAndLimitations()
{
    try
    {
        for (const auto& entry : DSIStmtProperties::GetDefaultStatementProperties())
        {
            m_properties.TakeOwnership(entry.first, entry.second->Clone());
        }
    }
    catch (...)
    {
        ClearPropertyValues();
        throw;
    }
}

void DSIStatement::ClearPropertyValues()
{
    m_properties.DeleteClear();
}

} // namespace DSI
} // namespace Orvex
