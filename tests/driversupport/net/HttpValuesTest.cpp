// Request and response values, their header and parameter sets, and header masking.

#include "NetTestSupport.h"

#include "DriverSupport/HTTP/AbstractHTTPClient.h"
#include "DriverSupport/HTTP/DSCURLInfoHelper.h"
#include "DriverSupport/HTTP/DSRequestBodyArray.h"
#include "DriverSupport/HTTP/HTTPHeaders.h"
#include "DriverSupport/HTTP/HTTPRequest.h"
#include "DriverSupport/HTTP/HTTPResponse.h"

#include "DriverSupport/DataConversion/DSRapidJSONUtils.h"

namespace {

using namespace Orvex::DriverSupport;

TEST(HttpRequest, CompleteUrlJoinsWithOneSlashOnlyWhenBothParts)
{
    const char* const cases[][3] = {{"https://h", "v2/p", "https://h/v2/p"}, {"https://h", "", "https://h"},
        {"", "v2/p", "v2/p"}, {"https://h/", "p", "https://h//p"}, {"", "", ""}};
    for (const auto& c : cases)
    {
        HTTPRequest request(HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, c[0], c[1]);
        EXPECT_EQ(c[2], request.GetCompleteURL()) << c[0] << " + " << c[1];
    }
}

TEST(HttpRequest, FieldsAndParameters)
{
    HTTPRequest request(HTTPRequestType::HTTP_POST, HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, "b", "e");
    EXPECT_EQ(0, request.GetTimeout());
    EXPECT_EQ("", request.GetBody());
    request.SetBody("x=1").SetTimeout(1500).SetRequestType(HTTPRequestType::HTTP_PUT);
    request.AddParameter("b", "2").AddParameter("a", "1").AddParameter("b", "3").AddParameter("B", "4");
    request.AddParameter("", "bare");
    EXPECT_EQ(1500, request.GetTimeout());
    EXPECT_EQ(HTTPRequestType::HTTP_PUT, request.GetRequestType());
    std::string params("prefix:");
    request.GetParamString(params);
    EXPECT_EQ("prefix:bare&B=4&a=1&b=2", params);
    const IHTTPRequestParams::ParameterList expected = {{"b", "2"}, {"a", "1"}, {"b", "3"}, {"B", "4"}, {"", "bare"}};
    EXPECT_EQ(expected, request.GetParameters().GetParameterList());
    EXPECT_STREQ("Content-Type: application/x-www-form-urlencoded", request.GetContentType().GetHeaderLine());
    const std::pair<HTTPContentType::Value, const char*> lines[] = {
        {HTTPContentType::HTTP_CONTENT_JSON, "Content-Type: application/json"},
        {HTTPContentType::HTTP_CONTENT_SOAP_XML, "Content-Type: application/soap+xml"},
        {HTTPContentType::HTTP_CONTENT_TEXT_PLAIN, "Content-Type: text/plain"},
        {HTTPContentType::HTTP_CONTENT_NONE, "Content-Type: */*"},
        {static_cast<HTTPContentType::Value>(5), "Content-Type: */*"}};
    for (const auto& line : lines)
    {
        EXPECT_STREQ(line.second, HTTPContentType(line.first).GetHeaderLine());
    }
}

TEST(HttpHeaders, SetReplacesEveryLineHoldingTheName)
{
    HTTPHeaders headers;
    headers.Add("Authorization: Bearer a").Add("X-Authorization: other").Add("Accept: x").Add("Note: Authorization:");
    headers.Set("Authorization", "Bearer b");
    EXPECT_EQ((std::vector<std::string>{"Accept: x", "Authorization: Bearer b"}), headers.GetHeaders());
    headers.Set(" Accept \t:  json ");
    EXPECT_EQ((std::vector<std::string>{"Authorization: Bearer b", "Accept: json"}), headers.GetHeaders());
    headers.Set("Empty:");
    EXPECT_EQ("Empty: ", headers.GetHeaders().back());
    // A refused credential line shows its name alone.
    const char* const refused[][2] = {{"Host: h:8443", "Host: h:8443"}, {"NoColon", "NoColon"}, {"", ""},
        {"a:b:c", "a:b:c"}, {"Authorization: Bearer t:k", "Authorization: ***"},
        {" proxy-authorization : Basic a:b", "proxy-authorization: ***"}};
    for (const auto& c : refused)
    {
        const char* const bad = c[0];
        try
        {
            headers.Set(std::string(bad));
            ADD_FAILURE() << bad;
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            EXPECT_EQ("DSHTTPInvalidHeaderStringError", DsNetTest::Key(e));
            EXPECT_EQ(std::vector<std::string>{c[1]}, DsNetTest::Params(e)) << bad;
        }
    }
    EXPECT_EQ(3u, headers.GetHeaders().size());
}

TEST(HttpHeaders, MapJoinsRepeatedNames)
{
    HTTPHeaders headers;
    headers.Add("Set-Cookie: a").Add("Set-Cookie:  b ").Add("set-cookie: c").Add("NoColon").Add("Empty:")
        .Add("Empty: later").Add("Keep: x").Add("Keep:").Add("Url: https://h:1/p");
    const std::map<std::string, std::string> expected = {{"Set-Cookie", "a; b"}, {"set-cookie", "c"},
        {"Empty", "later"}, {"Keep", "x"}, {"Url", "https://h:1/p"}};
    EXPECT_EQ(expected, headers.GetHeadersMap());
}

TEST(HttpResponse, WriteBufferAndReset)
{
    HTTPResponse response;
    EXPECT_EQ(200, response.GetResponseCode());
    EXPECT_FALSE(response.IsInterrupted());
    response.GetWriteBuffer() = "own";
    std::string supplied("supplied");
    response.SetWriteBuffer(&supplied).SetResponseCode(404).InterruptResponse().AddHeader("A", "1");
    EXPECT_EQ("supplied", response.GetResponseBody());
    EXPECT_TRUE(response.IsInterrupted());
    response.Reset();
    EXPECT_EQ("", supplied);
    EXPECT_EQ(200, response.GetResponseCode());
    EXPECT_FALSE(response.IsInterrupted());
    EXPECT_TRUE(response.GetHeaders().empty());
    response.SetWriteBuffer(nullptr);
    EXPECT_EQ("own", response.GetResponseBody());
}

TEST(HttpHeaderMasking, SensitiveValuesHidden)
{
    std::string unchanged("keep");
    DSCURLInfoHelper::HideSensitiveHeaders("GET / HTTP/1.1\r\nAuthorization: Bearer t", {}, unchanged);
    EXPECT_EQ("GET / HTTP/1.1\r\nAuthorization: Bearer t", unchanged);

    std::string masked("before|");
    DSCURLInfoHelper::HideSensitiveHeaders(
        "CONNECT h:1 HTTP/1.1\r\nAuthorization: Bearer t\r\nproxy-authorization: Basic cHJveHk=\r\n"
        "Accept: */*\r\nX-Authorization : not the same name",
        {"Authorization", "Proxy-Authorization"}, masked);
    EXPECT_EQ("before|CONNECT h:1 HTTP/1.1\r\nAuthorization: **********\nproxy-authorization: **********\n"
              "Accept: */*\r\nX-Authorization : not the same name\n",
        masked);
}

TEST(HttpHeaderMasking, ProxyCredentialsAlwaysHidden)
{
    // The HTTP library adds the proxy credentials itself; they are masked whatever names are given.
    const std::string block = "CONNECT h:443 HTTP/1.1\r\nHost: h:443\r\nProxy-Authorization: Basic cHg6c2VjcmV0\r\n"
                              "User-Agent: a\r\n\r\n";
    const std::string hidden = "CONNECT h:443 HTTP/1.1\r\nHost: h:443\r\nProxy-Authorization: **********\n"
                               "User-Agent: a\r\n\r\n";
    std::string none("stale");
    DSCURLInfoHelper::HideSensitiveHeaders(block, {}, none);
    EXPECT_EQ(hidden, none);
    std::string named;
    DSCURLInfoHelper::HideSensitiveHeaders(block, {"Authorization"}, named);
    EXPECT_EQ(hidden, named);
    std::string lower;
    DSCURLInfoHelper::HideSensitiveHeaders("PROXY-AUTHORIZATION: Basic eA==", {}, lower);
    EXPECT_EQ("PROXY-AUTHORIZATION: **********", lower);
    std::string empty("stale");
    DSCURLInfoHelper::HideSensitiveHeaders("", {}, empty);
    EXPECT_EQ("", empty);
}

TEST(HttpHeaderMasking, UrlCredentialsHidden)
{
    struct Case
    {
        const char* m_text;
        const char* m_shown;
    };
    const Case cases[] = {
        // A proxy variable the HTTP library reads is quoted as it is set: with a scheme or without,
        // with an '@' or a '/' in the password.
        {"Uses proxy env variable https_proxy == 'http://px:Se-cret@127.0.0.1:3128'\n",
            "Uses proxy env variable https_proxy == 'http://***@127.0.0.1:3128'\n"},
        {"Uses proxy env variable all_proxy == 'px:Se-cret@proxy:3128'",
            "Uses proxy env variable all_proxy == '***@proxy:3128'"},
        {"Uses proxy env variable HTTPS_PROXY == 'http://px:a/b@c@proxy'\n",
            "Uses proxy env variable HTTPS_PROXY == 'http://***@proxy'\n"},
        {"Uses proxy env variable no_proxy == 'localhost,127.0.0.1'\n",
            "Uses proxy env variable no_proxy == 'localhost,127.0.0.1'\n"},
        // URLs elsewhere: the user information of the authority only, not an '@' of the path.
        {"Connecting to http://u:p@h:80/x?y=z@w and https://h2/a@b\r\n",
            "Connecting to http://***@h:80/x?y=z@w and https://h2/a@b\r\n"},
        {"two lines: 'http://token@h'\nthen ftp://a:b@c", "two lines: 'http://***@h'\nthen ftp://***@c"},
        {"no URL at all", "no URL at all"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string shown("stale");
        DSCURLInfoHelper::HideUrlCredentials(c.m_text, shown);
        EXPECT_EQ(c.m_shown, shown) << c.m_text;
    }
}

TEST(HttpLibraryVersion, LoggedAtDebugOnly)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_TRUE(info);
    DsNetTest::MemoryLogger info4(Orvex::Support::LOG_INFO);
    DSCURLInfoHelper::LogCURLVersionInfo(&info4);
    EXPECT_TRUE(info4.Lines().empty());
    DsNetTest::MemoryLogger logger(Orvex::Support::LOG_DEBUG);
    DSCURLInfoHelper::LogCURLVersionInfo(&logger);
    const std::vector<std::string> lines = logger.Lines();
    ASSERT_EQ(4u + 22u + 8u, lines.size());
    EXPECT_EQ(std::string("DEBUG version: ") + info->version, lines[1]);
    EXPECT_EQ("DEBUG version_num: " + std::to_string(info->version_num), lines[2]);
    EXPECT_EQ(std::string("DEBUG CURL_VERSION_SSL: ") + ((info->features & CURL_VERSION_SSL) ? "ENABLED" : "DISABLED"),
        lines[6]);
    EXPECT_EQ(std::string("DEBUG CURL_VERSION_HTTPS_PROXY: ") +
                  ((info->features & CURL_VERSION_HTTPS_PROXY) ? "ENABLED" : "DISABLED"),
        lines[25]);
    EXPECT_EQ(std::string("DEBUG ssl_version: ") + info->ssl_version, lines[26]);
}

class TestClient : public AbstractHTTPClient
{
public:
    using AbstractHTTPClient::AbstractHTTPClient;
    void Execute(IHTTPRequest&, IHTTPResponse&) override {}
    void SetupProxy() override {}
    void SetupSSL() override {}
    void URLEncode(const std::string& in_text, std::string& out_text) override { out_text = in_text; }
    void Reset() override {}
    bool Interrupted() const { return m_isInterrupted.load(); }
    const std::string& UserAgent() const { return m_userAgent; }
    const DSSSLSettings& Ssl() const { return m_sslSettings; }
    const std::shared_ptr<Proxy>& ProxyOf() const { return m_proxy; }
};

TEST(HttpClient, ConfigurationIsCopiedProxyShared)
{
    TestClient plain(nullptr);
    EXPECT_EQ(200, plain.GetLastHTTPErrorCode());
    EXPECT_EQ(DSMinTLSVersion::TLS_1_2, plain.Ssl().m_minTlsVersion);
    EXPECT_TRUE(plain.Ssl().m_enableErrorMessageStandardization);
    EXPECT_FALSE(plain.ProxyOf());

    HTTPClientConfig config;
    config.m_proxy = std::make_shared<Proxy>("h", 1);
    config.m_sslSettings.m_minTlsVersion = DSMinTLSVersion::TLS_1_3;
    TestClient client(nullptr, config);
    EXPECT_EQ(config.m_proxy.get(), client.ProxyOf().get());
    EXPECT_EQ(DSMinTLSVersion::TLS_1_3, client.Ssl().m_minTlsVersion);
    client.SetUserAgent("agent/1");
    client.InterruptResponse();
    EXPECT_EQ("agent/1", client.UserAgent());
    EXPECT_TRUE(client.Interrupted());
}

TEST(HttpRequestBody, ArrayStringifiesCompactly)
{
    DSRequestBodyArray body;
    DSJsonValue& array = body.GetRequestValue();
    ASSERT_TRUE(array.IsArray());
    rapidjson::CrtAllocator allocator;
    array.PushBack(DSJsonValue(1), allocator);
    array.PushBack(DSJsonValue("two \"q\"", allocator), allocator);
    DSJsonValue object(rapidjson::kObjectType);
    object.AddMember(DSJsonValue("k", allocator), DSJsonValue(true), allocator);
    array.PushBack(object, allocator);
    EXPECT_EQ("[1,\"two \\\"q\\\"\",{\"k\":true}]", DSRapidJSONUtils::StringifyValue(array));
}

} // namespace
