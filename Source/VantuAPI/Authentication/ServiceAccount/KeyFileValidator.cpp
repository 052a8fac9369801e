/*
 * Decides whether a service-account key file can be used, first on the raw JSON and later on the
 * filled model. Both checks look at the account type, then gather the absent fields into one list
 * and hand it to a shared function that picks the exception. The exception type matters to
 * callers: a lone missing email can be repaired with a default, other gaps are handled
 * differently.
 */
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFileValidator.h"

#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFile.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"

#include <cstring>
#include <strings.h>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ServiceAccount {

namespace {
const char* const SERVICE_ACCOUNT = "service_account";

// A list of just "client_email" gives MissingEmailException; "client_email" with "token_uri" gives
// the general exception naming both.
[[noreturn]] void ThrowMissing(const std::vector<std::string>& in_missing)
{
    if ((1 == in_missing.size()) && (in_missing.front() == KeyFile::Keys::CLIENT_EMAIL))
    {
        ORVEX_THROW(KeyFileValidator::MissingEmailException());
    }
    ORVEX_THROW(MissingRequiredJsonFieldsException(in_missing));
}
} // namespace

KeyFileValidator::MissingEmailException::MissingEmailException() :
    InvalidJsonException("Missing client_email", DIAG_INVALID_AUTH_SPEC)
{
}

void KeyFileValidator::operator()(const VJsonValue& in_value) const
{
    // Must come first, because RapidJSON's FindMember and HasMember require an object.
    if (!in_value.IsObject())
    {
        ORVEX_THROW(InvalidJsonException("The key file is not a JSON object.", DIAG_INVALID_AUTH_SPEC));
    }
    const VJsonValue::ConstMemberIterator type = in_value.FindMember(AuthJsonModel::Keys::TYPE);
    if (type != in_value.MemberEnd() && !type->value.IsString())
    {
        ORVEX_THROW(InvalidJsonException("Field `type` is not a string.", DIAG_INVALID_AUTH_SPEC));
    }
    // An absent type and an empty one are reported alike, and at once, before the other fields are
    // looked at.
    if ((type == in_value.MemberEnd()) || (0 == type->value.GetStringLength()))
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string(AuthJsonModel::Keys::TYPE)));
    }
    const std::string typeText(type->value.GetString(), type->value.GetStringLength());
    // Letter case is ignored. The length test catches an embedded NUL, at which strcasecmp stops:
    // "service_account", a NUL and "x" compare equal but have 17 characters instead of 15.
    if (0 != strcasecmp(typeText.c_str(), SERVICE_ACCOUNT) || (typeText.size() != std::strlen(SERVICE_ACCOUNT)))
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(typeText));
    }
    std::vector<std::string> missing;
    for (const char* name :
         {KeyFile::Keys::PRIVATE_KEY, KeyFile::Keys::PRIVATE_KEY_ID, KeyFile::Keys::CLIENT_EMAIL, KeyFile::Keys::TOKEN_URI})
    {
        // Presence is enough here; an empty string passes and is left to the model check.
        if (!in_value.HasMember(name))
        {
            missing.emplace_back(name);
        }
    }
    if (!missing.empty())
    {
        ThrowMissing(missing);
    }
}

// Here an empty type joins the list with the other gaps, so a model lacking type and client_email
// gets the general exception. The type comparison is exact.
void KeyFileValidator::operator()(const KeyFile& in_keyFile) const
{
    std::vector<std::string> missing;
    if (in_keyFile.type.empty())
    {
        missing.emplace_back(AuthJsonModel::Keys::TYPE);
    }
    else if (in_keyFile.type != SERVICE_ACCOUNT)
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_keyFile.type));
    }
    const std::pair<const char*, const std::string*> fields[] = {
        {KeyFile::Keys::PRIVATE_KEY, &in_keyFile.private_key},
        {KeyFile::Keys::PRIVATE_KEY_ID, &in_keyFile.private_key_id},
        {KeyFile::Keys::CLIENT_EMAIL, &in_keyFile.client_email},
        {KeyFile::Keys::TOKEN_URI, &in_keyFile.token_uri}};
    for (const auto& field : fields)
    {
        if (field.second->empty())
        {
            missing.emplace_back(field.first);
        }
    }
    if (!missing.empty())
    {
        ThrowMissing(missing);
    }
}

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
