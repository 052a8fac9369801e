/*
 * Moves a service-account key file between JSON and plain string fields. One table pairs the JSON
 * names with the fields, and moving, parsing and writing all loop over it, while the type text is
 * left to the AuthJsonModel base. Validation happens elsewhere, so a KeyFile may be incomplete.
 */
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFile.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ServiceAccount {

const char* const KeyFile::Keys::CLIENT_EMAIL = "client_email";
const char* const KeyFile::Keys::PRIVATE_KEY = "private_key";
const char* const KeyFile::Keys::PRIVATE_KEY_ID = "private_key_id";
const char* const KeyFile::Keys::TOKEN_URI = "token_uri";
const char* const KeyFile::Keys::UNIVERSE_DOMAIN = "universe_domain";
const char* const KeyFile::Keys::AUTH_URI = "auth_uri";
const char* const KeyFile::Keys::AUTH_PROVIDER_X509_CERT_URL = "auth_provider_x509_cert_url";
const char* const KeyFile::Keys::CLIENT_ID = "client_id";
const char* const KeyFile::Keys::CLIENT_X509_CERT_URL = "client_x509_cert_url";
const char* const KeyFile::Keys::PROJECT_ID = "project_id";
const char* const KeyFile::DEFAULT_PRIVATE_KEY = "plumcordex";

namespace {
// Member pointers of the ten texts, in the order ToJson writes them.
struct Member
{
    // Address of the Keys constant, so *member.name yields the text, for example "token_uri".
    const char* const* name;
    std::string KeyFile::*field;
};
// A new text field needs a row here; without one it would be dropped by moves and left out of both
// JSON directions.
const Member MEMBERS[] = {
    {&KeyFile::Keys::CLIENT_EMAIL, &KeyFile::client_email},
    {&KeyFile::Keys::PRIVATE_KEY, &KeyFile::private_key},
    {&KeyFile::Keys::PRIVATE_KEY_ID, &KeyFile::private_key_id},
    {&KeyFile::Keys::TOKEN_URI, &KeyFile::token_uri},
    {&KeyFile::Keys::AUTH_URI, &KeyFile::auth_uri},
    {&KeyFile::Keys::AUTH_PROVIDER_X509_CERT_URL, &KeyFile::auth_provider_x509_cert_url},
    {&KeyFile::Keys::CLIENT_ID, &KeyFile::client_id},
    {&KeyFile::Keys::CLIENT_X509_CERT_URL, &KeyFile::client_x509_cert_url},
    {&KeyFile::Keys::PROJECT_ID, &KeyFile::project_id},
    {&KeyFile::Keys::UNIVERSE_DOMAIN, &KeyFile::universe_domain},
};
} // namespace

KeyFile::KeyFile() : private_key(DEFAULT_PRIVATE_KEY) {}

// The ten strings start empty here, private_key included, because the default constructor is not
// involved; the assignment then swaps the contents in.
KeyFile::KeyFile(KeyFile&& io_other) noexcept : AuthJsonModel()
{
    *this = std::move(io_other);
}

KeyFile& KeyFile::operator=(KeyFile&& io_other) noexcept
{
    // Without this test a self-move would swap in place and then clear its own fields.
    if (this != &io_other)
    {
        // Swap and clear leave the source with empty texts. Its private_key is empty too, so a
        // moved-from object differs from a default-constructed one.
        type.swap(io_other.type);
        io_other.type.clear();
        for (const Member& member : MEMBERS)
        {
            (this->*member.field).swap(io_other.*member.field);
            (io_other.*member.field).clear();
        }
    }
    return *this;
}

KeyFile& KeyFile::ParseJson(const VJsonValue& in_value)
{
    AuthJsonModel::ParseJson(in_value);
    for (const Member& member : MEMBERS)
    {
        // A field that ReadString does not set keeps its earlier value, so parsing into a used
        // object can mix old and new texts.
        ReadString(in_value, *member.name, this->*member.field);
    }
    return *this;
}

VJsonValue KeyFile::ToJson() const
{
    VJsonValue object = AuthJsonModel::ToJson();
    for (const Member& member : MEMBERS)
    {
        WriteString(object, *member.name, this->*member.field);
    }
    return object;
}

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
