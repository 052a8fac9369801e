#include "Attributes/EnvironmentAttributes.h"

#include "DSI/DSIEnvProperties.h"
#include "DSI/IEnvironment.h"
#include "Environment/Environment.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/EncodingType.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Support/orvex_wstring.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const char* const LOG_NAMESPACE = "Orvex::ODBC";
const char* const LOG_CLASS = "EnvironmentAttributes";

bool MapToDSIKey(SQLINTEGER in_attribute, DSI::DSIEnvPropertyKey& out_key)
{
    return DSI::DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(in_attribute, out_key);
}

} // namespace

EnvironmentAttributes::EnvironmentAttributes(Environment* in_environment) :
    Attributes(&in_environment->GetDiagManager()),
    m_environment(in_environment),
    m_isVersionSet(false)
{
    StoreAttribute(SQL_ATTR_CONNECTION_POOLING, AttributeData::MakeNewUInt32AttributeData(0));
    StoreAttribute(SQL_ATTR_CP_MATCH, AttributeData::MakeNewUInt32AttributeData(0));
    StoreAttribute(
        DM_UNICODE_TYPE_ATTRIBUTE,
        AttributeData::MakeNewUInt32AttributeData(GetDMUnicodeTypeForEncoding(orvex_wstring::s_driverManagerEncoding)));
    m_types[SQL_ATTR_CONNECTION_POOLING] = ATTR_UINT32;
    m_types[SQL_ATTR_CP_MATCH] = ATTR_UINT32;
    m_types[SQL_ATTR_ODBC_VERSION] = ATTR_INT32;
    m_types[SQL_ATTR_OUTPUT_NTS] = ATTR_INT32;
}

EnvironmentAttributes::~EnvironmentAttributes() {}

SQLUINTEGER EnvironmentAttributes::GetDMUnicodeTypeForEncoding(int in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF8:
            return 2;
        case ENC_UTF16_LE:
        case ENC_UTF16_BE:
            return 1;
        case ENC_UTF32_LE:
        case ENC_UTF32_BE:
            return 3;
        default:
            return 0;
    }
}

void EnvironmentAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    SetAttribute(in_attribute, in_value, in_stringLength);
}

void EnvironmentAttributes::CheckFunctionSequenceError() const
{
    CriticalSectionLock lock(m_lock);
    if (!m_isVersionSet)
    {
        ORVEX_THROW(ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, orvex_wstring("FuncSeqErr")));
    }
}

const AttributeData* EnvironmentAttributes::GetAttribute(SQLINTEGER in_attribute)
{
    CriticalSectionLock lock(m_lock);
    if (SQL_ATTR_ODBC_VERSION != in_attribute)
    {
        CheckFunctionSequenceError();
    }
    DSI::DSIEnvPropertyKey key;
    if (MapToDSIKey(in_attribute, key))
    {
        return m_environment->GetDSIEnvironment()->GetProperty(key);
    }
    const AttributeData* value = FindAttribute(in_attribute);
    if (nullptr == value)
    {
        ORVEX_THROW(NoDataException(orvex_wstring("AttrValNotFound")));
    }
    return value;
}

void EnvironmentAttributes::GetAttribute(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    CriticalSectionLock lock(m_lock);
    ExtractAttrData(m_warningListener, GetAttribute(in_attribute), in_bufferLength, out_value, out_stringLength);
}

SQLINTEGER EnvironmentAttributes::GetODBCVersion()
{
    const AttributeData* value = GetAttribute(SQL_ATTR_ODBC_VERSION);
    return (ATTR_INT32 == value->GetType()) ? value->GetInt32Value() : static_cast<SQLINTEGER>(value->GetUInt32Value());
}

void EnvironmentAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    ENTRANCE_LOG(m_environment->GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_lock);
    if (SQL_ATTR_ODBC_VERSION != in_attribute)
    {
        CheckFunctionSequenceError();
    }
    auto type = m_types.find(in_attribute);
    if (type == m_types.end())
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("CannotFindAttrType")));
    }
    if (ATTR_WSTRING == type->second)
    {
        ORVEX_THROW(ODBCInternalException(orvex_wstring("AttrTypeNotSupported")));
    }
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, type->second, in_stringLength));

    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        // Refused before anything is stored, so a failed set leaves the version as it was.
        std::uint32_t version = static_cast<std::uint32_t>(value->GetInt32Value());
        m_environment->GetDiagManager().SetODBCVersion(version);
        INFO_LOG(m_environment->GetLog(), LOG_NAMESPACE, LOG_CLASS, "SetAttribute", "Setting ODBC version to: %u", version);
    }

    DSI::DSIEnvPropertyKey key;
    if (MapToDSIKey(in_attribute, key))
    {
        m_environment->GetDSIEnvironment()->SetProperty(key, value.Detach());
    }
    else
    {
        StoreAttribute(in_attribute, value.Detach());
    }
    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        m_isVersionSet = true;
    }
    NotifyAttributeChanged(in_attribute, in_value, in_stringLength);
}

} // namespace ODBC
} // namespace Orvex
