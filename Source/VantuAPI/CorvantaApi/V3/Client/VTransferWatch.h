// The progress callback of one transfer: it asks the response's own progress function first (a
// cancelled request or an interrupted client ends the transfer there), then ends a transfer that
// has moved no byte for the stall limit since its request could go out. libcurl's low-speed limit
// averages over its window and fires seconds late; this watch ends the transfer within the
// progress interval of the limit.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTransferWatch
{
public:
    typedef int (*ProgressFunction)(void*, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    VTransferWatch() = default;
    VTransferWatch(const VTransferWatch&) = delete;
    VTransferWatch& operator=(const VTransferWatch&) = delete;

    // Watches the next transfer of the handle; a stall limit of 0 or less watches no stall.
    void Begin(CURL* in_curl, std::int64_t in_stallMs, ProgressFunction in_inner, void* in_innerData);

    // Whether the last transfer was ended for moving nothing within the stall limit.
    bool HasStalled() const { return m_stalled; }

    // The xferinfo callback; its data is the watch.
    static int OnProgress(void* in_watch, curl_off_t in_downTotal, curl_off_t in_downNow, curl_off_t in_upTotal,
                          curl_off_t in_upNow);

    // The stall check alone, at the time given: true when the transfer is to end. Until the
    // request can go out (the link and TLS set up) the connect time-out rules, not the stall.
    bool Check(std::chrono::steady_clock::time_point in_now, bool in_linkReady, std::int64_t in_bytesMoved);

private:
    CURL* m_curl = nullptr;
    std::int64_t m_stallMs = 0;
    ProgressFunction m_inner = nullptr;
    void* m_innerData = nullptr;
    bool m_started = false;
    bool m_stalled = false;
    std::int64_t m_bytesMoved = 0;
    std::chrono::steady_clock::time_point m_lastMove;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
