/*
 * Lets one thread cancel the catalog work of another: a scope puts a control in a thread-local
 * pointer, and the checks, request binding and flag links find it there instead of taking it as a
 * parameter. Scopes nest, each restoring the control it found. On a thread without a control, the
 * cancel check passes and binding does nothing.
 */
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DSI/OperationCanceledException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
thread_local const VCatalogControl* t_currentControl = nullptr;
} // namespace

// The time-out is read once, here, so it must be set on the control before the scope is made. A
// null control passes 0 and leaves an outer scope's control current.
VCatalogControl::Scope::Scope(const VCatalogControl* in_control) :
    m_previous(t_currentControl),
    m_deadline(CorvantaApi::V3::VTransferDeadline::QUERY, in_control ? in_control->m_timeoutSeconds.load() : 0)
{
    if (in_control)
    {
        t_currentControl = in_control;
    }
}

VCatalogControl::Scope::~Scope()
{
    t_currentControl = m_previous;
}

void VCatalogControl::Cancel()
{
    // Link's constructor takes the same lock, so a racing cancel is not lost: either the link is
    // found here, or the constructor finds m_cancelled set.
    const std::lock_guard<std::mutex> lock(m_linkLock);
    m_cancelled = true;
    if (nullptr != m_linked)
    {
        *m_linked = true;
    }
}

VCatalogControl::Link::Link(std::atomic<bool>& io_flag) : m_control(t_currentControl), m_previous(nullptr)
{
    if (nullptr == m_control)
    {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_control->m_linkLock);
    m_previous = m_control->m_linked;
    m_control->m_linked = &io_flag;
    if (m_control->m_cancelled)
    {
        io_flag = true;
    }
}

VCatalogControl::Link::~Link()
{
    // Once this has run under the lock, Cancel can no longer write to the flag, so the flag must
    // outlive its Link. Nested links must end in reverse order, as each puts back the one it
    // replaced.
    if (nullptr != m_control)
    {
        const std::lock_guard<std::mutex> lock(m_control->m_linkLock);
        m_control->m_linked = m_previous;
    }
}

void VCatalogControl::Check()
{
    // The cancel is tested first, so a call both cancelled and out of time reports HY008.
    CheckCancelled();
    CorvantaApi::V3::VTransferDeadline::Check();
}

void VCatalogControl::Bind(CorvantaApi::V3::VHTTPRequest& io_request)
{
    if (t_currentControl)
    {
        io_request.SetCancelFlag(&t_currentControl->m_cancelled);
    }
}

void VCatalogControl::CheckCancelled()
{
    if (t_currentControl && t_currentControl->IsCancelled())
    {
        ORVEX_THROW(DSI::OperationCanceledException(V_ERROR, Support::orvex_wstring("VOperationCanceled")));
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
