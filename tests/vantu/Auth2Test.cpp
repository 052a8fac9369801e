// Impersonation and external accounts: the generateAccessToken exchange, the token exchange with
// file, URL and single-token subject sources, the external authorized-user refresh (all against
// the local stand-in, which checks the forms and bodies), and the configuration rules.
#include "AuthTestSupport.h"
#include "RestTestSupport.h"
#include "VantuTestSupport.h"

#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFileValidator.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ExternalAccountExceptions.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/Strategies/DefaultAuthStrategy.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/UserAccount/VInteractiveUserAuth.h"
#include "Source/Utils/VOpenSslCodec.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::Authentication;
using namespace Orvex::Vantu::Authentication::ExternalAccount;
using namespace Orvex::Vantu::CorvantaApi::V3;
using RestTest::StandIn;

namespace {

const char* const WORKLOAD = "//iam.yondarapis.com/projects/1/locations/global/workloadIdentityPools/pool/providers/prov";
const char* const WORKFORCE = "//iam.yondarapis.com/locations/global/workforcePools/pool/providers/prov";

// "ok", the missing names, or the error's kind and text.
template <typename F>
std::string Outcome(F&& in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        std::string names = "missing:";
        for (const std::string& name : e.GetMissingFields())
        {
            names += name + ",";
        }
        return names;
    }
    catch (const InvalidJsonException& e)
    {
        return "invalid:" + e.GetReason();
    }
    catch (const KeyFileInvalidAccountTypeException& e)
    {
        return "type:" + e.GetType();
    }
    catch (const UnsupportedCredentialSourceException& e)
    {
        return "unsupported:" + e.GetErrorMessage();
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

VJsonDocument Parse(const std::string& in_text)
{
    VJsonDocument document;
    document.Parse(in_text.c_str());
    return document;
}

class Auth2Standin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_settings = standIn.MakeSettings();
        m_mark = standIn.Mark();
    }

    static std::string Info(const char* in_member, const char* in_name)
    {
        return RestTest::Member(StandIn::Get().GetInfo()[in_member], in_name);
    }

    static std::string ReadText(const std::string& in_path)
    {
        std::ifstream stream(in_path);
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }

    // A fixture configuration with the audience of the default universe's IAM host.
    static std::string Config(const char* in_fixture, const char* in_audience)
    {
        VJsonDocument document = Parse(ReadText(Info("fixtures", in_fixture)));
        document["audience"].SetString(in_audience, document.GetAllocator());
        return RestTest::Stringify(document);
    }

    std::unique_ptr<VantuSettings> m_settings;
    int m_mark = 0;
};

} // namespace

TEST_F(Auth2Standin, ImpersonationSendsTheSourceTokenAndTheBody)
{
    auto source = std::make_shared<RestTest::StandInAuth>();
    ImpersonatedCredentialsAuth::Builder builder(nullptr, *m_settings, source);
    builder.SetEmail("x@p.test").SetEmail("t@p.test").SetTokenLifetime(600).AddScope("b-scope").AddScope("a-scope");
    builder.AddScope("a-scope").AddDelegate("d2@p.test").AddDelegate("d1@p.test");
    std::shared_ptr<IAuth> auth = builder.BuildAuth();
    EXPECT_EQ(IMPERSONATED_SERVICE_ACCOUNT, auth->GetAuthType());
    const VHttpCredentials& credential = auth->GetAuthCredentials(false);
    EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
    EXPECT_NE(source->GetToken(), credential.GetValueText());
    // The stand-in grants the lifetime asked for; the expiry comes from its expireTime.
    EXPECT_GT(credential.GetRemainingTimeToLive(), 500);
    EXPECT_LE(credential.GetRemainingTimeToLive(), 600);
    const auto requests = StandIn::Get().Requests(m_mark, "iam");
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/v1/projects/-/serviceAccounts/t@p.test:generateAccessToken", requests[0].m_path);
    EXPECT_EQ("Bearer " + source->GetToken(), requests[0].Header("Authorization"));
    EXPECT_EQ(200, requests[0].m_status);
    EXPECT_EQ("{\"scope\":[\"a-scope\",\"b-scope\",\"https://www.yondarapis.com/auth/cloud-platform\"],"
              "\"lifetime\":\"600s\",\"delegates\":[\"d2@p.test\",\"d1@p.test\"]}",
        requests[0].m_body);
    // Cached: no second exchange until forced.
    auth->GetAuthCredentials(false);
    auth->GetAuthCredentials(true);
    EXPECT_EQ(2u, StandIn::Get().Requests(m_mark, "iam").size());
}

TEST_F(Auth2Standin, ImpersonationAnswersBecomeErrors)
{
    struct Case
    {
        const char* m_answer;
        std::string m_expected;
    };
    const std::vector<Case> cases = {
        {"{\"status\": 403, \"json\": {\"error\": \"denied\"}}", "VAuthFail:denied"},
        {"{\"status\": 400, \"json\": {\"error\": \"bad\", \"error_description\": \"why\"}}", "VAuthFail:bad. why"},
        {"{\"status\": 403, \"json\": {\"error\": {\"code\": 403, \"status\": \"PERMISSION_DENIED\", \"message\": "
         "\"no\"}}}",
            "VAuthFail:[403][PERMISSION_DENIED] no"},
        {"{\"status\": 200, \"json\": {\"accessToken\": 5}}", "missing:accessToken,expireTime,"},
        {"{\"status\": 200, \"body\": \"not json\"}", "DSkParseErrorValueInvalid:"},
    };
    for (const Case& c : cases)
    {
        StandIn::Get().ClearScenarios();
        StandIn::Get().AddScenario(std::string("{\"service\": \"iam\", \"answers\": [") + c.m_answer + "]}");
        auto source = std::make_shared<RestTest::StandInAuth>();
        ImpersonatedCredentialsAuth::Builder builder(nullptr, *m_settings, source);
        builder.SetEmail("t@p.test");
        std::shared_ptr<IAuth> auth = builder.BuildAuth();
        EXPECT_EQ(c.m_expected, Outcome([&] { auth->GetAuthCredentials(false); })) << c.m_answer;
    }
}

TEST_F(Auth2Standin, TokenExchangeWithAFileSourceAndImpersonation)
{
    for (const char* fixture : {"external_account_file", "external_account_impersonated"})
    {
        const int mark = StandIn::Get().Mark();
        auto builder = VExternalAuth::Builder::FromJson(nullptr, *m_settings, Config(fixture, WORKLOAD));
        builder->AddScope("https://www.yondarapis.com/auth/depot.read_write");
        std::shared_ptr<IAuth> auth = builder->BuildAuth();
        EXPECT_EQ(EXTERNAL_ACCOUNT, auth->GetAuthType());
        const VHttpCredentials& credential = auth->GetAuthCredentials(false);
        EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
        const auto exchanges = StandIn::Get().Requests(mark, "sts", "/v1/token");
        ASSERT_EQ(1u, exchanges.size()) << fixture;
        EXPECT_EQ(200, exchanges[0].m_status);
        EXPECT_EQ(std::string("audience=") + "%2F%2Fiam.yondarapis.com%2Fprojects%2F1%2Flocations%2Fglobal%2F"
                      "workloadIdentityPools%2Fpool%2Fproviders%2Fprov"
                      "&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Atoken-exchange"
                      "&requested_token_type=urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3Aaccess_token"
                      "&scope=https%3A%2F%2Fwww.yondarapis.com%2Fauth%2Fcloud-platform%20"
                      "https%3A%2F%2Fwww.yondarapis.com%2Fauth%2Fdepot.read_write"
                      "&subject_token=subject-1&subject_token_type=urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3Ajwt",
            exchanges[0].m_body);
        const auto impersonations = StandIn::Get().Requests(mark, "iam");
        if (std::string(fixture) == "external_account_impersonated")
        {
            ASSERT_EQ(1u, impersonations.size());
            EXPECT_EQ(0u, impersonations[0].Header("Authorization").find("Bearer sts-"));
            EXPECT_EQ(0u, credential.GetValueText().find("imp-"));
            EXPECT_NE(std::string::npos, impersonations[0].m_body.find("\"lifetime\":\"600s\""));
            EXPECT_LE(credential.GetRemainingTimeToLive(), 600);
        }
        else
        {
            EXPECT_TRUE(impersonations.empty());
            EXPECT_EQ(0u, credential.GetValueText().find("sts-"));
        }
    }
}

TEST_F(Auth2Standin, TokenExchangeWithAUrlSourceSendsTheWorkforceProject)
{
    const std::string plain = RestTest::Member(StandIn::Get().GetInfo(), "plain");
    ASSERT_FALSE(plain.empty());
    auto builder = VExternalAuth::Builder::FromJson(nullptr, *m_settings, Config("external_account_url", WORKFORCE));
    std::shared_ptr<IAuth> auth = builder->BuildAuth();
    auth->GetAuthCredentials(false);
    const auto exchanges = StandIn::Get().Requests(m_mark, "sts", "/v1/token");
    ASSERT_EQ(1u, exchanges.size());
    EXPECT_EQ(200, exchanges[0].m_status);
    const std::string body = exchanges[0].m_body;
    EXPECT_NE(std::string::npos, body.find("&subject_token=subject-1&"));
    EXPECT_NE(std::string::npos, body.find("&options=%7B%22userProject%22%3A%22p%22%7D")) << body;
}

TEST_F(Auth2Standin, UrlSourceAnswers)
{
    const std::string plain = RestTest::Member(StandIn::Get().GetInfo(), "plain");
    struct Case
    {
        std::string m_path;
        const char* m_format;
        std::string m_expected;
    };
    const std::vector<Case> cases = {
        {"/subject", "json", "subject-1"},
        {"/subject.txt", "text", "subject-1"},
        {"/subject", "text", "{\"id_token\":\"subject-1\"}"},
        {"/subject.txt", "json", "DSkParseErrorValueInvalid:"},
        {"/subject-none", "text", "VAuthFail:Failed to retrieve subject token from URL `" + plain +
                                      "/subject-none`. HTTP response code: 404"},
    };
    for (const Case& c : cases)
    {
        UrlCredentialSource source;
        source.ParseJson(Parse("{\"url\": \"" + plain + c.m_path + "\", \"headers\": {\"X-Test\": \"1\"}, "
                               "\"format\": {\"type\": \"" + c.m_format + "\", \"subject_token_field_name\": \"id_token\"}}"));
        UrlCredentialSourceStrategy strategy(nullptr, source, "first");
        EXPECT_EQ("first", strategy.GetSubjectToken());
        std::string token;
        const std::string outcome = Outcome([&] { token = strategy.GetSubjectToken(); });
        EXPECT_EQ(c.m_expected, ("ok" == outcome) ? token : outcome) << c.m_path << " " << c.m_format;
    }
}

// A subject-token URL that answers too much or too late ends the fetch by the limits of the
// token request, with an error naming the URL; the login deadline gives its own time-out.
TEST_F(Auth2Standin, UrlSourceFetchIsBounded)
{
    const std::string url = RestTest::Member(StandIn::Get().GetInfo(), "plain") + "/subject-limits";
    const std::string failed = "VAuthFail:Failed to retrieve subject token from URL `" + url + "`: ";
    const std::string held = "{\"status\": 200, \"body\": \"late-token\", \"delay_ms\": 20000}";
    struct Case
    {
        const char* m_name;
        std::string m_answer;
        std::int64_t m_stallMs;
        std::int64_t m_timeoutMs;
        std::uint32_t m_loginSeconds;
        std::string m_expected;
    };
    const std::vector<Case> cases = {
        {"just below the cap", "{\"status\": 200, \"body\": \"" +
             std::string(UrlCredentialSourceStrategy::MAX_BODY_BYTES - 1, 't') + "\"}", 60000, 300000, 0,
            std::string(UrlCredentialSourceStrategy::MAX_BODY_BYTES - 1, 't')},
        {"over the cap", "{\"status\": 200, \"body\": \"" +
             std::string(2 * UrlCredentialSourceStrategy::MAX_BODY_BYTES, 't') + "\"}", 60000, 300000, 0,
            failed + "the answer is longer than 1048576 bytes."},
        {"stall", held, 1000, 300000, 0, failed + "nothing came for 1 seconds."},
        {"Timeout budget", held, 0, 1000, 0, failed + "Operation timed out after "},
        {"login time-out", held, 0, 0, 1, "VLoginTimeoutExpired:1"},
    };
    for (const Case& c : cases)
    {
        StandIn::Get().ClearScenarios();
        StandIn::Get().AddScenario("{\"service\": \"metadata\", \"path\": \"/subject-limits\", \"answers\": [" +
                                   c.m_answer + "]}");
        m_settings->m_stallTimeoutMs = c.m_stallMs;
        m_settings->m_timeoutMs = c.m_timeoutMs;
        UrlCredentialSource source;
        source.ParseJson(Parse("{\"url\": \"" + url + "\", \"format\": {\"type\": \"text\"}}"));
        UrlCredentialSourceStrategy strategy(nullptr, source, std::string(), *m_settings);
        std::string token;
        std::string outcome;
        {
            VTransferDeadline::Scope login(VTransferDeadline::LOGIN, c.m_loginSeconds);
            outcome = Outcome([&] { token = strategy.GetSubjectToken(); });
        }
        EXPECT_EQ(0u, (("ok" == outcome) ? token : outcome).find(c.m_expected))
            << c.m_name << ": " << outcome.substr(0, 200);
    }
}

TEST_F(Auth2Standin, ExternalAuthorizedUserRefreshUsesBasicCredentials)
{
    auto builder = VExternalAuth::Builder::FromJson(
        nullptr, *m_settings, boost::filesystem::path(Info("fixtures", "external_authorized_user")));
    std::shared_ptr<IAuth> auth = builder->BuildAuth();
    const VHttpCredentials& credential = auth->GetAuthCredentials(false);
    EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
    const auto refreshes = StandIn::Get().Requests(m_mark, "sts", "/v1/oauthtoken");
    ASSERT_EQ(1u, refreshes.size());
    EXPECT_EQ(200, refreshes[0].m_status);
    EXPECT_EQ("grant_type=refresh_token&refresh_token=r%2F%2B%3D", refreshes[0].m_body);
    EXPECT_EQ("Basic Yzpz", refreshes[0].Header("Authorization"));
}

TEST_F(Auth2Standin, SingleSubjectTokenIsSpentByTheFirstExchange)
{
    DefaultConfigurationFile config;
    config.audience = WORKLOAD;
    config.token_url = Info("endpoints", "sts") + "/v1/token";
    auto builder = VExternalAuth::Builder::FromJson(nullptr, *m_settings, config, nullptr);
    EXPECT_EQ("missing:credential_source,", Outcome([&] { builder->BuildAuth(); }));
    builder->SetSubjectToken("subject-1");
    std::shared_ptr<IAuth> auth = builder->BuildAuth();
    EXPECT_EQ("ok", Outcome([&] { auth->GetAuthCredentials(false); }));
    EXPECT_EQ("VAuthFail:No subject token. If you provided a token in a file or through a service (e.g. HTTP server), "
              "ensure that it is accessible by the ODBC driver.",
        Outcome([&] { auth->GetAuthCredentials(true); }));
}

TEST(Auth2Impersonation, ExpirationTimes)
{
    const boost::posix_time::ptime now = boost::posix_time::second_clock::universal_time();
    const std::string inAnHour = boost::posix_time::to_iso_extended_string(now + boost::posix_time::hours(1));
    const std::string inTenSeconds = boost::posix_time::to_iso_extended_string(now + boost::posix_time::seconds(10));
    const std::string past = boost::posix_time::to_iso_extended_string(now - boost::posix_time::hours(1));
    EXPECT_EQ(3600, ImpersonatedCredentialsResponse::CalculateExpirationTime(""));
    EXPECT_EQ(3600, ImpersonatedCredentialsResponse::CalculateExpirationTime(".5Z"));
    for (const std::string& text : {inAnHour + "Z", inAnHour + ".123Z", inAnHour})
    {
        const std::int64_t seconds = ImpersonatedCredentialsResponse::CalculateExpirationTime(text);
        EXPECT_GE(seconds, 3590) << text;
        EXPECT_LE(seconds, 3600) << text;
    }
    EXPECT_EQ(30, ImpersonatedCredentialsResponse::CalculateExpirationTime(inTenSeconds + "Z"));
    EXPECT_EQ(30, ImpersonatedCredentialsResponse::CalculateExpirationTime(past + "Z"));
    // Beyond what the system clock counts in nanoseconds (the year 2262): the seconds left.
    const std::int64_t last = (boost::posix_time::ptime(boost::gregorian::date(9999, 12, 31),
                                   boost::posix_time::hours(23) + boost::posix_time::minutes(59) +
                                       boost::posix_time::seconds(59)) -
                               now)
                                  .total_seconds();
    const std::int64_t farAway = ImpersonatedCredentialsResponse::CalculateExpirationTime("9999-12-31T23:59:59Z");
    EXPECT_GE(farAway, last - 10);
    EXPECT_LE(farAway, last);
    EXPECT_THROW(ImpersonatedCredentialsResponse::CalculateExpirationTime("2030-01-01"), std::out_of_range);
    // Bytes other than digits and separators never reach the date parser.
    EXPECT_THROW(ImpersonatedCredentialsResponse::CalculateExpirationTime("1013-12\xd3\xce\xc8\xd0\xca" "44496Z"),
                 std::out_of_range);
    EXPECT_THROW(ImpersonatedCredentialsResponse::CalculateExpirationTime("2030-01-01T01:02:x3Z"), std::out_of_range);
}

TEST(Auth2Impersonation, BodyMembersAreWrittenOnlyWhenSet)
{
    ImpersonatedCredentialsRequest::BodyJson body;
    body.scope.clear();
    EXPECT_EQ("{\"lifetime\":\"3600s\"}", body.ToText());
    body.ParseJson(Parse("{\"scope\": [\"b\", \"a\", \"a\"], \"lifetime\": \"-5s\", \"delegates\": [\"y\", \"x\", \"y\"]}"));
    EXPECT_EQ("{\"scope\":[\"a\",\"b\"],\"lifetime\":\"-5s\",\"delegates\":[\"y\",\"x\",\"y\"]}", body.ToText());
}

// A JSON answer is read for its subject token up to the nesting of any real answer; one nested
// deeper is refused as an invalid value before it is parsed, at any depth past the limit.
TEST(Auth2Sources, JsonAnswersNestedTooDeepAreRefused)
{
    const std::string deep = std::string(400000, '[') + std::string(400000, ']');
    const std::string atLimit = std::string(511, '[') + std::string(511, ']');
    const struct
    {
        std::string m_content, m_expected;
    } cases[] = {
        {"{\"id\": \"tok\", \"n\": " + atLimit + "}", "tok"},
        {"{\"id\": \"tok\", \"n\": [" + atLimit + "]}", "DSkParseErrorValueInvalid:"},
        {"{\"id\": \"tok\", \"n\": " + deep + "}", "DSkParseErrorValueInvalid:"},
        {std::string(1000000, '['), "DSkParseErrorValueInvalid:"},
        {std::string(200000, ' ') + std::string(300000, '{') , "DSkParseErrorObjectMissName:"},
    };
    const JsonFormatHandler handler("id");
    for (const auto& c : cases)
    {
        std::string token;
        const std::string outcome = Outcome([&] { token = handler.ExtractSubjectToken(c.m_content); });
        EXPECT_EQ(c.m_expected, ("ok" == outcome) ? token : outcome) << c.m_content.substr(0, 40);
    }
}

TEST(Auth2Sources, FileAndSingleTokenSources)
{
    const char* const tmp = std::getenv("ORVEX_TEST_TMP");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/auth2-subject-" + std::to_string(::getpid());
    struct Case
    {
        const char* m_content;
        const char* m_format;
        std::string m_expected;
    };
    const std::vector<Case> cases = {
        {"tok\n", "text", "tok"},
        {"to\nken\n", "text", "token"},
        {"tok\r\n", "text", "tok"},
        {" \t tok \n", "text", "tok"},
        {"{\"id\": \"tok\"}", "json", "tok"},
        {"{\"id\": 5}", "json", "missing:id,"},
        {"{\"other\": \"tok\"}", "json", "missing:id,"},
        {"[\"tok\"]", "json", "missing:id,"},
        {"", "json", "DSkParseErrorDocumentEmpty:"},
    };
    for (const Case& c : cases)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.m_content;
        }
        FileCredentialSource source;
        source.ParseJson(Parse(std::string("{\"file\": \"") + path + "\", \"format\": {\"type\": \"" + c.m_format +
            "\", \"subject_token_field_name\": \"id\"}}"));
        FileCredentialSourceStrategy strategy(source);
        std::string token;
        const std::string outcome = Outcome([&] { token = strategy.GetSubjectToken(); });
        EXPECT_EQ(c.m_expected, ("ok" == outcome) ? token : outcome) << c.m_content;
    }
    std::remove(path.c_str());
    FileCredentialSource missing;
    missing.file = path + ".none";
    FileCredentialSourceStrategy first(missing, "given");
    EXPECT_EQ("given", first.GetSubjectToken());
    EXPECT_EQ("", first.GetSubjectToken());
    SingleTokenOnlyStrategy single("once");
    EXPECT_EQ("once", single.GetSubjectToken());
    EXPECT_EQ("", single.GetSubjectToken());
    AwsCredentialSourceStrategy aws{AwsCredentialSource()};
    EXPECT_EQ("UnsupportedExternalAccountConfiguration:AWS-based credential sources are not yet supported.",
        Outcome([&] { aws.GetSubjectToken(); }));
}

TEST(Auth2Config, ReadingPicksTheSourceKind)
{
    struct Case
    {
        const char* m_source;
        int m_kind; // -1: none
        std::string m_written;
    };
    const std::vector<Case> cases = {
        {"{\"file\": \"f\", \"url\": \"u\"}", 1, "{\"file\":\"f\"}"},
        {"{\"url\": \"u\", \"environment_id\": \"aws1\"}", 3, "{\"environment_id\":\"aws1\",\"url\":\"u\"}"},
        {"{\"environment_id\": \"aws1\"}", -1, ""},
        {"{\"url\": \"\", \"headers\": {\"A\": \"1\", \"B\": 2}, \"format\": {\"type\": \"JSON\"}}", 2,
            "{\"url\":\"\",\"headers\":{\"A\":\"1\"},\"format\":{\"type\":\"JSON\"}}"},
        {"{\"file\": \"\", \"format\": {\"type\": \"JSON\"}}", 1, "{}"},
    };
    for (const Case& c : cases)
    {
        DefaultConfigurationFile config;
        config.ParseJson(Parse(std::string("{\"subject_token_type\": 5, \"credential_source\": ") + c.m_source + "}"));
        EXPECT_EQ("urn:ietf:params:oauth:token-type:id_token", config.subject_token_type);
        if (c.m_kind < 0)
        {
            EXPECT_FALSE(config.credential_source) << c.m_source;
            continue;
        }
        ASSERT_TRUE(config.credential_source) << c.m_source;
        EXPECT_EQ(c.m_kind, static_cast<int>(config.credential_source->GetType()));
        EXPECT_EQ(c.m_written, RestTest::Stringify(config.credential_source->ToJson())) << c.m_source;
    }
    // Lifetimes keep the low 32 bits of their integer part, however large.
    const std::pair<const char*, std::uint32_t> lifetimes[] = {{"3600", 3600}, {"4294967297", 1}, {"7200.9", 7200},
        {"1e3", 1000}, {"-1", 4294967295u}, {"-1.5", 4294967295u}, {"2.5e9", 2500000000u}, {"9.3e18", 4213309440u},
        {"-9.3e18", 81657856u}, {"6e33", 0}, {"-6e33", 0}, {"1e308", 0}};
    for (const auto& lifetime : lifetimes)
    {
        ConfigurationFile config;
        config.ParseJson(Parse(std::string("{\"service_account_impersonation\": {\"token_lifetime_seconds\": ") +
            lifetime.first + "}}"));
        ASSERT_TRUE(config.service_account_impersonation) << lifetime.first;
        EXPECT_EQ(lifetime.second, config.service_account_impersonation->token_lifetime_seconds) << lifetime.first;
    }
    ConfigurationFile common;
    common.ParseJson(Parse("{\"service_account_impersonation\": {}, \"universe_domain\": \"u\"}"));
    ASSERT_TRUE(common.service_account_impersonation);
    EXPECT_EQ("{\"service_account_impersonation\":{\"token_lifetime_seconds\":3600},\"universe_domain\":\"u\"}",
        RestTest::Stringify(common.ToJson()));
}

TEST(Auth2Config, JsonRules)
{
    struct Case
    {
        const char* m_json;
        std::string m_expected;
    };
    const std::string noSource = "A valid credential source must specify either a file or URL source.";
    const std::vector<Case> cases = {
        {"{\"type\": \"external_account\"}", "missing:audience,token_url,credential_source,subject_token_type,"},
        {"{\"type\": \"External_Account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"file\": \"f\"}}",
            "ok"},
        {"{\"type\": 1, \"audience\": \"a\"}", "invalid:Field `type` is not a string."},
        {"{\"type\": \"service_account\", \"audience\": \"a\", \"token_url\": \"t\"}", "type:service_account"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"environment_id\": \"e\"}}",
            "std:" + noSource},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {}}",
            "invalid:" + noSource},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"file\": \"f\", \"executable\": {}}}",
            "unsupported:executable"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"executable\": {}}}",
            "invalid:" + noSource},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"file\": \"f\", \"format\": {\"type\": \"xml\"}}}",
            "invalid:Invalid file format type. Must be 'json' or 'text'."},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"url\": \"u\", \"format\": {\"type\": \"xml\"}}}",
            "ok"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"file\": \"f\", \"format\": {\"type\": \"json\", \"subject_token_field_name\": 1}}}",
            "ok"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"url\": \"u\", \"format\": {\"type\": \"json\", \"subject_token_field_name\": 1}}}",
            "missing:subject_token_field_name,"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"url\": \"u\", \"headers\": {}}}",
            "invalid:Must have at least one value in the set of headers."},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", \"subject_token_type\": \"s\", "
         "\"credential_source\": {\"url\": \"u\", \"headers\": {\"A\": 1}}}",
            "ok"},
        {"{\"type\": \"external_account\", \"audience\": \"a\", \"token_url\": \"t\", "
         "\"credential_source\": {\"url\": \"u\", \"format\": {}}}",
            "missing:type,subject_token_type,"},
    };
    for (const Case& c : cases)
    {
        const VJsonDocument document = Parse(c.m_json);
        EXPECT_EQ(c.m_expected, Outcome([&] { DefaultConfigurationFileValidator()(document); })) << c.m_json;
    }
}

TEST(Auth2Config, BuilderRules)
{
    std::unique_ptr<VantuSettings> settings = AuthTest::DefaultSettings();
    struct Case
    {
        std::string m_json;
        std::string m_expected;
    };
    const std::string source = ", \"token_url\": \"https://sts.yondarapis.com/v1/token\", \"subject_token_type\": \"s\", "
                               "\"credential_source\": {\"file\": \"/nonexistent\"}}";
    const std::vector<Case> cases = {
        {std::string("{\"type\": \"external_account\", \"audience\": \"") + WORKLOAD + "\"" + source, "ok"},
        {std::string("{\"type\": \"external_account\", \"audience\": \"") + WORKFORCE + "\"" + source, "ok"},
        {"{\"type\": \"external_account\", \"audience\": \"//iam.yondarapis.com/projects/a/b/locations/l/"
         "workloadIdentityPools/p/providers/q\"" + source, "ok"},
        {"{\"type\": \"external_account\", \"audience\": \"//iam.yondarapis.com/locations/global/workforcePools/p\"" +
                source,
            "UnsupportedExternalAccountConfiguration:Invalid BYOID configuration."},
        {"{\"type\": \"EXTERNAL_ACCOUNT\", \"audience\": \"a\"" + source,
            "missing:The configuration file has an unsupported 'type' field.,"},
        {"{\"audience\": \"a\"}", "missing:type,"},
        {"{\"type\": \"external_account_authorized_user\", \"audience\": \"any\", \"token_url\": "
         "\"https://sts.yondarapis.com/v1/oauthtoken\", \"client_id\": \"c\", \"client_secret\": \"s\", "
         "\"refresh_token\": \"r\"}",
            "ok"},
        {"{\"type\": \"external_account_authorized_user\", \"audience\": \"any\", \"token_url\": "
         "\"https://sts.yondarapis.com/v1/oauthtoken\"}",
            "missing:client_id,client_secret,refresh_token,"},
        {"{\"type\": \"external_account\", \"audience\": \"" + std::string(WORKLOAD) +
                "\", \"token_url\": \"https://sts.elsewhere.test/v1/token\", \"subject_token_type\": \"s\", "
                "\"credential_source\": {\"file\": \"/nonexistent\"}}",
            "VDomainMismatch:"},
        {"", "JsonParsingException"},
    };
    for (const Case& c : cases)
    {
        std::string outcome = Outcome([&] {
            VExternalAuth::Builder::FromJson(nullptr, *settings, c.m_json)->BuildAuth();
        });
        if (c.m_expected == "VDomainMismatch:" || c.m_expected == "JsonParsingException")
        {
            EXPECT_NE("ok", outcome) << c.m_json;
            continue;
        }
        EXPECT_EQ(c.m_expected, outcome) << c.m_json;
    }
    // SetType resets the configuration; scopes and the subject token stay.
    VExternalAuth::Builder builder(nullptr, *settings);
    builder.SetAudience("a").SetSubjectTokenType("x").SetSubjectToken("t").AddScope("s").SetClientId("ignored");
    builder.SetType("external_account");
    const auto& config = std::get<DefaultConfigurationFile>(builder.GetConfig());
    EXPECT_TRUE(config.audience.empty());
    EXPECT_TRUE(config.token_url.empty());
    EXPECT_EQ("urn:ietf:params:oauth:token-type:id_token", config.subject_token_type);
    EXPECT_EQ("t", builder.GetSubjectToken());
    EXPECT_EQ(1u, builder.GetScopes().count("s"));
}

// Connections on several threads check their external accounts at the same time. The checks run in
// a child process that has checked none before, so that the race detector of a sanitized build sees
// any first use that the threads share without order, and ends the child.
TEST(Auth2Threads, ExternalAccountsAreCheckedOnManyThreadsAtOnce)
{
    const std::string source = ", \"token_url\": \"https://sts.yondarapis.com/v1/token\", \"subject_token_type\": \"s\", "
                               "\"credential_source\": {\"file\": \"/nonexistent\"}}";
    const std::vector<std::string> configs = {
        std::string("{\"type\": \"external_account\", \"audience\": \"") + WORKLOAD + "\"" + source,
        std::string("{\"type\": \"external_account\", \"audience\": \"") + WORKFORCE + "\"" + source};
    const auto checkAll = [&configs] {
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
        {
            threads.emplace_back([&configs, &failures, i] {
                std::unique_ptr<VantuSettings> settings = AuthTest::DefaultSettings();
                const std::string& config = configs[static_cast<std::size_t>(i) % configs.size()];
                if ("ok" != Outcome([&] { VExternalAuth::Builder::FromJson(nullptr, *settings, config)->BuildAuth(); }))
                {
                    ++failures;
                }
            });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        // Without the exit handlers: a forked child must not end what the parent's singletons hold.
        std::_Exit(0 == failures.load() ? 0 : 1);
    };
    EXPECT_EXIT(checkAll(), ::testing::ExitedWithCode(0), "");
}

TEST(Auth2Config, TokenExchangeBodyRules)
{
    using Request = DefaultAuthStrategy::TokenRequest;
    DefaultConfigurationFile config;
    config.audience = "aud";
    Request request(nullptr, Orvex::DriverSupport::Uri::ParseUri("https://sts.yondarapis.com/v1/token"));
    EXPECT_EQ("missing:scope,", Outcome([&] { request.BuildTokenRequestBody(config, {}, "tok"); }));
    // A subject token that looks like more parameters stays one value.
    config.workforce_pool_user_project = "p";
    request.BuildTokenRequestBody(config, {"s"}, "tok&scope=evil");
    ASSERT_TRUE(request.GetBodyJson());
    EXPECT_EQ("tok&scope=evil", request.GetBodyJson()->subject_token);
    EXPECT_EQ("audience=aud&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Atoken-exchange&requested_token_type="
              "urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3Aaccess_token&scope=s&subject_token=tok%26scope%3Devil&"
              "subject_token_type=urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3Aid_token&options=%7B%22userProject%22%3A%22p%22%7D",
        request.GetBody());
    const VJsonDocument bad = Parse("{\"audience\": \"a\", \"options\": 5}");
    EXPECT_EQ("invalid:Invalid 'options' field. Must be a JSON object or a JSON string containing a formatted JSON object.",
        Outcome([&] { Request::TokenRequestBodyValidator()(bad); }));
    Request::BodyJson body;
    EXPECT_EQ("invalid:Invalid 'options' scalar value. Must be either a JSON object or a JSON string containing a "
              "formatted JSON object.",
        Outcome([&] { body.ParseJson(Parse("{\"options\": \"not json\"}")); }));
    body.ParseJson(Parse("{\"options\": \"{\\\"userProject\\\": \\\"q\\\"}\"}"));
    ASSERT_TRUE(body.options);
    EXPECT_EQ("q", body.options->userProject);
}

TEST_F(Auth2Standin, ImpersonatedKeyFileImpersonatesItsSourceCredentials)
{
    auto builder = ImpersonatedCredentialsAuth::Builder::FromJson(
        nullptr, *m_settings, boost::filesystem::path(Info("fixtures", "impersonated_service_account")));
    std::shared_ptr<IAuth> auth = builder->BuildAuth();
    const VHttpCredentials& credential = auth->GetAuthCredentials(false);
    EXPECT_EQ(0u, credential.GetValueText().find("imp-"));
    // The source's token (a grant, or a self-signed token outside the default universe) is the bearer.
    const auto impersonations = StandIn::Get().Requests(m_mark, "iam");
    ASSERT_EQ(1u, impersonations.size());
    EXPECT_EQ(200, impersonations[0].m_status);
    EXPECT_GT(impersonations[0].Header("Authorization").size(), std::string("Bearer ").size());
    EXPECT_EQ("/v1/projects/-/serviceAccounts/t@p.test:generateAccessToken", impersonations[0].m_path);
    EXPECT_EQ("{\"scope\":[\"https://www.yondarapis.com/auth/cloud-platform\"],\"lifetime\":\"3600s\","
              "\"delegates\":[\"d1@p.test\"]}",
        impersonations[0].m_body);
}

TEST(Auth2Impersonation, KeyFileRules)
{
    std::unique_ptr<VantuSettings> settings = AuthTest::DefaultSettings();
    struct Case
    {
        const char* m_json;
        std::string m_expected;
    };
    const std::vector<Case> cases = {
        {"{}", "missing:type,service_account_impersonation_url,source_credentials,"},
        {"{\"type\": \"service_account\"}", "type:service_account"},
        {"{\"type\": 3}", "invalid:Field `type` is not a string."},
        {"{\"type\": \"IMPERSONATED_SERVICE_ACCOUNT\", \"service_account_impersonation_url\": "
         "\"https://iamcredentials.yondarapis.com/v1/projects/-/serviceAccounts/t@p.test:generateAccessToken\", "
         "\"source_credentials\": {\"type\": \"api_key\"}}",
            "missing:source_credentials,"},
        {"{\"type\": \"impersonated_service_account\", \"service_account_impersonation_url\": "
         "\"https://iamcredentials.yondarapis.com/v1/projects/-/serviceAccounts/t@p.test:generateAccessToken\", "
         "\"source_credentials\": {\"type\": \"Authorized_User\", \"client_id\": \"c\", \"client_secret\": \"s\", "
         "\"refresh_token\": \"r\"}, \"delegates\": [\"a\", \"b\"]}",
            "VErrorGeneral:Cannot cast from the source pointer type to the target pointer type."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_expected, Outcome([&] {
            ImpersonatedCredentialsAuth::Builder::FromJson(nullptr, *settings, std::string(c.m_json));
        })) << c.m_json;
    }
    ImpersonatedServiceAccountKeyFile keyFile;
    keyFile.ParseJson(Parse("{\"source_credentials\": {\"type\": \"SERVICE_ACCOUNT\"}, \"delegates\": [\"a\", 1, \"b\"]}"));
    ASSERT_TRUE(keyFile.source_credentials);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), keyFile.delegates);
}

TEST_F(Auth2Standin, InteractiveCodeExchangeWithProofKey)
{
    using UserAccount::VInteractiveUserAuth;
    const std::shared_ptr<ICodec> codec = VOpenSslCodec::Factory(0).Build();
    VInteractiveUserAuth::Builder builder(nullptr, *m_settings);
    builder.SetInteractiveBaseUrl("https://accounts.example/").SetRedirectUri("http://localhost").SetCodec(*codec);
    builder.SetClientId("c");
    builder.SetClientSecret("s");
    builder.SetAuthCode("code-1");
    builder.AddScope("b").AddScope("b");
    auto auth = std::dynamic_pointer_cast<VInteractiveUserAuth>(builder.BuildAuth());
    ASSERT_TRUE(auth);
    const std::string url = auth->GetAuthUrl();
    EXPECT_EQ(url, auth->GetAuthUrl());
    const std::string verifier = auth->GetCodeVerifier();
    ASSERT_EQ(128u, verifier.size());
    EXPECT_EQ(std::string::npos,
        verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"));
    // The challenge checked by an independent implementation.
    int status = 0;
    const std::string challenge = RestTest::RunCommand("/usr/bin/python3 -c 'import base64,hashlib,sys; "
        "print(base64.urlsafe_b64encode(hashlib.sha256(sys.argv[1].encode()).digest()).decode().rstrip(\"=\"), end=\"\")' " +
        RestTest::Quote(verifier), status);
    ASSERT_EQ(43u, challenge.size());
    EXPECT_EQ("https://accounts.example/o/oauth2/auth?response_type=code&client_id=c&redirect_uri=http://localhost"
              "&scope=b https://www.yondarapis.com/auth/cloud-platform&code_challenge=" + challenge +
                  "&code_challenge_method=S256",
        url);
    const VHttpCredentials& credential = auth->GetAuthCredentials(false);
    EXPECT_EQ(HTTP_CREDENTIALS_BEARER, credential.GetKind());
    EXPECT_TRUE(auth->GetAuthCode().empty());
    EXPECT_TRUE(auth->GetCodeVerifier().empty());
    const auto grants = StandIn::Get().Requests(m_mark, "oauth2", "/token");
    ASSERT_EQ(1u, grants.size());
    EXPECT_EQ("code=code-1&client_id=c&client_secret=s&redirect_uri=http://localhost&grant_type=authorization_code"
              "&prettyPrint=false&code_verifier=" + verifier,
        grants[0].m_body);
    EXPECT_EQ(200, grants[0].m_status);
    // Later calls refresh with the refresh token of the answer.
    auth->GetAuthCredentials(true);
    const auto after = StandIn::Get().Requests(m_mark, "oauth2", "/token");
    ASSERT_EQ(2u, after.size());
    EXPECT_NE(std::string::npos, after[1].m_body.find("grant_type=refresh_token"));
    // Without a codec there is no challenge; without a code the exchange refuses.
    VInteractiveUserAuth::Builder plain(nullptr, *m_settings);
    plain.SetClientId("c");
    auto second = std::dynamic_pointer_cast<VInteractiveUserAuth>(plain.BuildAuth());
    EXPECT_EQ(std::string::npos, second->GetAuthUrl().find("code_challenge"));
    EXPECT_EQ("VOAuthNoAuthCode:", Outcome([&] { second->GetAuthCredentials(false); }));
}
