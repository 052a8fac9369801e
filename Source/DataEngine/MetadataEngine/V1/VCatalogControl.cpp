#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"

#include "Source/Core/VantuErrorComponents.h"
#include "DSI/OperationCanceledException.h"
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
    if (t_currentControl && t_currentControl->IsCancelled())
    {
        ORVEX_THROW(DSI::OperationCanceledException(V_ERROR, Support::orvex_wstring("VOperationCanceled")));
    }
    CorvantaApi::V3::VTransferDeadline::Check();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
