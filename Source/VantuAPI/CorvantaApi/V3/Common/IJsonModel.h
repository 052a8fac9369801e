// The interface of the JSON models: read from a JSON value, write to one, check required members.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

namespace Orvex {
namespace Vantu {

class IJsonModel
{
public:
    virtual ~IJsonModel() = default;

    // Fills the model from the value.
    virtual IJsonModel& ParseJson(const VJsonValue& in_value) = 0;

    // A new, self-contained JSON value holding the model.
    virtual VJsonValue ToJson() const = 0;

    virtual void Validate() const {}
    virtual void Validate(const VJsonValue&) const {}
};

} // namespace Vantu
} // namespace Orvex
