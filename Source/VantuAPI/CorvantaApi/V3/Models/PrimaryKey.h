// A primary key: its column names in key order.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class PrimaryKey : public IJsonModel
{
public:
    PrimaryKey& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::vector<std::string> m_columns;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
