// The answer to datasets.list: the page as a DatasetsList.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VModelResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/DatasetsList.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetsListResponse : public VModelResponse<DatasetsList>
{
public:
    using VModelResponse<DatasetsList>::VModelResponse;

    // True without a body, without a parsed page or when the page holds no dataset.
    bool IsEmpty() const override { return VHTTPResponse::IsEmpty() || !m_model || m_model->m_datasets.empty(); }

    std::shared_ptr<DatasetsList> GetDatasetsList() const { return m_model; }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
