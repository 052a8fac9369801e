// The base of the setting readers: a logger, an optional codec and the property map that the last
// ReadSettings received.
#pragma once

#include "DSI/DSIConnSettingMaps.h"
#include "Support/SharedPtr.h"
#include "Source/Utils/ICodec.h"
#include "Source/Utils/PropertyMap/VConfigurationPropertyMap.h"

#include <memory>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

template <typename K, typename P>
class VAbstractConfigurationPropertyReader
{
public:
    typedef VConfigurationPropertyMap<K, P> PropertyMap;

    VAbstractConfigurationPropertyReader(Support::ILogger* in_logger, std::shared_ptr<ICodec> in_codec) :
        m_logger(in_logger), m_codec(std::move(in_codec))
    {
    }

    virtual ~VAbstractConfigurationPropertyReader() = default;

    // Copies the application's values into the map, which replaces the reader's previous map.
    virtual void ReadSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        Support::SharedPtr<PropertyMap> in_propertyMap) = 0;

protected:
    Support::ILogger* m_logger;
    std::shared_ptr<ICodec> m_codec;
    Support::SharedPtr<PropertyMap> m_propertyMap;
};

} // namespace Vantu
} // namespace Orvex
