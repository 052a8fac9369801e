// A table named by project, dataset and table id: "projectId", "datasetId", "tableId".
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTableReference : public VRequestBodyObject<VJsonValue>
{
public:
    VTableReference();
    ~VTableReference() override;

    VTableReference* SetProjectId(std::string in_projectId);
    VTableReference* SetDatasetId(std::string in_datasetId);
    VTableReference* SetTableId(std::string in_tableId);

    const std::string& GetProjectId() const { return m_projectId; }
    const std::string& GetDatasetId() const { return m_datasetId; }
    const std::string& GetTableId() const { return m_tableId; }

private:
    std::string m_datasetId;
    std::string m_projectId;
    std::string m_tableId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
