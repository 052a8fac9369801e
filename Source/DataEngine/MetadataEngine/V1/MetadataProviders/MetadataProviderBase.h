// The common part of the catalog providers: the connection's logger, client manager and settings, a
// lock for the derived class's cache and the object through which the derived class gets its data
// (a list fetcher, or the table-resource provider of the key providers).
#pragma once

#include <memory>
#include <mutex>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace MetadataEngine {
namespace V1 {

template <class Fetcher>
class MetadataProviderBase
{
public:
    virtual ~MetadataProviderBase()
    {
        // The fetcher goes first: one that no one else holds may still use the client manager.
        m_fetcher.reset();
        m_clientManager.reset();
    }

    MetadataProviderBase(const MetadataProviderBase&) = delete;
    MetadataProviderBase& operator=(const MetadataProviderBase&) = delete;

protected:
    MetadataProviderBase(Support::ILogger* in_logger,
                         std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings,
                         std::shared_ptr<Fetcher> in_fetcher) :
        m_logger(in_logger),
        m_clientManager(std::move(in_clientManager)),
        m_settings(in_settings),
        m_fetcher(std::move(in_fetcher))
    {
    }

    Support::ILogger* m_logger;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    const VantuSettings& m_settings;
    std::mutex m_mutex;
    std::shared_ptr<Fetcher> m_fetcher;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
