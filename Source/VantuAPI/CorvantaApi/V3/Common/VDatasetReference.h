// A dataset named by its project's id and its own id, as a request-body object:
// {"projectId": ..., "datasetId": ...}. The members refer to the object's own texts.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetReference : public VRequestBodyObject<VJsonValue>
{
public:
    VDatasetReference() = default;
    // SetProjectId, then SetDatasetId.
    VDatasetReference(std::string in_projectId, std::string in_datasetId);

    // Each stores the id and writes its member; no id is tested.
    VDatasetReference& SetProjectId(std::string in_projectId);
    VDatasetReference& SetDatasetId(std::string in_datasetId);

    const std::string& GetDatasetId() const { return m_datasetId; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_datasetId;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
