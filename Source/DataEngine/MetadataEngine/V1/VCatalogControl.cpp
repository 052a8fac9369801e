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

void VCatalogControl::Check()
{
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
