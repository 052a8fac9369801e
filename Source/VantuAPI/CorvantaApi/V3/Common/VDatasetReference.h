// A dataset named by its id and its project's id.
#pragma once

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetReference
{
public:
    VDatasetReference(const std::string& in_datasetId, const std::string& in_projectId) :
        m_datasetId(in_datasetId), m_projectId(in_projectId)
    {
    }
    virtual ~VDatasetReference() = default;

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
