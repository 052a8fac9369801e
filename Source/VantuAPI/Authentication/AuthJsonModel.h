// The base of the credential-file models (the "type" member) and the interface of their validators.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class AuthJsonModel : public IJsonModel
{
public:
    struct Keys
    {
        static const char* const TYPE; // "type"
    };

    AuthJsonModel() = default;
    AuthJsonModel(const AuthJsonModel&) = default;
    AuthJsonModel(AuthJsonModel&&) = default;
    AuthJsonModel& operator=(const AuthJsonModel&) = default;
    AuthJsonModel& operator=(AuthJsonModel&&) = default;
    ~AuthJsonModel() override = default;

    // "type" when it is a string; anything else leaves the field.
    AuthJsonModel& ParseJson(const VJsonValue& in_value) override;

    // An object with "type" when the field is not empty.
    VJsonValue ToJson() const override;

    std::string type;

    // Helpers of the derived models: a string member into a field, a field into an object.
    static void ReadString(const VJsonValue& in_object, const char* in_name, std::string& io_field);
    static void WriteString(VJsonValue& io_object, const char* in_name, const std::string& in_field);
};

class AuthJsonValidator
{
public:
    virtual ~AuthJsonValidator() = default;

    // Returns when the value obeys the rules, else throws.
    virtual void operator()(const VJsonValue& in_value) const = 0;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
