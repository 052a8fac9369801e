// Reads the application's connection settings into a connection's property map and answers
// required, optional and secret lookups.
#pragma once

#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Utils/PropertyMap/VAbstractConfigurationPropertyReader.h"
#include "Source/Utils/PropertyMap/VConnectionProperty.h"

namespace Orvex {
namespace Vantu {

typedef VConfigurationPropertyMap<VConnectionPropertyKey, VConnectionProperty> VConnectionPropertyMap;

class VConnectionPropertyReader
    : public VAbstractConfigurationPropertyReader<VConnectionPropertyKey, VConnectionProperty>
{
public:
    VConnectionPropertyReader(Support::ILogger* in_logger, std::shared_ptr<ICodec> in_codec);

    // Sets every property one of whose names the settings hold (canonical name first); logs each
    // key with secret values as "***". Values of keys not given stay as they were.
    void ReadSettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        Support::SharedPtr<VConnectionPropertyMap> in_propertyMap) override;

    // The value given for the key; "DSIReqSettingNotFound" naming the key when none was given.
    Support::Variant GetRequiredSetting(VConnectionPropertyKey in_key) const;

    // The value given for the key, else an empty value; never raises.
    Support::Variant GetOptionalSetting(VConnectionPropertyKey in_key) const;

    // The plain key's value; with a codec and an empty plain value, the decrypted companion.
    Support::Variant GetSensitiveSetting(VConnectionPropertyKey in_key, VConnectionPropertyKey in_encryptedKey) const;
};

} // namespace Vantu
} // namespace Orvex
