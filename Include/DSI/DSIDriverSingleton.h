#pragma once

#include "Support/orvex_wstring.h"

#include <atomic>
#include <cstdint>

namespace Orvex {
namespace DSI {

class IDriver;

// The registered data-store driver of the process, with what is read from it at registration.
// Written only under the start-up lock; read freely while the process is up.
class DSIDriverSingleton
{
public:
    // Null before the first start-up and after the last shutdown.
    static IDriver* GetDSIDriver();

    // Registers the driver (its id set, its chunk sizes read, its log made a sink of the global
    // logger), or unregisters the current one (null). A negative chunk size is stored and then
    // raised as an assertion failure; the driver stays unregistered.
    static void SetInstance(IDriver* in_driver, std::uint32_t in_instanceId);

    // The largest piece read from a result cell per retrieval (driver property 9).
    static std::int32_t GetMaxRetrieveDataChunkSize();
    // The largest piece of pushed parameter data (driver property 8).
    static std::int32_t GetMaxPushParamDataChunkSize();
    // The piece read to find a value's length (driver property 7).
    static std::int32_t GetMaxExtraRetrieveDataChunkSize();

    // The folder for Hilbert-curve work files, made on the first call (the driver is told of it
    // then). With swap-file encryption on, the call that makes the folder warns and answers a null
    // string, since encrypted folders cannot be made here.
    static Support::orvex_wstring GetChilbertFilePath();

    // The L2 cache size in bytes, measured once; 262144 when the system does not tell.
    static std::int32_t GetL2CacheSize();

    // The cache size to keep for a measurement (-1: the system did not tell).
    static std::int32_t ResolveL2CacheSize(std::int32_t in_measured);

private:
    static std::atomic<IDriver*> s_dsiDriver;
    static std::int32_t m_maxRetrieveDataChunkSize;
    static std::int32_t m_maxPushParamDataChunkSize;
    static std::int32_t m_maxExtraRetrieveDataChunkSize;
    static Support::orvex_wstring m_chilbertPath;
    static bool m_encryptSwapFile;
    static std::atomic<std::int32_t> m_l2CacheSize;
};

} // namespace DSI
} // namespace Orvex
