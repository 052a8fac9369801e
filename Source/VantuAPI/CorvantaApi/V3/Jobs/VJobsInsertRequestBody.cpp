#include "VJobsInsertRequestBody.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobsInsertRequestBody::VJobsInsertRequestBody() :
    m_configuration(new VJobConfiguration()), m_reference(new VJobReference())
{
}

VJobsInsertRequestBody::~VJobsInsertRequestBody()
{
    m_reference.Reset();
    m_configuration.Reset();
}

VJobsInsertRequestBody* VJobsInsertRequestBody::SetJobReference(Support::AutoPtr<VJobReference>& io_reference)
{
    m_reference.Swap(io_reference);
    AddMember(CV_REQUESTKEY_JOBREFERENCE, m_reference->GetRequestValue());
    return this;
}

VJobsInsertRequestBody* VJobsInsertRequestBody::SetJobConfiguration(Support::AutoPtr<VJobConfiguration>& io_configuration)
{
    m_configuration.Swap(io_configuration);
    AddMember(CV_REQUESTKEY_JOBCONFIGURATION, m_configuration->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
