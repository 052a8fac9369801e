#pragma once

namespace Orvex {
namespace DriverSupport {

// An element of a request body, over a JSON value type.
template <typename JsonValue>
class DSRequestBodyElement
{
public:
    virtual ~DSRequestBodyElement() {}

    virtual JsonValue& GetRequestValue() = 0;
};

} // namespace DriverSupport
} // namespace Orvex
