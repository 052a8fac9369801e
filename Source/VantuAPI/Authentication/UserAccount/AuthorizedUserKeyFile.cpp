#include "Source/VantuAPI/Authentication/UserAccount/AuthorizedUserKeyFile.h"

#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <strings.h>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace UserAccount {

const char* const AuthorizedUserKeyFile::Keys::CLIENT_ID = "client_id";
const char* const AuthorizedUserKeyFile::Keys::CLIENT_SECRET = "client_secret";
const char* const AuthorizedUserKeyFile::Keys::REFRESH_TOKEN = "refresh_token";
const char* const AuthorizedUserKeyFile::Keys::TOKEN_URI = "token_uri";

namespace {
const char* const AUTHORIZED_USER = "authorized_user";
} // namespace

AuthorizedUserKeyFile& AuthorizedUserKeyFile::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ParseJson(in_value);
    ReadString(in_value, Keys::CLIENT_ID, client_id);
    ReadString(in_value, Keys::CLIENT_SECRET, client_secret);
    ReadString(in_value, Keys::REFRESH_TOKEN, refresh_token);
    ReadString(in_value, Keys::TOKEN_URI, token_uri);
    return *this;
}

VJsonValue AuthorizedUserKeyFile::ToJson() const
{
    VJsonValue object = AuthJsonModel::ToJson();
    WriteString(object, Keys::CLIENT_ID, client_id);
    WriteString(object, Keys::CLIENT_SECRET, client_secret);
    WriteString(object, Keys::REFRESH_TOKEN, refresh_token);
    WriteString(object, Keys::TOKEN_URI, token_uri);
    return object;
}

void AuthorizedUserKeyFileValidator::operator()(const VJsonValue& in_value) const
{
    if (!in_value.IsObject())
    {
        ORVEX_THROW(InvalidJsonException("The credentials file is not a JSON object.", DIAG_INVALID_AUTH_SPEC));
    }
    std::vector<std::string> missing;
    const VJsonValue::ConstMemberIterator type = in_value.FindMember(AuthJsonModel::Keys::TYPE);
    if ((type == in_value.MemberEnd()) || (type->value.IsString() && (0 == type->value.GetStringLength())))
    {
        missing.emplace_back(AuthJsonModel::Keys::TYPE);
    }
    else if (!type->value.IsString())
    {
        ORVEX_THROW(InvalidJsonException("Field `type` is not a string.", DIAG_INVALID_AUTH_SPEC));
    }
    else
    {
        const std::string typeText(type->value.GetString(), type->value.GetStringLength());
        if ((typeText.size() != std::string(AUTHORIZED_USER).size()) ||
            (0 != strncasecmp(typeText.c_str(), AUTHORIZED_USER, typeText.size())))
        {
            ORVEX_THROW(KeyFileInvalidAccountTypeException(typeText));
        }
    }
    for (const char* name :
         {AuthorizedUserKeyFile::Keys::CLIENT_ID, AuthorizedUserKeyFile::Keys::CLIENT_SECRET,
          AuthorizedUserKeyFile::Keys::REFRESH_TOKEN})
    {
        if (!in_value.HasMember(name))
        {
            missing.emplace_back(name);
        }
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

void AuthorizedUserKeyFileValidator::operator()(const AuthorizedUserKeyFile& in_keyFile) const
{
    std::vector<std::string> missing;
    if (in_keyFile.type.empty())
    {
        missing.emplace_back(AuthJsonModel::Keys::TYPE);
    }
    else if (in_keyFile.type != AUTHORIZED_USER)
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_keyFile.type));
    }
    const std::pair<const char*, const std::string*> fields[] = {
        {AuthorizedUserKeyFile::Keys::CLIENT_ID, &in_keyFile.client_id},
        {AuthorizedUserKeyFile::Keys::CLIENT_SECRET, &in_keyFile.client_secret},
        {AuthorizedUserKeyFile::Keys::REFRESH_TOKEN, &in_keyFile.refresh_token}};
    for (const auto& field : fields)
    {
        if (field.second->empty())
        {
            missing.emplace_back(field.first);
        }
    }
    if (!missing.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(missing));
    }
}

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
