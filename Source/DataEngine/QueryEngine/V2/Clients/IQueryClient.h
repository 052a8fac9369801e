// How a query executor runs its statement on the service.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <memory>

namespace Orvex {
namespace Vantu {
class VantuExecutionContext;
namespace CorvantaApi {
namespace V3 {
class VJobResponse;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {

class IQueryClient
{
public:
    virtual ~IQueryClient() {}

    virtual void CancelQuery(VantuExecutionContext& io_context) const = 0;
    virtual std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteDryRun(VantuExecutionContext& io_context) const = 0;
    virtual std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteQuery(VantuExecutionContext& io_context) const = 0;
    virtual std::shared_ptr<CorvantaApi::V3::VJobResponse> FinalizeExecute(
        VantuExecutionContext& io_context,
        std::shared_ptr<CorvantaApi::V3::VJobResponse> in_response) const = 0;
    virtual void InitializeMetadata(VantuExecutionContext& io_context, const VJsonDocument& in_document) const = 0;
};

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
