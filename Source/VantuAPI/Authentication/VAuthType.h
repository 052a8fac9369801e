// The authentication mechanism: its number, type name and display name.
#pragma once

#include "Support/orvex_wstring.h"
#include "Source/Utils/VAbstractEnumType.h"

#include <cstdint>
#include <map>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

enum VAuthTypeEnum : std::int32_t
{
    SERVICE_ACCOUNT_JWT = 0,
    USER_ACCOUNT = 1,
    USER_ACCOUNT_INTERACTIVE = 2,
    APPLICATION_DEFAULT_CREDENTIALS = 3,
    EXTERNAL_ACCOUNT = 4,
    IMPERSONATED_SERVICE_ACCOUNT = 5,
    CLOUD_ENGINE = 10
};

class VAuthType : public VAbstractEnumType<VAuthTypeEnum>
{
public:
    // Accepts 0 to 4; any other number raises VOAuthUnknownMechException with it.
    explicit VAuthType(VAuthTypeEnum in_value = SERVICE_ACCOUNT_JWT);

    // A type name, compared exactly; another text raises VOAuthUnknownMechException with it.
    explicit VAuthType(const std::string& in_typeName);

    // Accepts 0 to 5 and 10; anything else raises VOAuthUnknownMechException and keeps the value.
    VAuthType& operator=(VAuthTypeEnum in_value);
    VAuthType& operator=(std::int64_t in_value);

    // The type name; std::out_of_range for 3 and 5.
    const std::string& ToString() const override;
    using VAbstractEnumType::ToString;
    static const std::string& GetAuthTypeString(VAuthTypeEnum in_value);

    // std::out_of_range for 5.
    const Support::orvex_wstring& GetDisplayName() const;
    static const Support::orvex_wstring& GetDisplayName(VAuthTypeEnum in_value);
};

inline bool operator==(const VAuthType& in_a, VAuthTypeEnum in_b)
{
    return in_a.GetValue() == in_b;
}
inline bool operator==(VAuthTypeEnum in_a, const VAuthType& in_b)
{
    return in_a == in_b.GetValue();
}
inline bool operator!=(const VAuthType& in_a, VAuthTypeEnum in_b)
{
    return !(in_a == in_b);
}
inline bool operator!=(VAuthTypeEnum in_a, const VAuthType& in_b)
{
    return !(in_a == in_b);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
