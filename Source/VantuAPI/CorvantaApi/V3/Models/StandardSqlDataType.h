// The type of a routine argument: a type kind with the element type of an array or the fields of a
// struct, at most one of them.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class StandardSqlStructType;

class StandardSqlDataType : public IJsonModel
{
public:
    StandardSqlDataType& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_typeKind;
    std::shared_ptr<StandardSqlDataType> m_arrayElementType;
    std::shared_ptr<StandardSqlStructType> m_structType;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
