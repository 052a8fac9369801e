// The customer-managed key of a destination table: "kmsKeyName".
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VEncryptionConfiguration : public VRequestBodyObject<VJsonValue>
{
public:
    VEncryptionConfiguration();
    explicit VEncryptionConfiguration(std::string in_kmsKeyName);
    ~VEncryptionConfiguration() override;

    VEncryptionConfiguration* SetKmsKeyName(std::string in_kmsKeyName);

    const std::string& GetKmsKeyName() const { return m_kmsKeyName; }

private:
    std::string m_kmsKeyName;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
