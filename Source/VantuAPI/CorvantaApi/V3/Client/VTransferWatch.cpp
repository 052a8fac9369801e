/*
 * Begin resets the state for one transfer, then libcurl calls OnProgress, where a non-zero result
 * ends the transfer. Only a stall found by Check sets m_stalled, so HasStalled tells it from an
 * end asked for by the inner function.
 */
#include "VTransferWatch.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

void VTransferWatch::Begin(CURL* in_curl, std::int64_t in_stallMs, ProgressFunction in_inner, void* in_innerData)
{
    m_curl = in_curl;
    m_stallMs = in_stallMs;
    m_inner = in_inner;
    m_innerData = in_innerData;
    // m_lastMove needs no reset: Check sets it together with m_started, before it is read.
    m_started = false;
    m_stalled = false;
    m_bytesMoved = 0;
}

bool VTransferWatch::Check(std::chrono::steady_clock::time_point in_now, bool in_linkReady, std::int64_t in_bytesMoved)
{
    if ((m_stallMs <= 0) || m_stalled)
    {
        return m_stalled;
    }
    if (!m_started)
    {
        if (in_linkReady)
        {
            m_started = true;
            m_bytesMoved = in_bytesMoved;
            m_lastMove = in_now;
        }
        return false;
    }
    if (in_bytesMoved != m_bytesMoved)
    {
        m_bytesMoved = in_bytesMoved;
        m_lastMove = in_now;
        return false;
    }
    // With a limit of 30000 ms and the last byte at second 10, the first call at or after second
    // 40 ends the transfer.
    m_stalled = (in_now - m_lastMove) >= std::chrono::milliseconds(m_stallMs);
    return m_stalled;
}

int VTransferWatch::OnProgress(void* in_watch, curl_off_t in_downTotal, curl_off_t in_downNow, curl_off_t in_upTotal,
                               curl_off_t in_upNow)
{
    VTransferWatch& watch = *static_cast<VTransferWatch*>(in_watch);
    if ((nullptr != watch.m_inner) && (0 != watch.m_inner(watch.m_innerData, in_downTotal, in_downNow, in_upTotal, in_upNow)))
    {
        return 1;
    }
    if (watch.m_stallMs <= 0)
    {
        return 0;
    }
    bool linkReady = watch.m_started;
    if (!linkReady)
    {
        // This time stays 0 until libcurl is about to start the transfer, after connect and TLS.
        curl_off_t ready = 0;
        linkReady = (CURLE_OK == curl_easy_getinfo(watch.m_curl, CURLINFO_PRETRANSFER_TIME_T, &ready)) && (ready > 0);
    }
    return watch.Check(std::chrono::steady_clock::now(), linkReady, in_downNow + in_upNow) ? 1 : 0;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
