#include "Attributes/Attributes.h"

#include "Driver/Driver.h"
#include "Exceptions/ODBCInternalException.h"
#include "OrvexWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"

#include <algorithm>
#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

const orvex_wstring OdbcErrInvalidAttrIdent("InvalidAttrIdent");

namespace {

template <typename T>
void WriteValue(SQLPOINTER out_value, SQLINTEGER* out_stringLength, T in_value)
{
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &in_value, sizeof(T));
    }
    if (nullptr != out_stringLength)
    {
        *out_stringLength = static_cast<SQLINTEGER>(sizeof(T));
    }
}

} // namespace

Attributes::Attributes(IWarningListener* in_warningListener) : m_warningListener(in_warningListener) {}

Attributes::~Attributes()
{
    for (auto& entry : m_attributes)
    {
        delete entry.second;
    }
}

void Attributes::RegisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionLock lock(m_lock);
    if (m_listeners.end() == std::find(m_listeners.begin(), m_listeners.end(), in_listener))
    {
        m_listeners.push_back(in_listener);
    }
}

void Attributes::UnregisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionLock lock(m_lock);
    auto found = std::find(m_listeners.begin(), m_listeners.end(), in_listener);
    if (found != m_listeners.end())
    {
        m_listeners.erase(found);
    }
}

void Attributes::NotifyAttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    CriticalSectionLock lock(m_lock);
    for (IAttributeChangedListener* listener : m_listeners)
    {
        listener->AttributeChanged(in_attribute, in_value, in_stringLength);
    }
}

std::uint64_t Attributes::ReadNumber(const AttributeData* in_value)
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

void Attributes::RefuseAsyncWhenDisabled(ILogger* in_log, const char* in_logClass)
{
    if (!Driver::s_disableOdbcAsyncExecution)
    {
        return;
    }
    INFO_LOG(in_log, "Orvex::ODBC", in_logClass, "SetAttribute", "%s",
        "Cannot enable async execution as it has been disabled driver-wide via the 'DisableOdbcAsyncExecution' "
        "OrvexSettingReader setting.");
    ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, orvex_wstring("SetAsyncEnabNotSupported")));
}

void Attributes::StoreOrUndo(
    SQLINTEGER in_attribute,
    AutoPtr<AttributeData>& io_value,
    const std::function<void()>& in_undo)
{
    try
    {
        StoreAttribute(in_attribute, io_value.Detach());
    }
    catch (...)
    {
        if (in_undo)
        {
            in_undo();
        }
        ORVEX_RETHROW;
    }
}

void Attributes::StoreAttribute(SQLINTEGER in_attribute, AttributeData* in_data)
{
    CriticalSectionLock lock(m_lock);
    auto found = m_attributes.find(in_attribute);
    if (found == m_attributes.end())
    {
        try
        {
            m_attributes.emplace(in_attribute, in_data);
        }
        catch (...)
        {
            delete in_data;
            throw;
        }
        return;
    }
    if (found->second != in_data)
    {
        delete found->second;
        found->second = in_data;
    }
}

AttributeData* Attributes::FindAttribute(SQLINTEGER in_attribute) const
{
    CriticalSectionLock lock(m_lock);
    auto found = m_attributes.find(in_attribute);
    return (found == m_attributes.end()) ? nullptr : found->second;
}

void Attributes::ExtractAttrData(
    IWarningListener* in_warningListener,
    const AttributeData* in_data,
    SQLINTEGER in_bufferLength,
    SQLPOINTER out_value,
    SQLINTEGER* out_stringLength)
{
    switch (in_data->GetType())
    {
        case ATTR_POINTER:
            WriteValue(out_value, out_stringLength, static_cast<SQLPOINTER>(reinterpret_cast<void*>(in_data->GetPointerValue())));
            return;
        case ATTR_INT32:
            WriteValue(out_value, out_stringLength, static_cast<SQLINTEGER>(in_data->GetInt32Value()));
            return;
        case ATTR_UINT32:
            WriteValue(out_value, out_stringLength, static_cast<SQLUINTEGER>(in_data->GetUInt32Value()));
            return;
        case ATTR_INT16:
            WriteValue(out_value, out_stringLength, static_cast<SQLSMALLINT>(in_data->GetInt16Value()));
            return;
        case ATTR_UINT16:
            WriteValue(out_value, out_stringLength, static_cast<SQLUSMALLINT>(in_data->GetUInt16Value()));
            return;
        case ATTR_INT_NATIVE:
            WriteValue(out_value, out_stringLength, static_cast<SQLLEN>(in_data->GetIntNativeValue()));
            return;
        case ATTR_UINT_NATIVE:
            WriteValue(out_value, out_stringLength, static_cast<SQLULEN>(in_data->GetUIntNativeValue()));
            return;
        case ATTR_WSTRING:
        {
            std::int32_t total = 0;
            OrvexWStringHelper::ExtractWStringForODBCReturnValue(
                in_data->GetWStringValue(),
                false,
                static_cast<SQLWCHAR*>(out_value),
                static_cast<std::int32_t>(in_bufferLength),
                (nullptr == out_stringLength) ? nullptr : &total,
                in_warningListener,
                nullptr);
            if (nullptr != out_stringLength)
            {
                *out_stringLength = total;
            }
            return;
        }
        default:
            ORVEX_THROW(ODBCInternalException(orvex_wstring("AttrDataTypeNotRecog")));
    }
}

AttributeData* Attributes::MakeNewAttrData(SQLPOINTER in_value, AttributeType in_type, SQLINTEGER in_stringLength)
{
    const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(in_value);
    switch (in_type)
    {
        case ATTR_POINTER:
            return AttributeData::MakeNewPointerAttributeData(raw);
        case ATTR_WSTRING:
        {
            if (nullptr == in_value)
            {
                return AttributeData::MakeNewWStringAttributeData(orvex_wstring());
            }
            orvex_wstring text;
            Platform::GetPlatform()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
                static_cast<const SQLWCHAR*>(in_value), in_stringLength, true, text, false);
            return AttributeData::MakeNewWStringAttributeData(std::move(text));
        }
        case ATTR_INT32:
            return AttributeData::MakeNewInt32AttributeData(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw)));
        case ATTR_UINT32:
            return AttributeData::MakeNewUInt32AttributeData(static_cast<std::uint32_t>(raw));
        case ATTR_INT16:
            return AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(static_cast<std::uint16_t>(raw)));
        case ATTR_UINT16:
            return AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(raw));
        case ATTR_INT_NATIVE:
            return AttributeData::MakeNewIntNativeAttributeData(static_cast<AttributeData::IntNative>(raw));
        case ATTR_UINT_NATIVE:
            return AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(raw));
        default:
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, orvex_wstring("AttrTypeNotSupported")));
    }
}

} // namespace ODBC
} // namespace Orvex
