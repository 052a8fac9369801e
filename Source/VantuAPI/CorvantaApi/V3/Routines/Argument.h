// One argument of a routine: name, kind, mode and its standard SQL type. Without a type its kind must
// be "ANY_TYPE".
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/YcpResource.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class StandardSqlDataType;

class Argument : public YcpResource
{
public:
    Argument& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_name;
    std::string m_argumentKind = "FIXED_TYPE";
    std::string m_mode;
    std::shared_ptr<StandardSqlDataType> m_dataType;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
