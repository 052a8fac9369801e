// A request's ownership of its body, by value.
#pragma once

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

template <typename Body>
class VHasRequestBody
{
public:
    VHasRequestBody() {}
    virtual ~VHasRequestBody() {}

    Body& GetRequestBody() { return m_requestBody; }
    const Body& GetRequestBody() const { return m_requestBody; }

protected:
    Body m_requestBody;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
