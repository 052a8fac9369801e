// One datasets.list page: the datasets of one project in the page's order and the next page's token.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/YcpResource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class DatasetReference;

class DatasetsList : public YcpResource
{
public:
    class Dataset : public YcpResource
    {
    public:
        // "datasetReference" with "projectId" and "datasetId" is required.
        Dataset& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;

        std::string m_friendlyName;
        std::string m_location;
        std::string m_type;
        std::string m_catalogSource;
        std::shared_ptr<DatasetReference> m_datasetReference;
        std::map<std::string, std::string> m_labels;
    };

    // The entries of the page are appended to those already held.
    DatasetsList& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string m_nextPageToken;
    std::vector<Dataset> m_datasets;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
