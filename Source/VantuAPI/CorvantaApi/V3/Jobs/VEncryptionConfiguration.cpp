#include "VEncryptionConfiguration.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VEncryptionConfiguration::VEncryptionConfiguration()
{
}

VEncryptionConfiguration::VEncryptionConfiguration(std::string in_kmsKeyName)
{
    SetKmsKeyName(std::move(in_kmsKeyName));
}

VEncryptionConfiguration::~VEncryptionConfiguration()
{
}

VEncryptionConfiguration* VEncryptionConfiguration::SetKmsKeyName(std::string in_kmsKeyName)
{
    m_kmsKeyName = std::move(in_kmsKeyName);
    AddString(CV_REQUESTKEY_KMSKEYNAME, m_kmsKeyName);
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
