// Key files and external-account configuration files as the authenticators read them: the text
// goes to every builder (service account, authorized user, external account, impersonated service
// account), whatever its "type" says, and each either refuses it (an ErrorException; the URIs of
// the file also with the standard errors of a bad port) or builds its authenticator. A service account's own signed token (the connection is outside the default
// universe, so no request is sent) is made from the file's private key. The connection's service
// endpoints are on loopback; nothing is sent anywhere.
// Fuzzing: -max_len=16384
#include "VantuFuzz.h"

#include "Source/Core/VantuSettings.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::Authentication;

namespace {

const VantuSettings& Settings()
{
    static const std::unique_ptr<VantuSettings> s_settings = [] {
        std::unique_ptr<VantuSettings> settings(new VantuSettings());
        Orvex::VantuApi::ServiceUris::Builder uris;
        uris.ParseUris({"oauth2=https://oauth2.localhost:9", "corvanta=https://corvanta.localhost:9",
                        "iam=https://iamcredentials.localhost:9", "sts=https://sts.localhost:9",
                        "read_api=corvantastorage.localhost:9"});
        settings->m_serviceUris = uris.Build();
        return settings;
    }();
    return *s_settings;
}

template <class Builder>
void Build(const std::string& in_text)
{
    std::shared_ptr<IAuth> auth;
    if (VantuFuzz::Raised([&] { auth = Builder::FromJson(nullptr, Settings(), in_text)->BuildAuth(); }))
    {
        return;
    }
    if (nullptr != dynamic_cast<ServiceAccount::VServiceAuth*>(auth.get()))
    {
        if ("yondarapis.com" == auth->GetUniverseDomain())
        {
            VantuFuzz::Fail("a service account of the default universe, which asks its token service");
        }
        VantuFuzz::Raised([&] { (void)auth->GetAuthCredentials(false); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 16384)
    {
        return 0;
    }
    VantuFuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    Build<ServiceAccount::VServiceAuth::Builder>(text);
    Build<UserAccount::VUserAuth::Builder>(text);
    Build<ExternalAccount::VExternalAuth::Builder>(text);
    Build<ImpersonatedCredentialsAuth::Builder>(text);
    return 0;
}
