// The cancel and the time limit of a statement's catalog calls and prepares. SQLCancel marks the
// statement's control; while a scope of it lives on a thread (a catalog call, a row move of its
// source, a prepare), every wait of that thread for a page ends by the statement's
// SQL_ATTR_QUERY_TIMEOUT (HYT00) or soon after a cancel (HY008), and so does every exchange the
// thread makes itself.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VHTTPRequest;
} // namespace V3
} // namespace CorvantaApi

namespace MetadataEngine {
namespace V1 {

class VCatalogControl
{
public:
    VCatalogControl() : m_cancelled(false), m_timeoutSeconds(0) {}

    VCatalogControl(const VCatalogControl&) = delete;
    VCatalogControl& operator=(const VCatalogControl&) = delete;

    // Marks the control, and the flag linked to it if any.
    void Cancel();
    void ClearCancel() { m_cancelled = false; }
    bool IsCancelled() const { return m_cancelled; }

    // The query time-out of the statement's current catalog call; 0: none.
    void SetTimeoutSeconds(std::uint32_t in_seconds) { m_timeoutSeconds = in_seconds; }

    // Makes the control the calling thread's until it ends, with the call's time limit from now; a
    // null control limits nothing.
    class Scope
    {
    public:
        explicit Scope(const VCatalogControl* in_control);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const VCatalogControl* m_previous;
        CorvantaApi::V3::VTransferDeadline::Scope m_deadline;
    };

    // HY008 when the calling thread's control is cancelled; HYT00 when its time limit has passed.
    static void Check();

    // Ties a request that the calling thread sends itself to its control, so that a cancel
    // interrupts the exchange; CheckCancelled after the exchange then raises HY008.
    static void Bind(CorvantaApi::V3::VHTTPRequest& io_request);

    // HY008 when the calling thread's control is cancelled.
    static void CheckCancelled();

    // While it lives, a cancel of the calling thread's control also sets the flag (set at once
    // when the control is cancelled already): the cancel flag of a query the thread runs itself,
    // so that the query's exchanges and its job end as a statement's do.
    class Link
    {
    public:
        explicit Link(std::atomic<bool>& io_flag);
        ~Link();
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;

    private:
        const VCatalogControl* m_control;
        std::atomic<bool>* m_previous;
    };

    // Waits until the future is ready, checking the calling thread's control meanwhile.
    template <class Future>
    static void WaitUntilReady(Future& io_future)
    {
        while (!io_future.IsReady())
        {
            Check();
            io_future.WaitFor(CHECK_INTERVAL_MS);
        }
    }

private:
    static const unsigned int CHECK_INTERVAL_MS = 50;

    std::atomic<bool> m_cancelled;
    std::atomic<std::uint32_t> m_timeoutSeconds;
    // The linked flag, guarded by m_linkLock against a cancel from another thread.
    mutable std::mutex m_linkLock;
    mutable std::atomic<bool>* m_linked = nullptr;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
