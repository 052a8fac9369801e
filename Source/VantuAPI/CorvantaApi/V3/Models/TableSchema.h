// The columns of a table: "fields", in the service's order.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/TableFieldSchema.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class TableSchema : public IJsonModel
{
public:
    TableSchema& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::vector<TableFieldSchema> m_fields;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
