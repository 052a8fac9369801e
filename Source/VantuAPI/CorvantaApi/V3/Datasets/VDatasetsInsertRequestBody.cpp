#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsInsertRequestBody.h"

#include "Source/Utils/VantuAPIConstants.h"

#include <utility>

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VDatasetsInsertRequestBody& VDatasetsInsertRequestBody::SetDatasetReference(
    Support::AutoPtr<VDatasetReference>& io_reference)
{
    // The tree keeps referring to the held object's texts: a null one changes nothing.
    if (io_reference.IsNull())
    {
        return *this;
    }
    std::swap(m_datasetReference, io_reference);
    AddMember(CV_REQUESTKEY_DATASETREFERENCE, m_datasetReference->GetRequestValue());
    return *this;
}

VDatasetsInsertRequestBody& VDatasetsInsertRequestBody::SetDefaultEncryptionConfig(
    Support::AutoPtr<VEncryptionConfiguration>& io_config)
{
    // The tree keeps referring to the held object's texts: a null one changes nothing.
    if (io_config.IsNull())
    {
        return *this;
    }
    std::swap(m_defaultEncryptionConfiguration, io_config);
    AddMember(CV_REQUESTKEY_ENCRYPTIONCONFIG, m_defaultEncryptionConfiguration->GetRequestValue());
    return *this;
}

VDatasetsInsertRequestBody& VDatasetsInsertRequestBody::SetDefaultTableExpMs(std::uint32_t in_milliseconds)
{
    m_defaultTableExpirationMs = std::to_string(in_milliseconds);
    AddString(CV_REQUESTKEY_DEFAULTTABLEEXPIRATIONMS, m_defaultTableExpirationMs);
    return *this;
}

VDatasetsInsertRequestBody& VDatasetsInsertRequestBody::SetDescription(std::string in_description)
{
    m_description = std::move(in_description);
    AddString(CV_REQUESTKEY_DESCRIPTION, m_description);
    return *this;
}

VDatasetsInsertRequestBody& VDatasetsInsertRequestBody::SetFriendlyName(std::string in_friendlyName)
{
    m_friendlyName = std::move(in_friendlyName);
    AddString(CV_REQUESTKEY_FRIENDLYNAME, m_friendlyName);
    return *this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
