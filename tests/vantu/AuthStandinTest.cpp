// The authenticators against the local stand-in: what each grant sends (the stand-in checks the
// form, the JWT's claims and its RS256 signature with the test key, and refuses anything else),
// refresh of short-lived tokens, the metadata server and application default credentials, and
// renewals that the credential gate aborts while the token answer is held.
#include "AuthTestSupport.h"
#include "RestTestSupport.h"
#include "VantuTestSupport.h"

#include "Source/VantuAPI/Authentication/CloudEngineAuth.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VInteractiveUserAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VApplicationDefaultCredentialsAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::Authentication;
using namespace Orvex::Vantu::CorvantaApi::V3;
using AuthTest::ScopedEnv;
using RestTest::StandIn;

namespace {

class AuthStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        // A fatal assertion in SetUp keeps the test body from running, so the tests may use
        // m_settings without a null check.
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_settings = standIn.MakeSettings();
        // Taken after the settings are made, so that counts in a test start from here and not from
        // requests of earlier tests.
        m_mark = standIn.Mark();
    }

    static std::string Fixture(const char* in_name)
    {
        const VJsonDocument& info = StandIn::Get().GetInfo();
        return RestTest::Member(info["fixtures"], in_name);
    }

    // Reads the whole file as it stands. A file that cannot be opened gives an empty string and no
    // error.
    static std::string ReadText(const std::string& in_path)
    {
        std::ifstream stream(in_path);
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }

    static std::string MetadataHost() { return RestTest::Member(StandIn::Get().GetInfo()["env"], "YCE_METADATA_HOST"); }

    // Token requests since m_mark. The list is cumulative within a test, so a loop has to compare
    // it with a running total.
    std::vector<RestTest::JournalRequest> Grants() const { return StandIn::Get().Requests(m_mark, "oauth2", "/token"); }

    // Owned by the fixture and so alive until after the test body's locals are gone, including the
    // authenticators built from it.
    std::unique_ptr<VantuSettings> m_settings;
    int m_mark = 0;
};

// The outcome of a call: "ok" or the error's key and first parameter.
template <typename F>
std::string Outcome(F&& in_call)
{
    // The driver's own error is caught first, because it carries a key and parameters. Other
    // standard exceptions get the prefix "std:" so that they cannot be taken for a keyed error,
    // and anything else goes on to the test framework.
    try
    {
        in_call();
        return "ok";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        return VantuTest::KeyOf(e) + ":" + VantuTest::FirstParam(e);
    }
    catch (const std::exception& e)
    {
        return std::string("std:") + e.what();
    }
}

} // namespace

TEST_F(AuthStandin, ServiceAccountKeyAsTextAndAsPath)
{
    const std::string path = Fixture("service_account");
    ASSERT_FALSE(path.empty());
    using ServiceAccount::VServiceAuth;
    // The argument's type selects the meaning: a std::string is the key's JSON text, a filesystem
    // path is a file to read. Both must lead to the same grant.
    const std::vector<std::shared_ptr<VServiceAuth::Builder>> builders = {
        VServiceAuth::Builder::FromJson(nullptr, *m_settings, ReadText(path)),
        VServiceAuth::Builder::FromJson(nullptr, *m_settings, boost::filesystem::path(path))};
    // Both builders run after the same mark, so the journal must hold 1 grant after the first pass
    // and 2 after the second.
    int expectedGrants = 0;
    for (const auto& builder : builders)
    {
        builder->AddScope("https://www.yondarapis.com/auth/cloud-platform");
        builder->AddScope("https://www.yondarapis.com/auth/depot.read_write");
        std::shared_ptr<IAuth> auth = builder->BuildAuth();
        // The argument forces a renewal. The reference belongs to the authenticator, which stays
        // alive for the rest of the pass.
        const VHttpCredentials& credential = auth->GetAuthCredentials(true);
        EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
        EXPECT_FALSE(credential.GetValueText().empty());
        // The universe decides how the key is used: in the default one the signed token is
        // exchanged at the token endpoint, elsewhere it is sent as the bearer itself.
        if (StandIn::Get().IsDefaultUniverse())
        {
            ++expectedGrants;
            const auto grants = Grants();
            // Fatal, because back() on an empty list would be undefined behaviour.
            ASSERT_EQ(static_cast<std::size_t>(expectedGrants), grants.size());
            EXPECT_EQ(200, grants.back().m_status) << grants.back().m_body;
            // A find result of 0 means "starts with", so the assertion has to be the first form
            // field.
            EXPECT_EQ(0u, grants.back().m_body.find("assertion=ey"));
            EXPECT_NE(std::string::npos,
                grants.back().m_body.find("&grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&prettyPrint=false"));
            // The signed assertion in the body is the proof of identity, so the grant must not
            // carry a bearer of its own.
            EXPECT_TRUE(grants.back().Header("Authorization").empty());
        }
        else
        {
            // No token endpoint: the signed token is the bearer.
            EXPECT_EQ(3u, AuthTest::SplitDots(credential.GetValueText()).size());
            EXPECT_TRUE(Grants().empty());
        }
        EXPECT_EQ(m_settings->m_serviceUris->GetUniverseDomain(), std::string(auth->GetUniverseDomain()));
    }
}

TEST_F(AuthStandin, UserRefreshTokenFromFileAndFromSettings)
{
    using UserAccount::VUserAuth;
    // Same client and refresh token as in the fixture file; the comparison of both request bodies
    // with one text below depends on that.
    UserAccount::AuthorizedUserKeyFile model;
    model.type = "authorized_user";
    model.client_id = "c";
    model.client_secret = "s";
    model.refresh_token = "r";
    const std::vector<std::shared_ptr<VUserAuth::Builder>> builders = {
        VUserAuth::Builder::FromJson(nullptr, *m_settings, boost::filesystem::path(Fixture("authorized_user"))),
        VUserAuth::Builder::FromJson(nullptr, *m_settings, model)};
    for (const auto& builder : builders)
    {
        std::shared_ptr<IAuth> auth = builder->BuildAuth();
        EXPECT_EQ(0u, auth->GetAuthCredentials(false).GetValueText().find("user-"));
    }
    const auto grants = Grants();
    // One grant for each builder: the two authenticators do not share a cached token.
    ASSERT_EQ(2u, grants.size());
    for (const auto& grant : grants)
    {
        EXPECT_EQ(200, grant.m_status);
        // Compared as one string, so the order of the fields and the trailing prettyPrint are
        // fixed as well as the values.
        EXPECT_EQ("client_id=c&client_secret=s&refresh_token=r&grant_type=refresh_token&prettyPrint=false", grant.m_body);
        EXPECT_EQ("application/x-www-form-urlencoded", grant.Header("Content-Type"));
    }
    // A refresh token the service does not know.
    model.refresh_token = "unknown";
    // Building stands outside Outcome and must succeed. The refusal is expected only when the
    // first credential is requested.
    std::shared_ptr<IAuth> refused = VUserAuth::Builder::FromJson(nullptr, *m_settings, model)->BuildAuth();
    EXPECT_EQ("VAuthFail:invalid_grant. error_description: unknown client or refresh token",
        Outcome([&] { refused->GetAuthCredentials(false); }));
}

TEST_F(AuthStandin, ShortLivedTokenIsRenewedBeforeUse)
{
    // With the 30 s safety margin a lifetime of 30 s leaves 30 - 30 = 0 s, so such a token is
    // expired as soon as it arrives.
    StandIn::Get().Admin("/policy", "{\"kind\": \"user\", \"expires_in\": 30}");
    UserAccount::AuthorizedUserKeyFile model;
    model.type = "authorized_user";
    model.client_id = "c";
    model.client_secret = "s";
    model.refresh_token = "r";
    std::shared_ptr<IAuth> auth = UserAccount::VUserAuth::Builder::FromJson(nullptr, *m_settings, model)->BuildAuth();
    // Kept as a copied string, because a renewal can write the new token into the same credential
    // object.
    const std::string first = auth->GetAuthCredentials(false).GetValueText();
    const std::string second = auth->GetAuthCredentials(false).GetValueText();
    // Changed only after the second call. The third call still finds a 30 s token and must renew,
    // this time getting one for an hour, which the fourth call then finds in the cache.
    StandIn::Get().Admin("/policy", "{\"kind\": \"user\", \"expires_in\": 3600}");
    const std::string third = auth->GetAuthCredentials(false).GetValueText();
    const std::string fourth = auth->GetAuthCredentials(false).GetValueText();
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(third, fourth) << "a token of an hour is kept";
    // Calls one, two and three each sent a grant; the fourth sent none.
    EXPECT_EQ(3u, Grants().size());
}

TEST_F(AuthStandin, MetadataServerGivesTokensOverPlainHttp)
{
    ASSERT_FALSE(MetadataHost().empty());
    const ScopedEnv host("YCE_METADATA_HOST", MetadataHost());
    EXPECT_EQ("http://" + MetadataHost() + "/computeMetadata/v1/instance/service-accounts/default/token",
        CloudEngineAuth::GetTokenServiceUrl().ToString(false));
    CloudEngineAuth::Builder builder(nullptr, *m_settings);
    EXPECT_TRUE(builder.ValidateYceEnvironment());
    std::shared_ptr<IAuth> auth = builder.BuildAuth();
    // Held as a reference and not copied, so that its address can be compared after the forced
    // renewal. Callers that keep such a reference see the renewed token through it.
    VHttpCredentials& first = auth->GetAuthCredentials(false);
    EXPECT_EQ(0u, first.GetValueText().find("md-"));
    EXPECT_EQ(&first, &auth->GetAuthCredentials(true)) << "the second refresh reuses the object";
    const auto requests = StandIn::Get().Requests(m_mark, "metadata", "/computeMetadata/");
    // The two entries are the first fetch and the forced one. The environment check above leaves
    // none under this path.
    ASSERT_EQ(2u, requests.size());
    for (const auto& request : requests)
    {
        EXPECT_EQ(200, request.m_status);
        EXPECT_EQ("Yondar", request.Header("Metadata-Flavor"));
        EXPECT_TRUE(request.Header("Authorization").empty());
    }
    // Nothing listens here: the ping answers false.
    const ScopedEnv refused("YCE_METADATA_HOST", std::string("127.0.0.1:1"));
    // A new builder, made after the variable was changed, so nothing of the earlier host is
    // carried over.
    EXPECT_FALSE(CloudEngineAuth::Builder(nullptr, *m_settings).PingMetadataServer());
}

TEST_F(AuthStandin, ApplicationDefaultCredentialsDiscovery)
{
    // The cases that end in CLOUD_ENGINE get their token from this host.
    const ScopedEnv host("YCE_METADATA_HOST", MetadataHost());
    // Keeps the .json ending, so the case is about a file that does not exist and not about its
    // extension.
    const std::string missing = Fixture("service_account") + ".missing.json";
    const bool defaultUniverse = StandIn::Get().IsDefaultUniverse();
    const struct
    {
        // Without a value the variable is unset, which differs from being set to an empty text.
        // The table fixes the order of the search: the credentials variable, then the home folder,
        // then the metadata server. An empty variable counts as unset and the home folder is used,
        // but one that names a missing file goes straight to the metadata server even though the
        // home folder has a key.
        std::optional<std::string> variable, home;
        VAuthTypeEnum type;
        // A relative path is an error and does not fall through to the next source.
        std::string outcome;
    } cases[] = {
        {Fixture("service_account"), std::nullopt, SERVICE_ACCOUNT_JWT, "ok"},
        {std::string(), Fixture("adc_home"), SERVICE_ACCOUNT_JWT, "ok"},
        {std::nullopt, Fixture("adc_home"), SERVICE_ACCOUNT_JWT, "ok"},
        {Fixture("authorized_user"), std::nullopt, USER_ACCOUNT,
         defaultUniverse ? "ok" : "VAuthFail:User Account authentication is not supported for domains outside of "
                                  "`yondarapis.com`. Please configure your Application Default Credentials to use "
                                  "either Service Account (OAuthMechanism=0) or External Account (OAuthMechanism=4) "
                                  "authentication."},
        {missing, Fixture("adc_home"), CLOUD_ENGINE, "ok"},
        {Fixture("external_authorized_user"), std::nullopt, EXTERNAL_ACCOUNT, "ok"},
        {Fixture("unknown_type"), std::nullopt, CLOUD_ENGINE, "ok"},
        {Fixture("not_json"), std::nullopt, CLOUD_ENGINE, "ok"},
        {Fixture("no_type"), std::nullopt, CLOUD_ENGINE, "ok"},
        {Fixture("wrong_extension"), std::nullopt, CLOUD_ENGINE, "ok"},
        {std::nullopt, Fixture("empty_home"), CLOUD_ENGINE, "ok"},
        {std::nullopt, std::nullopt, CLOUD_ENGINE, "ok"},
        {std::string("fixtures/service_account.json"), std::nullopt, CLOUD_ENGINE,
         "VInvalidFile:fixtures/service_account.json"},
    };
    for (const auto& c : cases)
    {
        // Both variables are set or unset for each case, so that the environment of whoever runs
        // the tests cannot decide the result.
        const ScopedEnv variable("YONDAR_APPLICATION_CREDENTIALS", c.variable);
        const ScopedEnv home("HOME", c.home);
        std::shared_ptr<IAuth> auth;
        // Building and the first fetch are both inside, because a case may be refused at either
        // step.
        const std::string outcome = Outcome([&] {
            VApplicationDefaultCredentialsAuth::Builder builder(nullptr, *m_settings);
            builder.AddScope("https://www.yondarapis.com/auth/depot.read_write");
            auth = builder.BuildAuth();
            auth->GetAuthCredentials(true);
        });
        EXPECT_EQ(c.outcome, outcome) << c.variable.value_or("<unset>") << " " << c.home.value_or("<unset>");
        // When building throws, auth is still null, and only the outcome text can be checked.
        if (auth && ("ok" == outcome))
        {
            EXPECT_TRUE(c.type == auth->GetAuthType()) << c.variable.value_or("<unset>");
            if (CLOUD_ENGINE == c.type)
            {
                // The base URL is the connection's OAuth2 endpoint even though the token came from
                // the metadata host.
                EXPECT_EQ(m_settings->m_serviceUris->GetOAuth2Uri().ToString(false), auth->GetBaseUrl());
            }
        }
    }
}

TEST_F(AuthStandin, ConnectionAuthenticatesByEachMechanism)
{
    // The stand-in's endpoint keys and CA file.
    std::map<std::string, std::string> base = {{"Catalog", "proj"}};
    const std::string fragment = StandIn::Get().GetConnection();
    std::string::size_type from = 0;
    // Splits "key=value;key=value". For "A=1;B=2" the first pass takes "A=1" and moves to 4; the
    // second finds no ";", takes the rest up to 7 and moves to 8, which ends the loop. Parts
    // without "=" are skipped, and the cut is at the first "=", so a value may hold more of them.
    while (from < fragment.size())
    {
        std::string::size_type end = fragment.find(';', from);
        end = (std::string::npos == end) ? fragment.size() : end;
        const std::string pair = fragment.substr(from, end - from);
        const std::string::size_type equals = pair.find('=');
        if (std::string::npos != equals)
        {
            base[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        from = end + 1;
    }
    const ScopedEnv host("YCE_METADATA_HOST", MetadataHost());
    // Serves the last case, which names a mechanism but brings no credentials of its own.
    const ScopedEnv variable("YONDAR_APPLICATION_CREDENTIALS", Fixture("service_account"));
    const bool defaultUniverse = StandIn::Get().IsDefaultUniverse();
    const struct
    {
        std::map<std::string, std::string> more;
        // Marks the cases with a user account, which is refused outside the default universe.
        bool defaultOnly;
    } cases[] = {
        {{{"OAuthMechanism", "0"}, {"KeyFile", ReadText(Fixture("service_account"))}}, false},
        {{{"OAuthMechanism", "0"}, {"KeyFilePath", Fixture("service_account")}}, false},
        {{{"OAuthMechanism", "0"}, {"KeyFile", Fixture("authorized_user")}}, true},
        {{{"OAuthMechanism", "1"}, {"ClientId", "c"}, {"ClientSecret", "s"}, {"RefreshToken", "r"}}, true},
        {{{"OAuthMechanism", "3"}}, false},
    };
    // Declared outside the loop, so it outlives the connections made from it.
    VantuTest::DataStore store;
    for (const auto& c : cases)
    {
        if (c.defaultOnly && !defaultUniverse)
        {
            continue;
        }
        std::map<std::string, std::string> settings = base;
        // insert() leaves existing keys alone: a case can add settings but cannot replace an
        // endpoint or the catalog from base.
        settings.insert(c.more.begin(), c.more.end());
        std::unique_ptr<VConnection> connection = store.NewConnection();
        const VantuTest::Outcome outcome = VantuTest::ConnectOutcome(*connection, VantuTest::Settings(settings));
        EXPECT_EQ("connected", outcome.m_key) << outcome.m_param << " " << c.more.begin()->second;
        EXPECT_TRUE(connection->IsConnected()) << c.more.rbegin()->first;
    }
}

// The token answer is held at the stand-in while the only caller of the gate waits for the
// renewal; once that caller is cancelled it leaves, the renewal is aborted, and the gate's end
// (as at a disconnect) does not wait for the held answer.
TEST_F(AuthStandin, ARenewalNobodyWaitsForEndsWithoutItsAnswer)
{
    const ScopedEnv host("YCE_METADATA_HOST", MetadataHost());
    const std::unique_ptr<VantuSettings>& settings = m_settings;
    const struct
    {
        const char* m_label;
        const char* m_service;
        const char* m_path;
        // A function and not a finished object, so an authenticator is built only when its case
        // runs, after the check for a missing fixture.
        std::function<std::shared_ptr<IAuth>()> m_build;
    } cases[] = {
        {"metadata server", "metadata", "/computeMetadata/v1/instance/service-accounts/default/token",
         [&settings]() { return CloudEngineAuth::Builder(nullptr, *settings).BuildAuth(); }},
        {"authorization code", "oauth2", "/token",
         [&settings]() {
             UserAccount::VInteractiveUserAuth::Builder builder(nullptr, *settings);
             builder.SetClientId("c");
             builder.SetClientSecret("s");
             builder.SetAuthCode("code-held");
             return builder.BuildAuth();
         }},
        {"subject-token URL", "metadata", "/subject",
         [&settings]() {
             return ExternalAccount::VExternalAuth::Builder::FromJson(nullptr, *settings,
                 ReadText(Fixture("external_account_url")))->BuildAuth();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        if ((std::string("/subject") == c.m_path) && Fixture("external_account_url").empty())
        {
            continue;
        }
        // A mark for each case, so that the count at the end covers this case alone. It also goes
        // into the gate's name to keep the names apart.
        const int mark = StandIn::Get().Mark();
        const std::string gateName = std::string("held-renewal-") + std::to_string(mark);
        StandIn::Get().AddScenario(std::string("{\"service\": \"") + c.m_service + "\", \"path\": \"" + c.m_path +
                                   "\", \"answers\": [{\"pass\": true, \"hold\": \"" + gateName + "\"}]}");
        const auto open = [&gateName]() {
            StandIn::Get().Admin("/gate", "{\"name\": \"" + gateName + "\", \"open\": true}");
        };
        std::unique_ptr<VCredentialGate> gate(new VCredentialGate(c.m_build()));
        std::atomic<bool> cancelled{false};
        // Starts as true, so that the false expected below can only come from Fetch.
        bool fetched = true;
        VHttpCredentials credential;
        // The thread uses locals by reference, so it has to be joined before they go out of scope.
        std::thread caller([&]() {
            fetched = gate->Fetch(false, std::string(), [&cancelled]() { return cancelled.load(); }, credential);
        });
        const bool asked =
            RestTest::WaitFor([&]() { return !StandIn::Get().Requests(mark, c.m_service, c.m_path).empty(); });
        // Not fatal on purpose: returning here would destroy a thread that is still joinable,
        // which terminates the process.
        EXPECT_TRUE(asked);
        cancelled = true;
        caller.join();
        EXPECT_FALSE(fetched);
        // The gate ends on a thread of its own: a renewal still waiting for the answer is let go
        // after a few seconds, so that the case ends either way.
        std::atomic<bool> ended{false};
        const auto start = std::chrono::steady_clock::now();
        std::thread closer([&]() {
            // Destroying the gate is the step being timed; ended is set only once the destructor
            // has returned.
            gate.reset();
            ended = true;
        });
        while (!ended && (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The loop gives up after 5 s, but the case passes only below 2 s, so a gate that waits
        // for the held answer fails with its time in the message.
        EXPECT_TRUE(ended && (seconds < 2.0)) << "the gate ended after " << seconds << " s";
        // Must come before the join: if the gate is still waiting for the held answer, opening
        // lets closer finish.
        open();
        closer.join();
        // Exactly one request: the aborted renewal was not sent a second time.
        EXPECT_EQ(1u, StandIn::Get().Requests(mark, c.m_service, c.m_path).size());
        // Removes the hold before the next case puts its own in place.
        StandIn::Get().ClearScenarios();
    }
}
