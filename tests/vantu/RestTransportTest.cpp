// The REST transport's value types and decisions without a network: credential expiry, the URL
// layout of a request, the status decisions of a response, the error record, the JSON extraction,
// the URI splitter, the texts of the API exceptions and the callbacks' failures.

#include "Source/Core/VantuErrorComponents.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferWatch.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VCallbackFailure.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpBadRequestException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpUnauthorizedException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VUri.h"
#include "Source/VantuAPI/CorvantaApi/V3/Utils/VCVApiError.h"
#include "Source/VantuAPI/Exceptions/VBadAuthException.h"
#include "Source/VantuAPI/Exceptions/VHighThroughputResponseCacheInitException.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"
#include "Source/VantuAPI/Exceptions/VUnknownRequestTypeException.h"
#include "Source/VantuAPI/Helpers/VJson.h"
#include "Source/Utils/ICodec.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::DriverSupport::HTTPContentType;
using Orvex::DriverSupport::HTTPRequestType;
using Orvex::Support::ErrorException;

namespace {

std::string Key(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

std::vector<std::string> Params(const ErrorException& in_error)
{
    std::vector<std::string> params;
    for (const auto& param : in_error.GetMessageParams())
    {
        params.push_back(param.GetAsUTF8());
    }
    return params;
}

VJsonDocument Parse(const char* in_text)
{
    VJsonDocument doc;
    doc.Parse(in_text);
    return doc;
}

TEST(RestCredentials, ExpiryKeepsThirtySecondsMarginFromThirtyUp)
{
    struct Case
    {
        HttpCredentialsType m_kind;
        std::uint64_t m_lifetime;
        bool m_expired;
        std::int64_t m_remainingMin;
        std::int64_t m_remainingMax;
    };
    const Case cases[] = {
        {HTTP_CREDENTIALS_BEARER, 3600, false, 3568, 3570},
        {HTTP_CREDENTIALS_BEARER, 30, true, -1, 0},
        {HTTP_CREDENTIALS_BEARER, 20, false, 18, 20},
        {HTTP_CREDENTIALS_BEARER, 0, true, -1, 0},
        {HTTP_CREDENTIALS_RAW, 0, true, -1, 0},
        {HTTP_CREDENTIALS_BASIC, 0, false, -1, 0},
        {HTTP_CREDENTIALS_NONE, 0, false, -1, 0},
    };
    for (const Case& c : cases)
    {
        const VHttpCredentials credentials(c.m_kind, "v", c.m_lifetime);
        EXPECT_EQ(c.m_expired, credentials.IsExpired()) << c.m_kind << " " << c.m_lifetime;
        EXPECT_GE(credentials.GetRemainingTimeToLive(), c.m_remainingMin) << c.m_lifetime;
        EXPECT_LE(credentials.GetRemainingTimeToLive(), c.m_remainingMax) << c.m_lifetime;
    }
    // A huge lifetime does not overflow into the past.
    EXPECT_FALSE(VHttpCredentials(HTTP_CREDENTIALS_BEARER, "v", UINT64_MAX).IsExpired());
}

TEST(RestCredentials, HeaderLinePerKind)
{
    EXPECT_EQ("", VHttpCredentials().GetAuthHeader());
    EXPECT_EQ("Authorization: Basic dTpw", VHttpCredentials(HTTP_CREDENTIALS_BASIC, "dTpw", 10).GetAuthHeader());
    EXPECT_EQ("Authorization: Bearer t-1", VHttpCredentials(HTTP_CREDENTIALS_BEARER, "t-1", 10).GetAuthHeader());
    EXPECT_EQ("X-Raw: 1", VHttpCredentials(static_cast<HttpCredentialsType>(7), "X-Raw: 1", 10).GetAuthHeader());
    VHttpCredentials credentials(HTTP_CREDENTIALS_BEARER, "old", 3600);
    credentials.SetCredential(HTTP_CREDENTIALS_BEARER, "new", 30);
    EXPECT_EQ("new", credentials.GetValueText());
    EXPECT_TRUE(credentials.IsExpired());
}

// The stall watch of a transfer, at given times: the clock starts once the request can go out,
// any byte moved starts it again, and the transfer ends once the limit has passed without one.
TEST(RestTransferWatch, EndsAtTheLimitSinceTheLastByte)
{
    struct Step
    {
        int m_atMs;
        bool m_linkReady;
        std::int64_t m_bytes;
        bool m_ends;
    };
    struct Case
    {
        const char* m_name;
        std::int64_t m_limitMs;
        std::vector<Step> m_steps;
    } const cases[] = {
        {"no limit", 0, {{0, true, 0, false}, {60000, true, 0, false}}},
        {"silent from the start", 300, {{0, true, 0, false}, {299, true, 0, false}, {300, true, 0, true}}},
        {"the link set up late", 300, {{0, false, 0, false}, {900, false, 0, false}, {1000, true, 0, false},
                                       {1299, true, 0, false}, {1300, true, 0, true}}},
        {"bytes now and then", 300, {{0, true, 0, false}, {250, true, 10, false}, {500, true, 20, false},
                                     {799, true, 20, false}, {800, true, 20, true}}},
        {"the request's own bytes count", 300, {{0, true, 0, false}, {200, true, 5, false}, {450, true, 5, false}}},
        {"ended stays ended", 100, {{0, true, 0, false}, {100, true, 0, true}, {150, true, 7, true}}},
    };
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        VTransferWatch watch;
        watch.Begin(nullptr, c.m_limitMs, nullptr, nullptr);
        for (const Step& step : c.m_steps)
        {
            EXPECT_EQ(step.m_ends, watch.Check(start + std::chrono::milliseconds(step.m_atMs), step.m_linkReady,
                                               step.m_bytes))
                << "at " << step.m_atMs << " ms";
        }
        EXPECT_EQ(c.m_steps.back().m_ends, watch.HasStalled());
    }
}

TEST(RestRequest, UrlLayout)
{
    struct Case
    {
        const char* m_base;
        const char* m_resource;
        const char* m_url;
    };
    const Case cases[] = {
        {"https://h", "projects/p/jobs", "https://h/corvanta/v2/projects/p/jobs"},
        {"https://h/", "/projects/p/jobs", "https://h/corvanta/v2/projects/p/jobs"},
        {"https://h/x", "", "https://h/x/corvanta/v2"},
        {"", "projects/p", "corvanta/v2/projects/p"},
    };
    for (const Case& c : cases)
    {
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, c.m_base,
            c.m_resource);
        EXPECT_EQ(c.m_url, request.GetCompleteURL()) << c.m_base << " " << c.m_resource;
    }
    VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, "", "r");
    EXPECT_EQ("", request.GetBaseURL());
    request.SetBaseURL("https://a:1");
    EXPECT_EQ("https://a:1/", request.GetBaseURL());
    request.SetBaseURL("https://a:1/");
    EXPECT_EQ("https://a:1/", request.GetBaseURL());
    request.SetBaseURL("");
    EXPECT_EQ("", request.GetBaseURL());
    request.SetPrettyPrintFalse();
    ASSERT_EQ(1u, request.GetParameters().GetParameterList().size());
    EXPECT_EQ("prettyPrint", request.GetParameters().GetParameterList()[0].first);
    EXPECT_FALSE(request.IsCancelled());
    request.Cancel();
    EXPECT_TRUE(request.IsCancelled());
}

// A response fed by hand: status and body as an exchange would leave them.
struct Fed
{
    explicit Fed(std::uint16_t in_status, const std::string& in_body, std::uint8_t in_maxRetries = 0) :
        m_response(nullptr, "https://h/", "corvanta/v2/projects/p")
    {
        Feed(in_status, in_body);
        m_response.SetMaxRetries(in_maxRetries);
    }
    void Feed(std::uint16_t in_status, const std::string& in_body)
    {
        m_response.Reset();
        m_response.GetPayload().m_body = in_body;
        m_response.SetResponseCode(in_status);
    }
    VHTTPResponse m_response;
};

std::string ErrorDoc(int in_code, const char* in_reason, const char* in_message = "em")
{
    return std::string("{\"error\":{\"code\":") + std::to_string(in_code) +
        ",\"message\":\"m\",\"status\":\"S\",\"errors\":[{\"reason\":\"" + in_reason + "\",\"message\":\"" +
        in_message + "\"}]}}";
}

TEST(RestResponse, StatusDecisions)
{
    enum Outcome
    {
        DONE,
        RETRY,
        THROWS
    };
    struct Case
    {
        std::uint16_t m_status;
        std::string m_body;
        Outcome m_outcome;
        std::string m_key; // of the thrown error
        std::vector<std::string> m_params;
    };
    const std::vector<Case> cases = {
        {200, "{\"a\":1}", DONE, "", {}},
        {200, "", RETRY, "", {}},
        {200, "<html>", RETRY, "", {}},
        {204, "", DONE, "", {}},
        {204, "not json", DONE, "", {}},
        {400, ErrorDoc(400, "xresourceInUsex"), RETRY, "", {}},
        {400, ErrorDoc(400, "invalid"), THROWS, "VHttpError", {"400", "invalid", "em"}},
        {401, ErrorDoc(401, "authError"), THROWS, "VHttpError", {"401", "authError", "em"}},
        {404, ErrorDoc(404, "notFound", "Not found: Table p:d.t"), THROWS, "VHttpError",
            {"404", "notFound", "Not found: Table p:d.t"}},
        {404, "<html>", THROWS, "VHttpError",
            {"404", "", "( Service {https://h/corvanta/v2/projects/p} not found)."}},
        {500, ErrorDoc(500, "backendError"), RETRY, "", {}},
        {502, "", RETRY, "", {}},
        {503, ErrorDoc(503, "backendError"), RETRY, "", {}},
        {201, "{}", THROWS, "VHttpError", {"201", "", ""}},
        {202, "", THROWS, "VHttpErrorNoJson", {"202"}},
        {302, "", THROWS, "VHttpErrorNoJson", {"302"}},
        {403, ErrorDoc(403, "quotaExceeded"), THROWS, "VHttpError", {"403", "quotaExceeded", "em"}},
        {429, "x", THROWS, "VHttpErrorNoJson", {"429"}},
    };
    for (const Case& c : cases)
    {
        Fed fed(c.m_status, c.m_body);
        SCOPED_TRACE(std::to_string(c.m_status) + " " + c.m_body);
        try
        {
            fed.m_response.PostProcess();
            EXPECT_NE(THROWS, c.m_outcome);
            EXPECT_EQ(RETRY == c.m_outcome, fed.m_response.ShouldRetry());
        }
        catch (const VHttpErrorException& e)
        {
            ASSERT_EQ(THROWS, c.m_outcome);
            EXPECT_EQ(c.m_key, Key(e));
            EXPECT_EQ(c.m_params, Params(e));
            EXPECT_EQ(c.m_status, e.GetStatusCode());
            EXPECT_EQ(Orvex::Vantu::V_ERROR, e.GetComponentId());
        }
        EXPECT_EQ(1, fed.m_response.GetAttemptCount());
    }
}

TEST(RestResponse, ErrorTextsHideTheRequestSecrets)
{
    // A form body: the secret fields of 8 bytes or more, as sent and decoded; other fields stay.
    VHTTPRequest form(nullptr, HTTPRequestType::HTTP_POST, HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, "https://h",
        "token");
    form.SetBody("client_id=c&client_secret=csec-12345&refresh_token=r%2Fx%2By%3D1234&grant_type=refresh_token"
                 "&code=short&assertion=");
    form.SetAuthCredentials(VHttpCredentials(HTTP_CREDENTIALS_BEARER, "tok", 3600));
    EXPECT_EQ((std::vector<std::string>{"tok", "csec-12345", "r%2Fx%2By%3D1234", "r/x+y=1234"}), form.GetSecrets());
    VHTTPRequest json(nullptr, HTTPRequestType::HTTP_POST, HTTPContentType::HTTP_CONTENT_JSON, "https://h", "x");
    json.SetBody("client_secret=csec-12345");
    EXPECT_TRUE(json.GetSecrets().empty());

    struct Case
    {
        std::uint16_t m_status;
        std::string m_message; // as the service sent it
        std::string m_shown;   // in the error raised
    };
    const std::vector<Case> cases = {
        {401, "Bearer tok-abc/def expired", "Bearer *** expired"},
        {400, "bad tok-abc\\/def", "bad ***"},
        {400, "form refresh_token=tok-abc%2Fdef twice tok-abc/def", "form refresh_token=*** twice ***"},
        // The longer secret first: nothing of it is left around the shorter one.
        {403, "key tok-abc/def-long", "key ***"},
        {400, "nothing secret", "nothing secret"},
    };
    const std::vector<std::string> secrets = {"tok-abc/def", "tok-abc/def-long"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_message);
        Fed fed(c.m_status, ErrorDoc(c.m_status, "r", c.m_message.c_str()));
        fed.m_response.SetRequestSecrets(secrets);
        try
        {
            fed.m_response.PostProcess();
            ADD_FAILURE() << "no error";
        }
        catch (const VHttpErrorException& e)
        {
            EXPECT_EQ(c.m_shown, Params(e).back());
        }
    }
    // A success keeps its text, secrets and all.
    Fed ok(200, "{\"access_token\":\"tok-abc/def\"}");
    ok.m_response.SetRequestSecrets(secrets);
    ok.m_response.PostProcess();
    EXPECT_EQ("tok-abc/def", std::string(ok.m_response.GetDocument()["access_token"].GetString()));
}

TEST(RestResponse, TypedClassesPerStatus)
{
    EXPECT_THROW(Fed(400, ErrorDoc(400, "invalid")).m_response.PostProcess(), VHttpBadRequestException);
    EXPECT_THROW(Fed(401, "").m_response.PostProcess(), VHttpUnauthorizedException);
    EXPECT_THROW(Fed(404, "").m_response.PostProcess(), VHttpNotFoundException);
}

TEST(RestResponse, RetryLimitsAndCounters)
{
    // The fifth server error asks no more; a JSON body then ends quietly.
    Fed fed(503, ErrorDoc(503, "backendError"));
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        if (attempt > 1)
        {
            fed.Feed(503, ErrorDoc(503, "backendError"));
        }
        fed.m_response.PostProcess();
        EXPECT_EQ(attempt < 5, fed.m_response.ShouldRetry()) << attempt;
    }
    EXPECT_EQ(5, fed.m_response.GetServerErrorCount());

    // A fifth server error whose body is not JSON raises the parse error.
    Fed html(503, "<html>");
    for (int attempt = 1; attempt < 5; ++attempt)
    {
        html.m_response.PostProcess();
        html.Feed(503, "<html>");
    }
    try
    {
        html.m_response.PostProcess();
        ADD_FAILURE() << "no parse error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSkParseErrorValueInvalid", Key(e));
        EXPECT_EQ(Orvex::Vantu::DS_ERROR, e.GetComponentId());
    }

    // An empty 200 under a limit of 1: retried once, then the parse error.
    Fed empty(200, "", 1);
    empty.m_response.PostProcess();
    EXPECT_TRUE(empty.m_response.ShouldRetry());
    empty.Feed(200, "");
    try
    {
        empty.m_response.PostProcess();
        ADD_FAILURE() << "no parse error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSkParseErrorDocumentEmpty", Key(e));
    }

    // A 401 after an earlier attempt is final; the record keeps the earlier reason for a non-JSON 400.
    Fed later(503, ErrorDoc(503, "backendError"));
    later.m_response.PostProcess();
    later.Feed(401, "");
    EXPECT_THROW(later.m_response.PostProcess(), VHttpUnauthorizedException);
    EXPECT_FALSE(later.m_response.ShouldRetry());

    Fed kept(400, ErrorDoc(400, "resourceInUse", "busy"));
    kept.m_response.PostProcess();
    EXPECT_TRUE(kept.m_response.ShouldRetry());
    kept.Feed(400, "<html>");
    kept.m_response.PostProcess();
    EXPECT_TRUE(kept.m_response.ShouldRetry()) << "judged by the reason of the earlier document";
}

TEST(RestResponse, InterruptedDecisionRaisesCancelled)
{
    Fed fed(200, "{}");
    fed.m_response.InterruptResponse();
    try
    {
        fed.m_response.PostProcess();
        ADD_FAILURE();
    }
    catch (const Orvex::VantuApiExceptions::VTaskCancelledException& e)
    {
        EXPECT_EQ("VTaskCancelled", Key(e));
        ASSERT_EQ(2u, Params(e).size());
        EXPECT_EQ("VHTTPResponse", Params(e)[0]);
    }
    EXPECT_EQ(0, fed.m_response.GetAttemptCount());
    EXPECT_FALSE(fed.m_response.ShouldRetry());
}

TEST(RestErrorRecord, ReadsOnlyPresentMembers)
{
    VCVApiError record(Parse("{\"other\":1}"));
    EXPECT_EQ(200, record.m_code);
    EXPECT_EQ("", record.m_message);
    record.ParseErrorJson(Parse(ErrorDoc(409, "duplicate").c_str()));
    EXPECT_EQ(409, record.m_code);
    EXPECT_EQ("m", record.m_message);
    EXPECT_EQ("S", record.m_status);
    EXPECT_EQ("duplicate", record.m_reason);
    EXPECT_EQ("em", record.m_errorMessage);
    // A second document without status keeps the first one's.
    record.ParseErrorJson(Parse("{\"error\":{\"message\":\"m2\",\"errors\":[{\"message\":\"e2\"}]}}"));
    EXPECT_EQ("m2", record.m_message);
    EXPECT_EQ("S", record.m_status);
    EXPECT_EQ("duplicate", record.m_reason);
    EXPECT_EQ("e2", record.m_errorMessage);
    // Odd types change nothing and raise nothing.
    record.ParseErrorJson(Parse("{\"error\":{\"message\":null,\"code\":\"7\",\"errors\":[]}}"));
    EXPECT_EQ("m2", record.m_message);
    EXPECT_EQ(409, record.m_code);
    // A document that did not parse is not read by the constructor.
    VJsonDocument broken;
    broken.Parse("{\"error\":{\"message\":\"x\"}} trailing");
    EXPECT_EQ("", VCVApiError(broken).m_message);
    record.LogError(nullptr);
    // An error without its list of errors: its message is the one reported.
    VCVApiError bare(Parse("{\"error\":{\"code\":404,\"message\":\"Not found: Job p:j\",\"status\":\"NOT_FOUND\"}}"));
    EXPECT_EQ("", bare.m_reason);
    EXPECT_EQ("Not found: Job p:j", bare.m_errorMessage);
}

TEST(RestJson, ExtractionTable)
{
    const VJsonDocument doc = Parse(
        "{\"error\":{\"message\":\"quota\",\"message\":\"second\",\"errors\":[{\"reason\":\"invalid\"}],"
        "\"code\":-5,\"big\":70000},\"flag\":\"true\",\"yes\":true,\"n\":70000,\"m\":-5,\"nul\":\"a\\u0000b\","
        "\"a\":{\"b\":{\"c\":{\"d\":\"deep\"}}}}");
    std::string text = "unchanged";
    EXPECT_TRUE(VJson::ExtractString(doc, "error", "message", text));
    EXPECT_EQ("quota", text);
    text = "unchanged";
    EXPECT_FALSE(VJson::ExtractString(doc, "error", "status", text));
    EXPECT_FALSE(VJson::ExtractString(doc, "Error", "message", text));
    EXPECT_EQ("unchanged", text);
    EXPECT_TRUE(VJson::ExtractString(doc, "nul", text));
    EXPECT_EQ("a", text);
    EXPECT_TRUE(VJson::ExtractString(doc, "a", "b", "c", "d", text));
    EXPECT_EQ("deep", text);
    EXPECT_FALSE(VJson::ExtractString(doc, "a", "b", "c", text)) << "an object is not a string";
    EXPECT_TRUE(VJson::ExtractStringWithIndex(doc, "error", "errors", "reason", 0, text));
    EXPECT_EQ("invalid", text);
    EXPECT_FALSE(VJson::ExtractStringWithIndex(doc, "error", "errors", "message", 0, text));
    EXPECT_FALSE(VJson::ExtractStringWithIndex(doc, "error", "errors", "reason", 1, text));
    EXPECT_FALSE(VJson::ExtractStringWithIndex(doc, "error", "message", "reason", 0, text));
    std::int16_t number = 1;
    EXPECT_TRUE(VJson::ExtractNumber(doc, "n", number));
    EXPECT_EQ(4464, number);
    EXPECT_TRUE(VJson::ExtractNumber(doc, "m", number));
    EXPECT_EQ(-5, number);
    EXPECT_TRUE(VJson::ExtractNumber(doc, "error", "code", number));
    EXPECT_EQ(-5, number);
    number = 1;
    EXPECT_FALSE(VJson::ExtractNumber(doc, "error", "big", number));
    EXPECT_EQ(1, number);
    bool flag = true;
    EXPECT_TRUE(VJson::ExtractBool(doc, "flag", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(VJson::ExtractBool(doc, "yes", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(VJson::ExtractBool(doc, "absent", flag));
    for (const char* root : {"[1]", "\"s\"", "null"})
    {
        const VJsonDocument other = Parse(root);
        EXPECT_FALSE(VJson::ExtractString(other, "error", text)) << root;
        EXPECT_FALSE(VJson::ExtractNumber(other, "error", number)) << root;
        EXPECT_FALSE(VJson::ExtractBool(other, "error", flag)) << root;
    }
}

class ReverseCodec : public ICodec
{
public:
    Orvex::Support::AutoArrayPtr<unsigned char> Base64Decode(const std::string&) const override
    {
        return Orvex::Support::AutoArrayPtr<unsigned char>();
    }
    std::string Base64Encode(const std::string& in_text) const override { return in_text; }
    std::string ConvertBinaryToPrefixedHex(const std::string& in_text) const override { return in_text; }
    std::string ConvertPrefixedHexToBinary(std::string& io_text) const override { return io_text; }
    std::string Decrypt(const std::string& in_text) const override { return std::string(in_text.rbegin(), in_text.rend()); }
    std::string Encrypt(const std::string& in_text) const override { return std::string(in_text.rbegin(), in_text.rend()); }
};

TEST(RestUri, SplitsByPlainSearches)
{
    std::shared_ptr<ICodec> codec(new ReverseCodec());
    const VUri full = VUri::ParseUri("https://user:secret@host.x:8443/a/b?k=v&e=&bare&k=w&q=a=b&&", codec);
    EXPECT_EQ("https://", full.GetScheme());
    EXPECT_EQ("user", full.GetUid());
    EXPECT_EQ("secret", full.GetPwd());
    EXPECT_EQ("terces", full.GetStoredPwd());
    EXPECT_EQ("host.x", full.GetHost());
    EXPECT_EQ("8443", full.GetPort());
    EXPECT_EQ("/a/b", full.GetPath());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"bare", ""}, {"e", ""}, {"k", "v"}, {"k", "w"}, {"q", "a=b"}};
    const std::vector<std::pair<std::string, std::string>> actual(
        full.GetQueryParams().begin(), full.GetQueryParams().end());
    EXPECT_EQ(expected, actual);

    const VUri bare = VUri::ParseUri("host/p", nullptr);
    EXPECT_EQ("", bare.GetScheme());
    EXPECT_EQ("host", bare.GetHost());
    EXPECT_EQ("/p", bare.GetPath());

    const VUri atInQuery = VUri::ParseUri("http://h/p?x=a@b", nullptr);
    EXPECT_EQ("h/p?x=a", atInQuery.GetUid()) << "the first @ anywhere ends the user information";

    const VUri emptyUser = VUri::ParseUri("http://@h:1", nullptr);
    EXPECT_EQ("", emptyUser.GetUid());
    EXPECT_EQ("", emptyUser.GetPwd());
    EXPECT_EQ("h", emptyUser.GetHost());
    EXPECT_EQ("1", emptyUser.GetPort());

    EXPECT_EQ("", VUri::ParseUri("", nullptr).GetHost());
}

TEST(RestExceptions, TextsAndParameters)
{
    Orvex::VantuApiExceptions::VHighThroughputResponseCacheInitException cache("C", "F", 3, "why");
    EXPECT_EQ("Error thrown in C:F.Failed to initialize response cache for High-Throughput API. Column 3.Reason: why",
        cache.What());
    Orvex::VantuApiExceptions::VHighThroughputResponseCacheInitException noColumn("C", "F", 4294967295U, "");
    EXPECT_EQ("Error thrown in C:F.Failed to initialize response cache for High-Throughput API.", noColumn.What());
    Orvex::VantuApiExceptions::VBadAuthException bad("C", "F", "u", "p", false, "secret-token");
    const std::string text = bad.What();
    EXPECT_EQ("Error thrown in C:F.URI: u\tParams: p\tCannot retry. Auth token: ***", text);
    EXPECT_EQ(std::string::npos, text.find("secret-token"));
    EXPECT_EQ(text, bad.What()) << "What() composes the same text again";
    EXPECT_STREQ(cache.what(), bad.what());

    const Orvex::VantuApiExceptions::VUnknownRequestTypeException unknown(HTTPRequestType::HTTP_REQUEST_NONE);
    EXPECT_EQ("VUnknownRequestType", Key(unknown));
    EXPECT_EQ(std::vector<std::string>{"0"}, Params(unknown));
}

} // namespace

namespace {

// A write callback that fails as an append the memory cannot hold does.
std::size_t FailingWrite(char*, std::size_t in_size, std::size_t in_count, void*)
{
    return VCallbackFailure::CountOf(in_size * in_count, []() { throw std::bad_alloc(); });
}

} // namespace

TEST(RestCallbacks, AFailureEndsTheCallbackWithinItAndIsKept)
{
    VHTTPResponse response(nullptr, "https://h/", "e");
    std::string text;
    VCURLHTTPClient::WriteTarget target{&text, nullptr};
    char byte = 'x';
    // A count no text can hold: the append or the header line raises before it reads a byte.
    const std::size_t huge = std::string().max_size() + 1;
    struct Case
    {
        const char* m_name;
        std::size_t (*m_callback)(char*, std::size_t, std::size_t, void*);
        void* m_data;
    };
    const Case cases[] = {
        {"response body", &VHTTPResponse::DefaultWriteResponseToString, &response.GetPayload()},
        {"client body", &VCURLHTTPClient::WriteResponseToString, &target},
        {"header", &VCURLHTTPClient::WriteHeaderToResponse, static_cast<Orvex::DriverSupport::IHTTPResponse*>(&response)},
        {"header, redirects followed", &VCURLHTTPClient::WriteHeaderToResponseForRedirect,
            static_cast<Orvex::DriverSupport::IHTTPResponse*>(&response)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_FALSE(VCallbackFailure::Take());
        std::size_t written = 1;
        EXPECT_NO_THROW(written = c.m_callback(&byte, 1, huge, c.m_data));
        EXPECT_EQ(0u, written);
        const std::exception_ptr failure = VCallbackFailure::Take();
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), std::length_error);
        EXPECT_EQ(1u, c.m_callback(&byte, 1, 1, c.m_data));
        EXPECT_FALSE(VCallbackFailure::Take());
    }
    EXPECT_EQ("x", text);
}

TEST(RestCallbacks, ATransferACallbackFailedRaisesTheFailureOnceAfterIt)
{
    char path[] = "/tmp/rest_callbacks_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_LE(0, fd);
    ASSERT_EQ(5, write(fd, "hello", 5));
    close(fd);
    VCURLHTTPClient client(nullptr, "agent", Orvex::DriverSupport::HTTPClientConfig());
    CURL* const curl = client.GetCurlHandle();
    ASSERT_EQ(CURLE_OK, curl_easy_setopt(curl, CURLOPT_URL, (std::string("file://") + path).c_str()));
    VHTTPResponse response(nullptr, "file://", path);
    ASSERT_EQ(CURLE_OK, curl_easy_setopt(curl, CURLOPT_HEADERDATA,
        static_cast<Orvex::DriverSupport::IHTTPResponse*>(&response)));
    ASSERT_EQ(CURLE_OK, curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FailingWrite));
    EXPECT_EQ(CURLE_WRITE_ERROR, client.Perform());
    EXPECT_THROW(client.ThrowCallbackFailure(), std::bad_alloc);
    EXPECT_NO_THROW(client.ThrowCallbackFailure());
    // The next transfer starts with nothing kept.
    std::string text;
    VCURLHTTPClient::WriteTarget target{&text, nullptr};
    ASSERT_EQ(CURLE_OK, curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &VCURLHTTPClient::WriteResponseToString));
    ASSERT_EQ(CURLE_OK, curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target));
    EXPECT_EQ(CURLE_OK, client.Perform());
    EXPECT_NO_THROW(client.ThrowCallbackFailure());
    EXPECT_EQ("hello", text);
    std::remove(path);
}
