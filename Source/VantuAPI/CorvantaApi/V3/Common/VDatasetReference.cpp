/*
 * Stores each id in the object before writing it to the JSON, since the JSON refers to the stored
 * text.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VDatasetReference::VDatasetReference(std::string in_projectId, std::string in_datasetId)
{
    SetProjectId(std::move(in_projectId));
    SetDatasetId(std::move(in_datasetId));
}

VDatasetReference& VDatasetReference::SetProjectId(std::string in_projectId)
{
    m_projectId = std::move(in_projectId);
    // The member is passed and not the argument, which has been moved from and ends with this
    // call; a changed id needs its member written again.
    AddString(CV_REQUESTKEY_PROJECTID, m_projectId);
    return *this;
}

VDatasetReference& VDatasetReference::SetDatasetId(std::string in_datasetId)
{
    m_datasetId = std::move(in_datasetId);
    AddString(CV_REQUESTKEY_DATASETID, m_datasetId);
    return *this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
