// The checks of a service-account key file, on its JSON (presence) and on the model (emptiness).
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ServiceAccount {

class KeyFile;

class KeyFileValidator : public AuthJsonValidator
{
public:
    // Only the client email is missing: a default email may complete the file.
    class MissingEmailException : public InvalidJsonException
    {
    public:
        MissingEmailException();
    };

    ~KeyFileValidator() override = default;

    void operator()(const VJsonValue& in_value) const override;
    void operator()(const KeyFile& in_keyFile) const;
};

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
