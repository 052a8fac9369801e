// The answer to tables.list: the page as a TablesList.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VModelResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/TablesList.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTablesListResponse : public VModelResponse<TablesList>
{
public:
    using VModelResponse<TablesList>::VModelResponse;

    // True without a body, without a parsed page or when the page holds no table.
    bool IsEmpty() const override { return VHTTPResponse::IsEmpty() || !m_model || m_model->m_tables.empty(); }

    std::shared_ptr<TablesList> GetTablesList() const { return m_model; }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
