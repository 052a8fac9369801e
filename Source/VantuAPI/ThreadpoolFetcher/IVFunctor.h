// A callback object that a page-token promise carries.
#pragma once

namespace Orvex {
namespace Vantu {

class IVFunctor
{
public:
    virtual ~IVFunctor() {}

    virtual void operator()() = 0;
};

} // namespace Vantu
} // namespace Orvex
