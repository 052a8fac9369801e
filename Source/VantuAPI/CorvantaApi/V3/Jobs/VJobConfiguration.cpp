#include "VJobConfiguration.h"

#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobConfiguration::VJobConfiguration() : m_dryRun(false), m_query(new VJobConfigurationQuery())
{
}

VJobConfiguration::~VJobConfiguration()
{
    m_query.Reset();
}

VJobConfiguration* VJobConfiguration::SetDryRun(bool in_dryRun)
{
    m_dryRun = in_dryRun;
    AddBool(CV_REQUESTKEY_DRYRUN, in_dryRun);
    return this;
}

VJobConfiguration* VJobConfiguration::SetQueryConfig(Support::AutoPtr<VJobConfigurationQuery>& io_query)
{
    m_query.Swap(io_query);
    AddMember(CV_REQUESTKEY_QUERY, m_query->GetRequestValue());
    return this;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
