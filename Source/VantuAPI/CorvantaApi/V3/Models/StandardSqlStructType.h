// The fields of a struct type, at least one.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlField.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class StandardSqlStructType : public IJsonModel
{
public:
    StandardSqlStructType& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::vector<StandardSqlField> m_fields;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
