#include "VJobReference.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobReference::VJobReference()
{
}

VJobReference::~VJobReference()
{
}

VJobReference::VJobReference(const VJobReference& in_other) : VRequestBodyObject<VJsonValue>()
{
    *this = in_other;
}

VJobReference::VJobReference(VJobReference&& io_other) : VRequestBodyObject<VJsonValue>()
{
    *this = static_cast<const VJobReference&>(io_other);
}

VJobReference& VJobReference::operator=(const VJobReference& in_other)
{
    if (this != &in_other)
    {
        SetJobId(in_other.m_jobId);
        SetLocation(in_other.m_location);
        SetProjectId(in_other.m_projectId);
    }
    return *this;
}

VJobReference& VJobReference::operator=(VJobReference&& io_other)
{
    // The source's tree refers to its texts, so they are copied, not moved.
    return *this = static_cast<const VJobReference&>(io_other);
}

VJobReference* VJobReference::SetJobId(std::string in_jobId)
{
    m_jobId = std::move(in_jobId);
    AddString(CV_REQUESTKEY_JOBID, m_jobId);
    return this;
}

VJobReference* VJobReference::SetLocation(std::string in_location)
{
    m_location = std::move(in_location);
    AddString(CV_REQUESTKEY_LOCATION, m_location);
    return this;
}

VJobReference* VJobReference::SetProjectId(std::string in_projectId)
{
    m_projectId = std::move(in_projectId);
    AddString(CV_REQUESTKEY_PROJECTID, m_projectId);
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
