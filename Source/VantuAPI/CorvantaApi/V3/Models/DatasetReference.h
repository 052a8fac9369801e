// A dataset named by its project's id and its own id. A dataset id with a full stop anywhere in it
// names a PCNT dataset.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/ProjectReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class DatasetReference : public ProjectReference
{
public:
    struct Keys : ProjectReference::Keys
    {
        static const char* const DATASET_ID; // "datasetId"
    };

    DatasetReference() = default;
    DatasetReference(std::string in_projectId, std::string in_datasetId) :
        ProjectReference(std::move(in_projectId)), m_datasetId(std::move(in_datasetId))
    {
    }

    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    bool IsPcntDataset() const { return std::string::npos != m_datasetId.find('.'); }

    std::string m_datasetId;

protected:
    void ReadIds(const VJsonValue& in_value) override;
    void WriteIds(VJsonValue& io_object) const override;
};

// Byte-wise by project id, then dataset id.
bool operator<(const DatasetReference& in_left, const DatasetReference& in_right);

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
