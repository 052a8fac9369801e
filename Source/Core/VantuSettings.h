// The connection's typed settings: filled by each connect, read without locks afterwards.
#pragma once

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "DriverSupport/HTTP/DSSSLSettings.h"
#include "Source/Utils/VJobCreationModeType.h"
#include "Source/Utils/VSchemaMode.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Orvex {
namespace DriverSupport {
class Proxy;
}
namespace VantuApi {
class ServiceUris;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VDatasetReference;
}
} // namespace CorvantaApi

struct VantuSettings
{
    VantuSettings();
    ~VantuSettings();

    std::string m_catalog;
    std::shared_ptr<DriverSupport::Proxy> m_proxy;
    DriverSupport::DSSSLSettings m_sslSettings;
    std::uint32_t m_defaultStringColumnLength;
    bool m_odbc3Behavior;
    bool m_useWVarChar;
    bool m_extendedRemarksMetadata;
    bool m_requestYondarDepotScope;
    std::string m_additionalProjects;
    std::shared_ptr<CorvantaApi::V3::VDatasetReference> m_defaultDataset;
    bool m_enableSession;
    bool m_filterTablesOnDefaultDataset;
    std::string m_kmsKeyName;
    std::unique_ptr<VantuApi::ServiceUris> m_serviceUris;
    std::map<std::string, std::string> m_queryProperties;
    std::uint32_t m_rowsFetchedPerBlock;
    std::string m_sessionLocation;
    std::int32_t m_sqlDialect;
    bool m_useQueryCache;
    VJobCreationModeType m_jobCreationMode;
    bool m_enableTimestampPicos;
    bool m_allowLargeResults;
    bool m_allowHtapiForLargeResults;
    std::string m_largeResultsDatasetId;
    std::uint32_t m_largeResultsTempTableExpirationTime;
    std::uint32_t m_htapiActivationThreshold;
    std::uint64_t m_htapiSessionRetryTimeout;
    bool m_unsupportedHtapiFallback;
    VSchemaMode m_schemaMode;
    // Milliseconds; 64 bits, so that every Timeout of 32-bit seconds fits.
    std::int64_t m_timeoutMs;
    // The limits of every transfer: setting up its link (ConnectTimeout) and going without a byte
    // (StallTimeout, or SQL_ATTR_CONNECTION_TIMEOUT when the application set it); milliseconds,
    // 0 for none.
    std::int64_t m_connectTimeoutMs;
    std::int64_t m_stallTimeoutMs;
    std::atomic<std::int64_t> m_connectionTimeoutMs;
    // The vendor's API root URL.
    std::string m_serverName;
};

} // namespace Vantu
} // namespace Orvex
