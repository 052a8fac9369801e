/*
 * Gives the V2 read client one connection's endpoint and proxy, both held as members and passed on
 * through the two overrides.
 */
#include "VHighThroughputAPI.h"

#include "DriverSupport/Proxy/Proxy.h"

#include <algorithm>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V3 {

VHighThroughputAPI::VHighThroughputAPI(
    Support::ILogger* in_log,
    std::shared_ptr<Authentication::IAuth> in_auth,
    std::string in_certsFilePath,
    const DriverSupport::Uri::Authority& in_authority,
    std::shared_ptr<DriverSupport::Proxy> in_proxy,
    std::shared_ptr<V2::VReadOptions> in_readOptions) :
    V2::VHighThroughputAPI(in_log, std::move(in_auth), std::move(in_certsFilePath), std::move(in_readOptions)),
    m_authority(in_authority),
    m_proxy(std::move(in_proxy))
{
}

std::string VHighThroughputAPI::GetReadApiUrl() const
{
    // Leading slashes are cut: "//host:443" has its first other character at index 2 and gives
    // "host:443". For a text that is empty or all slashes the search returns npos, on which substr
    // would raise std::out_of_range; the minimum turns that into the size, and the result is
    // empty.
    const std::string text = m_authority.ToString(false);
    return text.substr(std::min(text.find_first_not_of('/'), text.size()));
}

void VHighThroughputAPI::SetUpChannelArguments(const std::string& in_userAgent)
{
    V2::VHighThroughputAPI::SetUpChannelArguments(in_userAgent);
    // Comes after the base's set-up of the same inherited factory, so nothing done there can
    // replace this proxy.
    m_channelArgsFactory.SetProxy(m_proxy);
}

} // namespace V3
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
