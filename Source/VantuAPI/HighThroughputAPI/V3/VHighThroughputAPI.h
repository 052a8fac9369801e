// The storage read client that the driver makes: its channel goes to the connection's endpoint of
// the Storage Read API, through the connection's proxy when there is one.
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VHighThroughputAPI.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V3 {

class VHighThroughputAPI : public V2::VHighThroughputAPI
{
public:
    VHighThroughputAPI(
        Support::ILogger* in_log,
        std::shared_ptr<Authentication::IAuth> in_auth,
        std::string in_certsFilePath,
        const DriverSupport::Uri::Authority& in_authority,
        std::shared_ptr<DriverSupport::Proxy> in_proxy,
        std::shared_ptr<V2::VReadOptions> in_readOptions);

    // Host, or host and port, of the endpoint; empty for an authority without a host.
    std::string GetReadApiUrl() const override;

    void SetUpChannelArguments(const std::string& in_userAgent) override;

private:
    DriverSupport::Uri::Authority m_authority;
    std::shared_ptr<DriverSupport::Proxy> m_proxy;
};

} // namespace V3
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
