#include "VAuthType.h"

#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"

using namespace Orvex::Support;
using Orvex::VantuOAuthExceptions::VOAuthUnknownMechException;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {

const std::map<VAuthTypeEnum, std::string>& TypeNames()
{
    static const std::map<VAuthTypeEnum, std::string> s_names = {
        {SERVICE_ACCOUNT_JWT, "SERVICE_ACCOUNT_JWT"},
        {USER_ACCOUNT, "USER_ACCOUNT"},
        {USER_ACCOUNT_INTERACTIVE, "USER_ACCOUNT_INTERACTIVE"},
        {EXTERNAL_ACCOUNT, "EXTERNAL_ACCOUNT"},
        {CLOUD_ENGINE, "CLOUD_ENGINE"},
    };
    return s_names;
}

const std::map<VAuthTypeEnum, orvex_wstring>& DisplayNames()
{
    static const std::map<VAuthTypeEnum, orvex_wstring> s_names = {
        {SERVICE_ACCOUNT_JWT, orvex_wstring(L"Service Authentication")},
        {USER_ACCOUNT, orvex_wstring(L"User Authentication")},
        {USER_ACCOUNT_INTERACTIVE, orvex_wstring(L"User Authentication")},
        {APPLICATION_DEFAULT_CREDENTIALS, orvex_wstring(L"Application Default Credentials")},
        {EXTERNAL_ACCOUNT, orvex_wstring(L"External Account Authentication")},
        {CLOUD_ENGINE, orvex_wstring(L"Cloud Engine")},
    };
    return s_names;
}

[[noreturn]] void ThrowUnknown(const std::string& in_text)
{
    ORVEX_THROW(VOAuthUnknownMechException(orvex_wstring().SetFromUTF8(in_text)));
}

} // namespace

VAuthType::VAuthType(VAuthTypeEnum in_value) : VAbstractEnumType(in_value)
{
    if (static_cast<std::uint32_t>(in_value) > EXTERNAL_ACCOUNT)
    {
        ThrowUnknown(std::to_string(static_cast<long long>(in_value)));
    }
}

VAuthType::VAuthType(const std::string& in_typeName) : VAbstractEnumType(SERVICE_ACCOUNT_JWT)
{
    for (const auto& entry : TypeNames())
    {
        if (entry.second == in_typeName)
        {
            m_value = entry.first;
            return;
        }
    }
    ThrowUnknown(in_typeName);
}

VAuthType& VAuthType::operator=(VAuthTypeEnum in_value)
{
    return *this = static_cast<std::int64_t>(in_value);
}

VAuthType& VAuthType::operator=(std::int64_t in_value)
{
    if (in_value == m_value)
    {
        return *this;
    }
    if ((in_value < SERVICE_ACCOUNT_JWT || in_value > IMPERSONATED_SERVICE_ACCOUNT) && in_value != CLOUD_ENGINE)
    {
        ThrowUnknown(std::to_string(static_cast<long long>(in_value)));
    }
    m_value = static_cast<VAuthTypeEnum>(in_value);
    return *this;
}

const std::string& VAuthType::ToString() const
{
    return GetAuthTypeString(m_value);
}

const std::string& VAuthType::GetAuthTypeString(VAuthTypeEnum in_value)
{
    return TypeNames().at(in_value);
}

const orvex_wstring& VAuthType::GetDisplayName() const
{
    return GetDisplayName(m_value);
}

const orvex_wstring& VAuthType::GetDisplayName(VAuthTypeEnum in_value)
{
    return DisplayNames().at(in_value);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
