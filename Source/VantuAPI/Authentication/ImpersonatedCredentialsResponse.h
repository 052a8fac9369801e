// The answer of generateAccessToken: checks the body and keeps the token as a bearer credential.
#pragma once

#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class ImpersonatedCredentialsResponse : public VAuthTokenResponse
{
public:
    class BodyModel : public IJsonModel
    {
    public:
        struct Keys
        {
            static const char* const ACCESS_TOKEN; // "accessToken"
            static const char* const EXPIRE_TIME;  // "expireTime"
        };

        ~BodyModel() override = default;

        BodyModel& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;

        std::string accessToken;
        std::string expireTime;
    };

    class BodyModelValidator
    {
    public:
        virtual ~BodyModelValidator() = default;

        // Throws MissingRequiredJsonFieldsException unless both members are strings.
        virtual void operator()(const VJsonValue& in_value) const;
    };

    ImpersonatedCredentialsResponse(Support::ILogger* in_log, const std::string& in_url);
    ~ImpersonatedCredentialsResponse() override = default;

    void PostProcess() override;

    const BodyModel& GetBody() const { return m_body; }

    // Seconds from now until the UTC time of the text; 3600 for an empty text, 30 when less than a
    // minute is left.
    static std::int64_t CalculateExpirationTime(std::string in_expireTime);

private:
    BodyModel m_body;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
