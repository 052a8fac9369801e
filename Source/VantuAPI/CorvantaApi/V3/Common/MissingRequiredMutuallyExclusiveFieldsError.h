// None of a set of alternative members is present: the alternatives, reported as missing.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

class MissingRequiredMutuallyExclusiveFieldsError : public MissingRequiredJsonFieldsException
{
public:
    explicit MissingRequiredMutuallyExclusiveFieldsError(std::vector<std::string> in_alternatives);

    // ErrorException with DIAG_GENERAL_ERROR, component 100, "MissingRequiredMutuallyExclusiveFieldsError",
    // what().
    [[noreturn]] void ThrowAsErrorException() const override;
};

} // namespace Vantu
} // namespace Orvex
