/*
 * Copies the application's settings into a property map and serves lookups from it. ReadSettings
 * has to run first, since it stores the shared map that the getters search; without a map a
 * required lookup raises and an optional one comes back empty. GetSensitiveSetting is built on the
 * other two lookups and falls back to an encrypted companion key.
 */
#include "VConnectionPropertyReader.h"

#include "DSI/DSIExceptionUtilities.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "Support/ILogger.h"

#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VConnectionPropertyReader";
} // namespace

VConnectionPropertyReader::VConnectionPropertyReader(ILogger* in_logger, std::shared_ptr<ICodec> in_codec) :
    VAbstractConfigurationPropertyReader(in_logger, std::move(in_codec))
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VConnectionPropertyReader");
}

void VConnectionPropertyReader::ReadSettings(
    const DSI::DSIConnSettingRequestMap& in_settings,
    SharedPtr<VConnectionPropertyMap> in_propertyMap)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "ReadSettings");
    m_propertyMap = in_propertyMap;
    // The null map is stored before this return, so later lookups see no map rather than one from
    // an earlier call.
    if (m_propertyMap.IsNull())
    {
        return;
    }
    for (auto& entry : *m_propertyMap)
    {
        VConnectionProperty& property = entry.second;
        std::string line = "Reading setting: " + property.GetKey() + " (" + std::to_string(entry.first) + ")";
        // The first name found ends the search. When the settings hold two names of one property,
        // the one listed earlier decides and the other is ignored.
        for (const std::string& name : property.GetKeyAliases())
        {
            const auto found = in_settings.find(orvex_wstring(name));
            if (found != in_settings.end())
            {
                property.SetValue(found->second);
                line += " Value: ";
                // The text is masked before it joins the log line, so a secret value never becomes
                // part of it.
                line += property.IsSensitive()
                    ? std::string("***")
                    : DriverSupport::DSConnectionUtils::ShownSettingValue(found->first, found->second.GetStringValue());
                break;
            }
        }
        if (Impl::WillLogOrTr4ce(m_logger, LOG_TRACE))
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "ReadSettings", "%s", line.c_str());
        }
    }
}

Variant VConnectionPropertyReader::GetRequiredSetting(VConnectionPropertyKey in_key) const
{
    // The number serves as the name in the error until the map supplies a readable key.
    std::string name = std::to_string(in_key);
    if (!m_propertyMap.IsNull())
    {
        const auto found = m_propertyMap->find(in_key);
        if (found != m_propertyMap->end())
        {
            if (found->second.HasValue())
            {
                return found->second.GetValue();
            }
            name = found->second.GetKey();
        }
    }
    if (Impl::WillLogOrTr4ce(m_logger, LOG_TRACE))
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetRequiredSetting", "Setting not found: '%s (%s)'",
            name.c_str(), std::to_string(in_key).c_str());
    }
    // This call must throw: no return statement follows it, although the method has a result.
    DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(orvex_wstring(name));
}

Variant VConnectionPropertyReader::GetOptionalSetting(VConnectionPropertyKey in_key) const
{
    if (!m_propertyMap.IsNull())
    {
        const auto found = m_propertyMap->find(in_key);
        if ((found != m_propertyMap->end()) && found->second.HasValue())
        {
            return found->second.GetValue();
        }
    }
    // An absent map, an unknown key and a property without a value all end here.
    return Variant();
}

Variant VConnectionPropertyReader::GetSensitiveSetting(
    VConnectionPropertyKey in_key,
    VConnectionPropertyKey in_encryptedKey) const
{
    Variant value = GetOptionalSetting(in_key);
    // Without a codec an empty plain value is returned as it is. With one, the encrypted key
    // becomes required, so a connection that gives neither key fails here with the encrypted key's
    // name in the error.
    if (m_codec && value.GetWStringValue().GetLength() == 0)
    {
        const std::string encrypted = GetRequiredSetting(in_encryptedKey).GetStringValue();
        return Variant(m_codec->Decrypt(encrypted));
    }
    return value;
}

} // namespace Vantu
} // namespace Orvex
