/*
 * Holds the property values of one environment and reaches the message source and the log through
 * its parent driver. The constructor fills in the defaults, after which SetProperty replaces
 * values and GetProperty hands out raw pointers to them. Replaced values are kept in a side list
 * rather than deleted at once, so a pointer obtained earlier outlives the replacement. One lock
 * covers both property methods.
 */
#include "DSI/DSIEnvironment.h"

#include "DSI/DSIException.h"
#include "DSI/IDriver.h"
#include "PropertyValueReader.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

DSIEnvironment::DSIEnvironment(IDriver* in_driver) : m_warningListener(nullptr), m_parentDriver(in_driver)
{
    SetDefaultPropertyValues();
}

DSIEnvironment::~DSIEnvironment() {}

SharedPtr<IMessageSource> DSIEnvironment::GetMessageSource()
{
    return GetParentDriver()->GetMessageSource();
}

IWarningListener* DSIEnvironment::GetWarningListener()
{
    return m_warningListener;
}

void DSIEnvironment::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

AutoPtr<IConnection> DSIEnvironment::CreateConnection(ICredentials*)
{
    ORVEX_THROW(DSIException(DIAG_GENERAL_ERROR, orvex_wstring("FuncNotSupported")));
}

ILogger* DSIEnvironment::GetLog()
{
    return GetParentDriver()->GetDriverLog();
}

IDriver* DSIEnvironment::GetParentDriver()
{
    return m_parentDriver;
}

// The returned object still belongs to the environment, so the caller must not delete it. An
// unknown key throws, with the key's number as the message parameter.
AttributeData* DSIEnvironment::GetProperty(DSIEnvPropertyKey in_key)
{
    CriticalSectionLock lock(m_propertiesLock);
    auto it = m_properties.find(in_key);
    if (it == m_properties.end())
    {
        std::vector<orvex_wstring> parameters;
        parameters.push_back(NumberConverter::ConvertInt32ToWString(in_key));
        ORVEX_THROW(DSIException(LocalizableDiagnostic(DSI_ERROR, orvex_wstring("DSIEnvPropNotFound"), parameters)));
    }
    return it->second;
}

void DSIEnvironment::SetProperty(DSIEnvPropertyKey in_key, AttributeData* in_value)
{
    // Ownership is taken before anything can throw, so a value that ends up not being stored is
    // freed.
    AutoPtr<AttributeData> value(in_value);
    ORVEX_ASSERT_THROW(value);
    CriticalSectionLock lock(m_propertiesLock);
    auto it = m_properties.find(in_key);
    if (it == m_properties.end())
    {
        m_properties.TakeOwnership(in_key, value.Detach());
        return;
    }
    // Once the default is in place this property no longer changes: zero is refused with an
    // exception, and another number is accepted but discarded.
    if (DSI_ENV_OUTPUT_NTS == in_key)
    {
        if (0 == PropertyValueReader::ReadInt32(*value))
        {
            ORVEX_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, DSI_ERROR, orvex_wstring("EnvAttrOutputNtsNotSupported")));
        }
        return;
    }
    // An allocation failure happens here, before ownership moves: the map then still holds the old
    // value and the new one is freed.
    m_replacedValues.reserve(m_replacedValues.size() + 1);
    m_replacedValues.emplace_back(it->second);
    it->second = value.Detach();
}

void DSIEnvironment::SetDefaultPropertyValues()
{
    SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(1));
    SetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS, AttributeData::MakeNewUInt16AttributeData(0));
    SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(3));
    SetProperty(DSI_ENV_APPLICATION_KEY, AttributeData::MakeNewWStringAttributeData(orvex_wstring("")));
    SetProperty(DSI_ENV_PRIVATE_DRIVER_LOCATION, AttributeData::MakeNewWStringAttributeData(orvex_wstring("")));
}

} // namespace DSI
} // namespace Orvex
