// The body of datasets.insert. Members appear in the order their setters were first called; nested
// objects handed in are kept, since the body's tree refers to their texts.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyDocument.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VEncryptionConfiguration.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetsInsertRequestBody : public VRequestBodyDocument
{
public:
    // Each exchanges the object with the one the body held (the caller's pointer gets the earlier one).
    VDatasetsInsertRequestBody& SetDatasetReference(Support::AutoPtr<VDatasetReference>& io_reference);
    VDatasetsInsertRequestBody& SetDefaultEncryptionConfig(Support::AutoPtr<VEncryptionConfiguration>& io_config);
    // "defaultTableExpirationMs" as a JSON string of the decimal number.
    VDatasetsInsertRequestBody& SetDefaultTableExpMs(std::uint32_t in_milliseconds);
    VDatasetsInsertRequestBody& SetDescription(std::string in_description);
    VDatasetsInsertRequestBody& SetFriendlyName(std::string in_friendlyName);

private:
    Support::AutoPtr<VDatasetReference> m_datasetReference;
    Support::AutoPtr<VEncryptionConfiguration> m_defaultEncryptionConfiguration;
    std::string m_defaultTableExpirationMs;
    std::string m_description;
    std::string m_friendlyName;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
