// One field of a struct type: its type (a field's "name" is neither read nor written).
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <memory>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class StandardSqlDataType;

class StandardSqlField : public IJsonModel
{
public:
    StandardSqlField& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::shared_ptr<StandardSqlDataType> m_type;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
