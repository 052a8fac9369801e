// Authentication without a service: the refresh decision of the base, the credential-file checks,
// the token answer, the token URL split, the signed tokens and the errors.
#include "AuthTestSupport.h"
#include "VantuTestSupport.h"

#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "Source/VantuAPI/Authentication/IncompleteJsonError.h"
#include "Source/VantuAPI/Authentication/JsonParsingException.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFileValidator.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VCallbackFailure.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::Authentication;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::Support::ErrorException;
using ServiceAccount::KeyFile;
using ServiceAccount::KeyFileValidator;
using ServiceAccount::VServiceAuth;

namespace {

// A mechanism whose refresh hands out numbered tokens of a set lifetime, or fails.
class CountingAuth : public VAbstractAuth
{
public:
    // Takes over the base builder's constructors, so the tests create it with the same arguments
    // as the real builders.
    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        using AbstractBuilder::AbstractBuilder;
        std::shared_ptr<IAuth> BuildAuth() const override { return std::make_shared<CountingAuth>(*this); }
    };

    explicit CountingAuth(const Builder& in_builder) : VAbstractAuth(in_builder) {}

    // Called by the base class when it decides that a renewal is due, which makes the token's
    // number a record of those decisions.
    void RefreshCredential() override
    {
        // Throws before anything is changed, so a failed refresh neither uses up a number nor
        // touches the cached credential.
        if (m_fail)
        {
            throw std::runtime_error("refresh failed");
        }
        ++m_refreshes;
        // Created once and then refilled. A new object for each refresh would leave references
        // handed out earlier pointing at a stale or freed credential.
        if (!m_credentials)
        {
            m_credentials = std::make_shared<VHttpCredentials>();
        }
        m_credentials->SetCredential(HTTP_CREDENTIALS_BEARER, "t" + std::to_string(m_refreshes), m_lifetime);
    }

    // Successful refreshes so far; the third one hands out "t3".
    int m_refreshes = 0;
    // Lifetime in seconds given to the next token. Changing it has no effect on a token already
    // handed out.
    std::uint64_t m_lifetime = 3600;
    // While set, each refresh throws.
    bool m_fail = false;
};

// The outcome of a call as one text: "ok", or the error's class family and its details.
template <typename F>
std::string Outcome(F&& in_call)
{
    // Handlers are tried from top to bottom, so a class derived from another one in this list has
    // to stand above it. The prefix tells which class was thrown. A plain standard exception is
    // not turned into text here and reaches the test framework.
    try
    {
        in_call();
        return "ok";
    }
    catch (const KeyFileValidator::MissingEmailException&)
    {
        return "email";
    }
    catch (const IncompleteJsonError& e)
    {
        return "incomplete:" + e.GetErrorMessage();
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        return "missing:" + e.GetErrorMessage();
    }
    catch (const JsonParsingException& e)
    {
        return "parse:" + e.GetErrorMessage();
    }
    catch (const InvalidJsonException& e)
    {
        return "invalid:" + e.GetReason();
    }
    catch (const KeyFileInvalidAccountTypeException& e)
    {
        return "type:" + e.GetType();
    }
    catch (const ErrorException& e)
    {
        return VantuTest::KeyOf(e) + ":" + VantuTest::FirstParam(e);
    }
}

} // namespace

TEST(VantuAuthBase, CachedCredentialIsRenewedOnlyWhenMissingForcedOrExpiredWithAutoRefresh)
{
    const auto settings = AuthTest::DefaultSettings();
    CountingAuth::Builder builder(nullptr, *settings);
    std::shared_ptr<IAuth> auth = builder.BuildAuth();
    // The tests call through the interface, as real callers do, and use this second view of the
    // same object only to set the lifetime and the failure.
    CountingAuth& counting = static_cast<CountingAuth&>(*auth);

    // Nothing is cached yet, so this renews although it is not forced. The next call finds t1
    // still valid, and the third is forced.
    EXPECT_EQ("t1", auth->GetAuthCredentials(false).GetValueText());
    EXPECT_EQ("t1", auth->GetAuthCredentials(false).GetValueText());
    EXPECT_EQ("t2", auth->GetAuthCredentials(true).GetValueText());

    // A lifetime of 30 s expires at once (30 s margin).
    counting.m_lifetime = 30;
    // Kept as a reference for the address check further down.
    VHttpCredentials& credential = auth->GetAuthCredentials(true);
    EXPECT_EQ("t3", credential.GetValueText());
    // From here an expired token is returned as it is unless the caller forces a renewal.
    auth->SetAutoRefresh(false);
    EXPECT_EQ("t3", auth->GetAuthCredentials(false).GetValueText()) << "auto-refresh off returns the expired one";
    EXPECT_EQ("t4", auth->GetAuthCredentials(true).GetValueText()) << "a forced refresh still renews";
    auth->SetAutoRefresh(true);
    // t4 also had a lifetime of 30 s and so is already expired; with auto-refresh on again, an
    // unforced call replaces it.
    EXPECT_EQ("t5", auth->GetAuthCredentials(false).GetValueText());
    // This call renews too, because t5 is expired as well: t6 is handed out here without its text
    // being looked at.
    EXPECT_EQ(&credential, &auth->GetAuthCredentials(false)) << "later refreshes renew the same object";

    // A failed refresh leaves what was cached and is tried again.
    counting.m_lifetime = 3600;
    counting.m_fail = true;
    // Checked with EXPECT_THROW, as Outcome has no handler for std::runtime_error.
    EXPECT_THROW(auth->GetAuthCredentials(true), std::runtime_error);
    counting.m_fail = false;
    // The failure did not count, so the counter still stands at 6. The cached t6 had 30 s and is
    // expired, hence an unforced call is enough to get t7.
    EXPECT_EQ("t7", auth->GetAuthCredentials(false).GetValueText()) << "t6 went to the object check above";
    EXPECT_EQ(USER_ACCOUNT == auth->GetAuthType(), false);
    EXPECT_EQ("yondarapis.com", std::string(auth->GetUniverseDomain()));
}

TEST(VantuAuthBase, EndpointAndScopeTexts)
{
    const struct
    {
        std::string url, endpoint;
        bool has;
    } cases[] = {{"/tokeninfo/token", "token", false}, {"/oauth2/token", "token", true}, {"/oauth2", "token", false},
        {"", "", true}, {"/x", "", false}, {"https://h/token", "/token", true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.has, VAbstractAuth::UrlHasEndpoint(c.url, c.endpoint)) << c.url << " " << c.endpoint;
    }
    // Taken by value, because AddServiceEndpoint changes the text in place. With or without a
    // trailing slash, exactly one slash must end up before the endpoint.
    for (std::string url : {"https://h", "https://h/"})
    {
        VAbstractAuth::AddServiceEndpoint(url, "token");
        EXPECT_EQ("https://h/token", url);
    }
    // The result is in sorted order and not in the order given, so equal sets of scopes give equal
    // texts.
    EXPECT_EQ("a b", VAbstractAuth::ScopeSetToString({"b", "a"}));
    // No scopes give an empty text.
    EXPECT_EQ("", VAbstractAuth::ScopeSetToString({}));
    // Form values: a secret holding "&" or "=" must not add or bend a field.
    EXPECT_EQ("aZ09-._~", VAbstractAuth::PercentEncode("aZ09-._~"));
    // Works byte by byte: the two UTF-8 bytes of the accented letter become %C3%A9. A space
    // becomes %20 and not "+", while a real "+" becomes %2B, so the two stay distinct.
    EXPECT_EQ("1%2F%2Ftok%2B%3D%26scope%3Dx%20%C3%A9", VAbstractAuth::PercentEncode("1//tok+=&scope=x \xC3\xA9"));
}

TEST(VantuAuthFiles, ServiceAccountKeyChecks)
{
    // The required members except the type, ready to be put behind different types.
    const std::string full = "\"private_key\": \"k\", \"private_key_id\": \"i\", \"client_email\": \"e\", "
                             "\"token_uri\": \"https://oauth2.yondarapis.com/token\"";
    const struct
    {
        // The rows fix the order of the checks. A missing or empty type is reported alone, even
        // when other members are missing too. Then comes a type that is not a string, then a wrong
        // one, compared without regard to case. Of the other members only presence counts: a
        // number, null or empty text passes, so the row with such values fails for its absent
        // email. An email that is missing alone has its own error; together with others it is part
        // of the list.
        std::string json, outcome;
    } cases[] = {
        {"{\"type\": \"service_account\", " + full + "}", "ok"},
        {"{" + full + "}", "missing:type"},
        {"{\"type\": \"\", \"private_key\": \"k\"}", "missing:type"},
        {"{\"type\": 7, " + full + "}", "invalid:Field `type` is not a string."},
        {"{\"type\": \"authorized_user\", " + full + "}", "type:authorized_user"},
        {"{\"type\": \"SERVICE_ACCOUNT\", " + full + "}", "ok"},
        {"{\"type\": \"service_account\", \"private_key\": 1, \"private_key_id\": null, \"token_uri\": \"\"}", "email"},
        {"{\"type\": \"service_account\", \"private_key\": \"k\", \"token_uri\": \"t\"}",
         "missing:private_key_id, client_email"},
        {"[1, 2]", "invalid:The key file is not a JSON object."},
    };
    for (const auto& c : cases)
    {
        // A new document for each row, so nothing of the previous parse remains.
        VJsonDocument document;
        document.Parse(c.json.c_str());
        EXPECT_EQ(c.outcome, Outcome([&] { KeyFileValidator()(document); })) << c.json;
    }
    // The model check compares the type exactly and counts empty members as missing.
    KeyFile model;
    model.type = "SERVICE_ACCOUNT";
    // The other members of this model are still empty, so the wrong type is reported before they
    // are.
    EXPECT_EQ("type:SERVICE_ACCOUNT", Outcome([&] { KeyFileValidator()(model); }));
    model.type.clear();
    // private_key is not in the list, because a new model already holds a fixed text there.
    EXPECT_EQ("missing:type, private_key_id, client_email, token_uri", Outcome([&] { KeyFileValidator()(model); }));
    // A numeric private key is skipped: the model keeps the fixed text.
    VJsonDocument document;
    // The three members cover three rules: a number for a text member is ignored, so type stays as
    // cleared above; a number for the private key leaves the fixed text; and a text with an
    // embedded NUL is cut there, "c", NUL, "x" becoming "c".
    document.Parse("{\"type\": 3, \"private_key\": 5, \"client_id\": \"c\\u0000x\"}");
    model.ParseJson(document);
    EXPECT_EQ("", model.type);
    EXPECT_EQ("plumcordex", model.private_key);
    EXPECT_EQ("c", model.client_id);
    // Only members with content are written, so a new model shows just the fixed private key.
    EXPECT_EQ("{\"private_key\":\"plumcordex\"}", Orvex::DriverSupport::DSRapidJSONUtils::StringifyValue(KeyFile().ToJson()));
    KeyFile moved(std::move(model));
    EXPECT_EQ("c", moved.client_id);
    // Reads the moved-from model on purpose: the key and client id must be gone from the source
    // after a move.
    EXPECT_TRUE(model.client_id.empty() && model.private_key.empty());
}

TEST(VantuAuthFiles, AuthorizedUserChecks)
{
    const struct
    {
        // Unlike the check of a service key's document, the type is compared exactly, so other
        // capitals are refused. A client_id that is a number still counts as present. A wrong type
        // is reported before missing members, and a text with two roots is a parse error even
        // though each part is valid.
        std::string json, outcome;
    } cases[] = {
        {"{\"type\": \"authorized_user\", \"client_id\": 1, \"client_secret\": \"s\", \"refresh_token\": \"r\"}", "ok"},
        {"{\"type\": \"Authorized_User\", \"client_id\": \"c\", \"client_secret\": \"s\", \"refresh_token\": \"r\"}",
         "type:Authorized_User"},
        {"{\"client_id\": \"c\", \"refresh_token\": \"r\"}", "missing:type, client_secret"},
        {"{\"type\": \"service_account\"}", "type:service_account"},
        {"{\"type\": [], \"client_id\": \"c\"}", "invalid:Field `type` is not a string."},
        {"", "parse:DSkParseErrorDocumentEmpty"},
        {"{} {}", "parse:DSkParseErrorDocumentRootNotSingular"},
    };
    const auto settings = AuthTest::DefaultSettings();
    for (const auto& c : cases)
    {
        // Only FromJson runs here: these refusals come before an authenticator is built.
        EXPECT_EQ(c.outcome, Outcome([&] { UserAccount::VUserAuth::Builder::FromJson(nullptr, *settings, c.json); }))
            << c.json;
    }
    UserAccount::AuthorizedUserKeyFile model;
    model.type = "authorized_user";
    model.client_id = "c";
    // Empty members are left out and are not written as empty texts.
    EXPECT_EQ("{\"type\":\"authorized_user\",\"client_id\":\"c\"}",
        Orvex::DriverSupport::DSRapidJSONUtils::StringifyValue(model.ToJson()));
    // An empty refresh token builds, and the first credential request fails before sending anything.
    std::shared_ptr<IAuth> auth = UserAccount::VUserAuth::Builder::FromJson(nullptr, *settings, model)->BuildAuth();
    // The refusal is an error of its own and not the token service's answer.
    EXPECT_EQ("VOAuthNoRefreshToken:", Outcome([&] { auth->GetAuthCredentials(false); }));
}

TEST(VantuAuthFiles, KeyPathsAreCheckedBeforeTheyAreRead)
{
    const auto settings = AuthTest::DefaultSettings();
    // The folder can be set from outside; otherwise /tmp is used.
    const std::string folder = std::string(std::getenv("ORVEX_TEST_TMP") ? std::getenv("ORVEX_TEST_TMP") : "/tmp");
    // The process id keeps test programs that run at the same time off each other's files. The
    // ending in capitals is what the second case is about.
    const std::string upper = folder + "/vantu-auth-key-" + std::to_string(::getpid()) + ".JSON";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before it is checked.
    std::ofstream(upper) << "{}";
    const struct
    {
        // With "/tmp" as the folder, the last path is "/tmp/../tmp/" plus the file name. It leads
        // to the same existing file as the case before, yet it is refused for its form and not for
        // its extension, so the canonical check comes earlier.
        std::string path, outcome;
    } cases[] = {
        // The refusals of a file name the file.
        {folder + "/vantu-auth-no-such-file.json",
         "VOAuthKeyFileOpenFail:" + folder + "/vantu-auth-no-such-file.json:File does not exist."},
        {upper, "VOAuthKeyFileOpenFail:" + upper + ":Unsupported credentials filetype. Must be a JSON file."},
        {folder + "/../" + folder.substr(folder.rfind('/') + 1) + upper.substr(folder.size()),
         "VInvalidFile:" + folder + "/../" + folder.substr(folder.rfind('/') + 1) + upper.substr(folder.size()) +
             ":Filepath is not canonical."},
    };
    for (const auto& c : cases)
    {
        std::string outcome = "ok";
        try
        {
            // Outcome would keep only the first parameter; here the whole list is joined, as the
            // reason comes after the file name.
            VServiceAuth::Builder::FromJson(nullptr, *settings, boost::filesystem::path(c.path));
        }
        catch (const ErrorException& e)
        {
            outcome = VantuTest::KeyOf(e);
            for (const Orvex::Support::orvex_wstring& param : e.GetMessageParams())
            {
                outcome += ":" + param.GetAsUTF8();
            }
        }
        EXPECT_EQ(c.outcome, outcome) << c.path;
    }
    // Reached even when a comparison above has failed, since those checks are not fatal.
    std::remove(upper.c_str());
}

TEST(VantuAuthFiles, IncompleteServiceKeysAreCompletedOrReported)
{
    const auto settings = AuthTest::DefaultSettings();
    // Left without its closing brace, so that each use can add members before closing it.
    const std::string head = "{\"type\": \"service_account\", \"private_key\": \"k\", \"private_key_id\": \"i\"";
    // With a token URI present, the email is the only member missing, which gives the separate
    // email error and not the list.
    EXPECT_EQ("email", Outcome([&] {
        VServiceAuth::Builder::FromJson(nullptr, *settings, head + ", \"token_uri\": \"https://oauth2.yondarapis.com\"}");
    }));
    // Declared outside, because the exception and the document it hands out are used only within
    // the handler.
    std::string document;
    try
    {
        VServiceAuth::Builder::FromJson(nullptr, *settings, head + "}");
        // Without this the test would pass silently if the key were accepted.
        ADD_FAILURE() << "no error";
    }
    catch (const IncompleteJsonError& e)
    {
        // Two members are missing, so they are reported together as a list.
        EXPECT_STREQ("client_email, token_uri", e.what());
        // The error carries the key as it was read, which lets a handler fill in the rest.
        document = Orvex::DriverSupport::DSRapidJSONUtils::StringifyValue(*e.GetDocument());
    }
    EXPECT_EQ("{\"type\":\"service_account\",\"private_key\":\"k\",\"private_key_id\":\"i\"}", document);
    // A missing token URI alone is taken from the connection's OAuth2 endpoint.
    auto builder = VServiceAuth::Builder::FromJson(nullptr, *settings, head + ", \"client_email\": \"e\"}");
    // The URI is filled in as the bare endpoint, without "/token".
    EXPECT_EQ("https://oauth2.yondarapis.com", builder->GetKeyFile().token_uri);
    // The builder takes its default email from the key, and its default audience from the token
    // URI, including one that was filled in.
    EXPECT_EQ("e", builder->GetDefaultEmail());
    EXPECT_EQ("https://oauth2.yondarapis.com", builder->GetDefaultAudience());
    // A model without an email builds with a default one and fails without.
    KeyFile model;
    model.type = "service_account";
    model.private_key_id = "i";
    model.token_uri = "https://oauth2.yondarapis.com/token";
    // Both steps are inside the call, since the test fixes only that no authenticator comes out,
    // not which step refuses.
    EXPECT_EQ("email", Outcome([&] { VServiceAuth::Builder::FromJson(nullptr, *settings, model)->BuildAuth(); }));
    EXPECT_EQ("ok", Outcome([&] {
        VServiceAuth::Builder::FromJson(nullptr, *settings, model)->SetDefaultEmail("d@p.test").BuildAuth();
    }));
    // The fixed private key text builds and fails at the first token.
    std::shared_ptr<IAuth> auth =
        VServiceAuth::Builder::FromJson(nullptr, *settings, model)->SetDefaultEmail("d@p.test").BuildAuth();
    // The key text is first parsed when a token has to be signed, so a bad key does not show up
    // while building.
    EXPECT_EQ("PrivateKeyParseFail:", Outcome([&] { auth->GetAuthCredentials(false); }));
}

TEST(VantuAuthJwt, TokensAreSignedWithTheKeyAndCarryTheClaims)
{
    // One key serves both sides: its PEM text goes into the key file, and Verify checks the
    // signatures made with it.
    const AuthTest::RsaKey key;
    KeyFile keyFile;
    keyFile.type = "service_account";
    keyFile.private_key = key.m_pem;
    keyFile.private_key_id = "id";
    // Deliberately on another host. The first case still expects the audience of the default
    // endpoint, so that builder does not take it from the key file.
    keyFile.token_uri = "https://elsewhere.example.test/oauth/token";
    const struct
    {
        // Selects the builder for another universe, whose audience does come from the key file's
        // token URI.
        bool other;
        std::string email, audience;
    } cases[] = {
        {false, "d@p.test", "https://oauth2.yondarapis.com/token"},
        {true, "d@p.test", "https://elsewhere.example.test/token"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<VServiceAuth::AbstractJwtBuilder> builder;
        if (c.other)
        {
            KeyFile noPath = keyFile;
            // Only the host is given; the expected audience ends in "/token", so the builder must
            // add the endpoint itself.
            noPath.token_uri = "https://elsewhere.example.test";
            // Scopes are passed as b, a and expected as "a b" in the claims.
            builder.reset(new VServiceAuth::YcdJwtBuilderFromJson(nullptr, {"b", "a"}, noPath, c.email, ""));
        }
        else
        {
            builder.reset(new VServiceAuth::JwtBuilderFromJson(nullptr, {"b", "a"}, keyFile, c.email, ""));
        }
        // Read before the token is made, so the issue time may be equal to it or later but not
        // earlier.
        const std::int64_t before =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        const std::string token = builder->GetCompleteJwt();
        const std::vector<std::string> parts = AuthTest::SplitDots(token);
        ASSERT_EQ(3u, parts.size()) << token;
        // The header is the same for both builders and can be compared as a constant.
        EXPECT_EQ("eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9", parts[0]);
        // Tokens use the URL-safe alphabet without padding, so these three characters must not
        // occur.
        EXPECT_EQ(std::string::npos, token.find_first_of("+/="));
        // The signature covers the first two parts exactly as they are sent, with the dot between
        // them, and not their decoded JSON.
        EXPECT_TRUE(key.Verify(parts[0] + "." + parts[1], AuthTest::Base64UrlDecode(parts[2])));
        VJsonDocument claims;
        const std::string claimText = AuthTest::Base64UrlDecode(parts[1]);
        claims.Parse(claimText.c_str());
        // Fatal, because looking up members below requires an object.
        ASSERT_TRUE(claims.IsObject()) << claimText;
        EXPECT_EQ(c.audience, std::string(claims["aud"].GetString()));
        // The difference is exact: expiry is worked out from the same clock reading as the issue
        // time.
        EXPECT_EQ(3600, claims["exp"].GetInt64() - claims["iat"].GetInt64());
        EXPECT_LE(before, claims["iat"].GetInt64());
        // Issuer and subject are both the account's email.
        EXPECT_EQ(c.email, std::string(claims["iss"].GetString()));
        EXPECT_EQ(c.email, std::string(claims["sub"].GetString()));
        EXPECT_EQ("a b", std::string(claims["scope"].GetString()));
        // Members in the order aud, exp, iat, iss, scope, sub.
        EXPECT_LT(claimText.find("\"exp\""), claimText.find("\"iat\""));
        // Compares positions in the decoded text, since a lookup by name would not notice a
        // changed order.
        EXPECT_LT(claimText.find("\"scope\""), claimText.find("\"sub\""));
    }
    VServiceAuth::JwtBuilderFromJson noScopes(nullptr, {}, keyFile, "d@p.test", "");
    // Without scopes the claim is left out altogether and not written as an empty text.
    EXPECT_EQ(std::string::npos, AuthTest::Base64UrlDecode(AuthTest::SplitDots(noScopes.GetCompleteJwt())[1]).find("scope"));
}

TEST(VantuAuthJwt, OtherUniverseUsesTheSelfSignedTokenAsBearer)
{
    const AuthTest::RsaKey key;
    // All endpoints are moved to another domain, from which the settings must derive a universe
    // that is not the default.
    const auto settings = AuthTest::DefaultSettings({"oauth2=https://oauth2.localhost:4431",
        "corvanta=https://corvanta.localhost:4431", "iam=https://iamcredentials.localhost:4431",
        "sts=https://sts.localhost:4431", "read_api=corvantastorage.localhost:4431"});
    // The rest of the test has no meaning in the default universe, where the token would be
    // exchanged at the endpoint.
    ASSERT_NE("yondarapis.com", settings->m_serviceUris->GetUniverseDomain());
    KeyFile keyFile;
    keyFile.type = "service_account";
    keyFile.private_key = key.m_pem;
    keyFile.private_key_id = "id";
    keyFile.client_email = "sa@p.test";
    // This URI stays in the default domain, yet the first build succeeds, because the key file
    // names the connection's universe below.
    keyFile.token_uri = "https://oauth2.yondarapis.com/token";
    keyFile.universe_domain = settings->m_serviceUris->GetUniverseDomain();
    auto builder = VServiceAuth::Builder::FromJson(nullptr, *settings, keyFile);
    builder->SetUniverseDomain(settings->m_serviceUris->GetUniverseDomain());
    std::shared_ptr<IAuth> auth = builder->BuildAuth();
    // No token service runs in this test: the credential has to come from signing alone.
    const VHttpCredentials& credential = auth->GetAuthCredentials(false);
    EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
    // Three parts separated by dots show that the signed token itself became the bearer.
    EXPECT_EQ(3u, AuthTest::SplitDots(credential.GetValueText()).size());
    // 3510 s is 90 s less than the 3600 s that the signed tokens of the test above are valid for,
    // so the token is replaced well before it ends. The tolerance covers the time the test takes.
    EXPECT_NEAR(3510, credential.GetRemainingTimeToLive(), 2);
    EXPECT_EQ(settings->m_serviceUris->GetOAuth2Uri().ToString(false), auth->GetBaseUrl());
    // The default token URI and no universe domain lie in another domain than the connection's.
    keyFile.universe_domain.clear();
    // Only the 14 characters of the key are compared; the parameters that follow are left out.
    EXPECT_EQ("DomainMismatch", Outcome([&] {
        VServiceAuth::Builder::FromJson(nullptr, *settings, keyFile)->BuildAuth();
    }).substr(0, 14));
}

TEST(VantuAuthToken, AnswersBecomeCredentialsOrErrors)
{
    const struct
    {
        int status;
        // Only status 200 with a token is a success: a 201 with the same body is refused. The
        // error text joins the fields error and error_description, so without the first it begins
        // with the full stop. A body that is not JSON gives the parse error's name as the key,
        // whatever the status.
        std::string body, outcome;
        // Remaining seconds expected in the credential. An answer without expires_in counts as an
        // hour less the 30 s margin, 3600 - 30 = 3570, while a lifetime of 10 s, shorter than the
        // margin, is kept whole. It is read only in the rows that expect "ok".
        std::int64_t ttl;
    } cases[] = {
        {200, "{\"access_token\": \"a\"}", "ok", 3570},
        {200, "{\"access_token\": \"a\", \"expires_in\": 10}", "ok", 10},
        {201, "{\"access_token\": \"a\"}", "VAuthFail:", 0},
        {400, "<html>no</html>", "DSkParseErrorValueInvalid:", 0},
        {200, "", "DSkParseErrorDocumentEmpty:", 0},
        {400, "{\"error\": \"invalid_grant\", \"error_description\": \"bad\"}",
         "VAuthFail:invalid_grant. error_description: bad", 0},
        {400, "{\"error_description\": \"bad\"}", "VAuthFail:. error_description: bad", 0},
        {200, "{\"token_type\": \"Bearer\"}", "VAuthFail:", 0},
        {500, "[]", "VAuthFail:", 0},
    };
    for (const auto& c : cases)
    {
        VAuthTokenResponse response(nullptr, "https://oauth2.yondarapis.com/token");
        // The body is put straight into the payload, where a transfer would have written it.
        response.GetPayload().m_body = c.body;
        response.SetResponseCode(static_cast<std::uint16_t>(c.status));
        // PostProcess judges the answer and throws; only after it has passed is there a credential
        // to consume.
        EXPECT_EQ(c.outcome, Outcome([&] { response.PostProcess(); })) << c.status << " " << c.body;
        if ("ok" == c.outcome)
        {
            VHttpCredentials credential;
            response.ConsumeCredentials(credential);
            EXPECT_EQ("a", credential.GetValueText());
            EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
            // The clock runs on between the two calls, so a second of difference is allowed.
            EXPECT_NEAR(c.ttl, credential.GetRemainingTimeToLive(), 1);
        }
    }
}

// A token goes into a header line as it came: only the characters of a bearer token are taken, in
// the answers of the token services and of the impersonation service alike.
TEST(VantuAuthToken, TokensThatNoHeaderLineCanCarryAreRefused)
{
    const std::string refused =
        "VAuthFail:The access token of the token service's answer holds characters that a bearer token cannot hold.";
    const struct
    {
        // The backslashes are JSON escapes: the parser turns them into real line breaks, tabs and
        // NULs, so the check has to look at the decoded token and not at the body. "=" is accepted
        // only as padding at the end: "abc==" passes, while "a=b" and a token of nothing but "="
        // do not.
        std::string token, outcome;
    } cases[] = {
        {"ya29.a0-Zz_9~+/x", "ok"},
        {"abc==", "ok"},
        {"abc\\r\\nX-Injected: yes", refused},
        {"abc\\r\\n\\r\\nGET /x HTTP/1.1", refused},
        {"abc\\nX", refused},
        {"abc:def", refused},
        {"abc def", refused},
        {"abc\\tdef", refused},
        {"abc\\u0000def", refused},
        {"abc\\u00e9", refused},
        {"a=b", refused},
        {"===", refused},
    };
    for (const auto& c : cases)
    {
        VAuthTokenResponse token(nullptr, "https://oauth2.yondarapis.com/token");
        token.GetPayload().m_body = "{\"access_token\": \"" + c.token + "\"}";
        ImpersonatedCredentialsResponse impersonated(nullptr, "https://iamcredentials.yondarapis.com/v1/x");
        // The expiry lies far ahead, so that the token's characters alone decide the result.
        impersonated.GetPayload().m_body =
            "{\"accessToken\": \"" + c.token + "\", \"expireTime\": \"2099-01-01T00:00:00Z\"}";
        // The cast gives both list entries the same pointer type; without it the list's type could
        // not be deduced.
        for (VAuthTokenResponse* response : {&token, static_cast<VAuthTokenResponse*>(&impersonated)})
        {
            EXPECT_EQ(c.outcome, Outcome([&] { response->PostProcess(); })) << c.token;
            VHttpCredentials credential;
            // Called after a refusal as well: the credential must then stay without a kind, so a
            // refused token cannot slip through to a caller that ignores the error.
            response->ConsumeCredentials(credential);
            EXPECT_EQ(("ok" == c.outcome) ? HTTP_CREDENTIALS_BEARER : HTTP_CREDENTIALS_NONE, credential.GetKind());
        }
    }
}

// The answer is taken up to its limit, in whatever parts it comes; a byte more ends the transfer.
TEST(VantuAuthToken, AnswersBeyondTheLimitEndTheTransfer)
{
    const std::size_t limit = VAuthTokenResponse::MAX_BODY_BYTES;
    const struct
    {
        // The size of the whole answer and of the pieces it arrives in. With limit + 1 in parts of
        // 16384, 64 parts fill the limit exactly and the single byte left over is refused; with
        // one part of limit + 1 the first call is.
        std::size_t total, part;
        bool taken;
    } cases[] = {
        {limit, 16384, true},
        {limit, limit, true},
        {limit + 1, 16384, false},
        {limit + 1, limit + 1, false},
        {64 * limit, 65536, false},
    };
    for (const auto& c : cases)
    {
        VAuthTokenResponse response(nullptr, "https://oauth2.yondarapis.com/token");
        // Announces the full size up front. The capacity check below shows that an announced 64
        // times the limit is not simply reserved.
        response.AddHeader("Content-Length: " + std::to_string(c.total));
        const auto write = response.GetWriteFunction();
        std::vector<char> part(c.part, 'a');
        std::size_t sent = 0;
        bool ended = false;
        while (!ended && (sent < c.total))
        {
            // The last part may be shorter than the others.
            const std::size_t length = std::min(c.part, c.total - sent);
            // The callback reports by its result: a count other than the length it was given ends
            // the transfer.
            ended = (write(part.data(), 1, length, &response.GetPayload()) != length);
            // Counts what was offered, including a refused part; the loop has ended by then
            // through the flag.
            sent += length;
        }
        EXPECT_EQ(c.taken, !ended) << c.total << " " << c.part;
        // Holds for refused answers too: the part that goes over the limit is not stored.
        EXPECT_LE(response.GetPayload().m_body.size(), limit);
        EXPECT_LE(response.GetPayload().m_body.capacity(), 2 * limit);
        // The callback does not throw through the transfer. The reason is left behind and picked
        // up here, and it is empty when the answer was taken.
        const std::exception_ptr failure = VCallbackFailure::Take();
        EXPECT_EQ(c.taken ? std::string() : "VAuthFail:The answer of the token service is longer than 1048576 bytes.",
                  failure ? Outcome([&] { std::rethrow_exception(failure); }) : std::string());
    }
}

TEST(VantuAuthToken, TokenUrlSplit)
{
    const struct
    {
        // The endpoint is added only when the URL does not already end in it, and a trailing slash
        // is not doubled. "tokeninfo" merely begins like the endpoint, so "/token" is still added.
        // With an empty endpoint the URL is used whole, including its port and longer path.
        std::string url, endpoint, complete;
    } cases[] = {
        {"https://oauth2.yondarapis.com/token", "token", "https://oauth2.yondarapis.com/token"},
        {"https://oauth2.yondarapis.com", "token", "https://oauth2.yondarapis.com/token"},
        {"https://oauth2.yondarapis.com/", "token", "https://oauth2.yondarapis.com/token"},
        {"https://h:8443/a/b/token", "", "https://h:8443/a/b/token"},
        {"https://h/tokeninfo", "token", "https://h/tokeninfo/token"},
    };
    for (const auto& c : cases)
    {
        VAuthTokenRequest request(nullptr, Orvex::DriverSupport::HTTPRequestType::HTTP_POST,
            Orvex::DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, c.url, c.endpoint);
        // Joining the split parts again must give the full address, whichever form was passed in.
        EXPECT_EQ(c.complete, request.GetCompleteURL()) << c.url << " " << c.endpoint;
    }
}

TEST(VantuAuthErrors, KeysStatesAndTexts)
{
    // The error is made from a parse code and gives the code's name as its text, here code 1.
    const JsonParsingException parse(1, Orvex::Support::DIAG_INVALID_AUTH_SPEC);
    EXPECT_STREQ("DSkParseErrorDocumentEmpty", parse.what());
    try
    {
        // Caught by hand and not through Outcome, because the state key passed to the constructor
        // must arrive in the thrown error too.
        parse.ThrowAsErrorException();
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("JsonParsingError", VantuTest::KeyOf(e));
        EXPECT_EQ("DSkParseErrorDocumentEmpty", VantuTest::FirstParam(e));
        EXPECT_EQ(Orvex::Support::DIAG_INVALID_AUTH_SPEC, e.GetStateKey());
    }
    const InvalidJsonException invalid("Field `type` is not a string.", Orvex::Support::DIAG_INVALID_AUTH_SPEC);
    // The message carries the prefix "Invalid JSON: ", while the converted error checked next has
    // the bare reason as its parameter.
    EXPECT_EQ("Invalid JSON: Field `type` is not a string.", invalid.GetErrorMessage());
    EXPECT_EQ("InvalidJsonException:Field `type` is not a string.", Outcome([&] { invalid.ThrowAsErrorException(); }));
    const KeyFileInvalidAccountTypeException type("authorized_user");
    EXPECT_STREQ("authorized_user", type.what());
    // After the conversion it is the general error class, so Outcome shows the key and not its own
    // "type:" prefix.
    EXPECT_EQ("KeyFileInvalidAccountType:authorized_user", Outcome([&] { type.ThrowAsErrorException(); }));
    // An empty text is kept as an empty parameter and is not replaced by a default message.
    EXPECT_EQ("VAuthFail:", Outcome([&] { throw VAuthFailException(""); }));
    EXPECT_EQ("VOAuthNoAuthCode:", Outcome([&] { throw Orvex::VantuOAuthExceptions::VOAuthNoAuthCodeException(); }));
    // The document of an incomplete key is a copy, independent of the value it came from.
    VJsonDocument source;
    source.Parse("{\"a\": 1}");
    // The names are joined with a comma and a space to form the error's text.
    const IncompleteJsonError incomplete({"client_email", "token_uri"}, source);
    // Changed only after the error was made; the 1 expected below shows that the error does not
    // share the value with its source.
    source["a"] = 2;
    EXPECT_EQ(1, (*incomplete.GetDocument())["a"].GetInt());
    EXPECT_STREQ("client_email, token_uri", incomplete.what());
}
