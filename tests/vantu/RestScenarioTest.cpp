// The REST transport end to end against the local stand-in: the real client manager, pool, API
// clients and libcurl over TLS, with canned answers per route and the stand-in's journal as the
// record of what was sent.

#include "RestTestSupport.h"

#include "DSI/DSILogger.h"

#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::DriverSupport::HTTPRequestType;
using Orvex::Support::ErrorException;
using RestTest::JournalRequest;
using RestTest::StandIn;
using RestTest::StandInAuth;
using RestTest::TestRequest;

namespace {

const char* const REST_SERVICE = "corvanta";

std::string Key(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Gives an empty string when the error carries no parameters, so a comparison fails cleanly
// instead of indexing an empty list.
std::string FirstParam(const ErrorException& in_error)
{
    const auto& params = in_error.GetMessageParams();
    return params.empty() ? std::string() : params[0].GetAsUTF8();
}

class RestScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        m_auth = std::make_shared<StandInAuth>();
        m_manager.reset(new VClientManager(m_auth, *m_settings, nullptr));
    }

    // Canned answers (a JSON array) for every method below the resource path of this case.
    void Play(const std::string& in_resource, const std::string& in_answers)
    {
        // The JSON is joined as plain text with no escaping: in_answers must already be a valid
        // array, brackets included, and in_resource must hold no quotes or backslashes.
        StandIn::Get().AddScenario(std::string("{\"service\": \"corvanta\", \"auth\": true, \"path_prefix\": \"") +
            Path(in_resource) + "\", \"answers\": " + in_answers + "}");
    }

    static std::string Path(const std::string& in_resource) { return "/corvanta/v2/" + in_resource; }

    std::vector<JournalRequest> Sent(const std::string& in_resource) const
    {
        return StandIn::Get().Requests(m_mark, REST_SERVICE, Path(in_resource));
    }

    // Journal position at the start of the case. Sent looks only at later entries, and
    // Cancellation also uses it to build its gate name.
    int m_mark = 0;
    // Members are destroyed in reverse order, so the manager goes first, while the settings and
    // the auth object it was built from still exist. Keep m_manager last.
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<StandInAuth> m_auth;
    std::unique_ptr<VClientManager> m_manager;
};

// StatusScenarios looks for the "kind" member in the parsed document of each row that ends in a
// 200 without an exception, so success answers used there need it.
const std::string OK_JSON = "{\"status\": 200, \"json\": {\"kind\": \"ok\"}}";

// A success whose body breaks off inside an object.
const std::string UNREADABLE_OK = "{\"status\": 200, \"body\": \"{\\\"schema\\\": {\\\"fields\\\": [{\\\"name\\\":\"}";

// Builds one canned error answer, with in_status used both as the HTTP status and as the code
// inside the body. The reason matters as much as the status: a 400 with "resourceInUse" is tried
// again, while a 400 with "invalid" ends after one request.
std::string Error(int in_status, const char* in_reason, const char* in_message = "m")
{
    return "{\"status\": " + std::to_string(in_status) + ", \"json\": {\"error\": {\"code\": " +
        std::to_string(in_status) + ", \"message\": \"" + in_message + "\", \"errors\": [{\"reason\": \"" + in_reason +
        "\", \"message\": \"em\"}]}}}";
}

// Joins the copies with commas but adds no brackets, so that callers can append other answers: "["
// + Times(x, 2) + ", " + y + "]" gives [x, x, y]. A count of 0 gives an empty string, which would
// leave a stray comma in such a list.
std::string Times(const std::string& in_answer, int in_count)
{
    std::string list;
    for (int i = 0; i < in_count; ++i)
    {
        list += (list.empty() ? "" : ", ") + in_answer;
    }
    return list;
}

// Status scenarios: what the service answers, what the caller sees, how many requests went out.
TEST_F(RestScenario, StatusScenarios)
{
    struct Case
    {
        const char* m_name;
        std::string m_answers;
        std::string m_errorKey; // empty: no exception
        // Checked only when no exception is expected, since a call that throws returns nothing.
        bool m_result;
        std::uint16_t m_status;
        std::size_t m_requests;
        // Refreshes caused by this row alone, measured as the difference in the refresh count
        // around the call.
        int m_extraGrants;
    };
    // The rows fix the retry rules. A 401 is tried once more with a new token, and a second 401 is
    // an error. A 503, or a 200 that can't be parsed, gets at most five attempts;
    // "unreadable-five" queues a sixth, good answer to show that it is not fetched. Five 503s with
    // a JSON body end in a plain false, but with an HTML body in a parse exception. An empty 200
    // is tried again, whereas a 204 counts as success at once, and a 201 is an error.
    const std::vector<Case> cases = {
        {"unauthorized-then-ok", "[" + Error(401, "authError") + ", " + OK_JSON + "]", "", true, 200, 2, 1},
        {"unauthorized-twice", "[" + Times(Error(401, "authError"), 2) + "]", "VHttpError", false, 401, 2, 1},
        {"unavailable-twice-then-ok", "[" + Times(Error(503, "backendError"), 2) + ", " + OK_JSON + "]", "", true,
            200, 3, 0},
        {"unavailable-five-json", "[" + Times(Error(503, "backendError"), 5) + "]", "", false, 503, 5, 0},
        {"unavailable-five-html", "[" + Times("{\"status\": 503, \"body\": \"<html>down</html>\"}", 5) + "]",
            "DSkParseErrorValueInvalid", false, 503, 5, 0},
        {"in-use-then-ok", "[" + Error(400, "resourceInUse") + ", " + OK_JSON + "]", "", true, 200, 2, 0},
        {"bad-request", "[" + Error(400, "invalid") + "]", "VHttpError", false, 400, 1, 0},
        {"not-found-json", "[" + Error(404, "notFound") + "]", "VHttpError", false, 404, 1, 0},
        {"not-found-html", "[{\"status\": 404, \"body\": \"<html/>\"}]", "VHttpError", false, 404, 1, 0},
        {"no-content", "[{\"status\": 204}]", "", true, 204, 1, 0},
        {"empty-then-json", "[{\"status\": 200, \"body\": \"\"}, " + OK_JSON + "]", "", true, 200, 2, 0},
        {"unreadable-twice-then-ok", "[" + Times(UNREADABLE_OK, 2) + ", " + OK_JSON + "]", "", true, 200, 3, 0},
        {"unreadable-five", "[" + Times(UNREADABLE_OK, 5) + ", " + OK_JSON + "]", "DSkParseErrorValueInvalid",
            false, 200, 5, 0},
        {"created", "[{\"status\": 201, \"json\": {}}]", "VHttpError", false, 201, 1, 0},
        {"gzip", "[{\"status\": 200, \"json\": {\"kind\": \"zipped\"}, \"gzip\": true}]", "", true, 200, 1, 0},
    };
    // Gets the first credential before the loop. Otherwise its grant would fall into the first
    // row's count, which would then read 2 instead of 1.
    m_auth->GetAuthCredentials(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Scenarios are cleared only in SetUp, so each row needs a path of its own to keep its
        // answers and journal entries apart from those of the other rows.
        const std::string resource = std::string("projects/rest/queries/") + c.m_name;
        Play(resource, c.m_answers);
        const int grantsBefore = m_auth->GetRefreshCount();
        TestRequest request(HTTPRequestType::HTTP_GET, resource);
        VHTTPResponse response(nullptr, request);
        // Stays empty when nothing is thrown, which is how the table marks a row without an
        // exception.
        std::string key;
        bool result = false;
        try
        {
            result = m_manager->ExecuteRetriable(request, response);
        }
        catch (const ErrorException& e)
        {
            key = Key(e);
        }
        EXPECT_EQ(c.m_errorKey, key);
        if (c.m_errorKey.empty())
        {
            EXPECT_EQ(c.m_result, result);
        }
        // The response keeps its code even when the call throws: "unreadable-five" ends in an
        // exception with the code still at 200.
        EXPECT_EQ(c.m_status, response.GetResponseCode());
        const std::vector<JournalRequest> sent = Sent(resource);
        EXPECT_EQ(c.m_requests, sent.size());
        EXPECT_EQ(c.m_extraGrants, m_auth->GetRefreshCount() - grantsBefore);
        // The count check above does not stop the test, so the size is tested again here before
        // sent[0] and sent[1] are read.
        if ((1 == c.m_extraGrants) && (2 == sent.size()))
        {
            EXPECT_NE(sent[0].m_token, sent[1].m_token) << "the resend carries the freshly granted token";
            EXPECT_EQ("Bearer " + m_auth->GetToken(), sent[1].Header("Authorization"));
        }
        // Leaves out the 204 row, which has no document to look into. For the "gzip" row, finding
        // "kind" shows that the body was unpacked before it was parsed.
        if (c.m_errorKey.empty() && (200 == c.m_status))
        {
            std::string kind;
            EXPECT_TRUE(response.IsParsed());
            EXPECT_TRUE(response.GetDocument().HasMember("kind"));
        }
    }
}

// The table above checks only the key of a 404 with an HTML body. This case fixes the text, which
// must name the full URL that was asked for. Only VHttpErrorException is caught, so an error of
// another type fails the test as well.
TEST_F(RestScenario, NotFoundWithoutJsonNamesTheService)
{
    const std::string resource = "projects/rest/queries/not-found-named";
    Play(resource, "[{\"status\": 404, \"body\": \"<html/>\"}]");
    TestRequest request(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse response(nullptr, request);
    try
    {
        m_manager->ExecuteRetriable(request, response);
        // Reached only when the call returns. Without it, a call that wrongly succeeds would pass,
        // because the checks sit in the catch block.
        ADD_FAILURE() << "no error";
    }
    catch (const VHttpErrorException& e)
    {
        EXPECT_EQ("( Service {" + StandIn::Get().GetRestEndpoint() + "/corvanta/v2/" + resource + "} not found).",
            e.GetErrorMessage());
    }
}

TEST_F(RestScenario, PersistentServerErrorWithoutTimeoutEndsAfterThreeHundredMilliseconds)
{
    // The change comes after SetUp has built m_manager, so this case relies on the manager seeing
    // later changes to the settings object it was given.
    m_settings->m_timeoutMs = 0;
    const std::string resource = "projects/rest/queries/internal-forever";
    Play(resource, "[" + Times(Error(500, "backendError", "boom"), 40) + "]");
    TestRequest request(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse response(nullptr, request);
    const auto start = std::chrono::steady_clock::now();
    try
    {
        m_manager->ExecuteRetriable(request, response);
        ADD_FAILURE() << "no time-out";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VOperationTimedOut", Key(e));
        // The time-out error must carry the last failure: the 500 and the message "boom" from the
        // canned body.
        EXPECT_EQ("Error happened in ExecuteRetriable. Error Code:500. Error Message:boom", FirstParam(e));
    }
    // The bound sits 50 ms below the 300 in the test's name to leave room for timing. The number
    // of requests that fit in this span also varies, so it is checked only as an upper limit.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_LE(Sent(resource).size(), 5u);
}

// With the same zero time-out, an unreadable 200 is held by the attempt count and not by the 300
// ms that end a repeated 500. The waits add up to 250 + 500 + 1000 + 2000 = 3750 ms; 85 per cent
// of that is 3187.5, rounded down to the 3180 checked below.
TEST_F(RestScenario, UnreadableSuccessWithoutTimeoutWaitsAndEndsAfterFiveAttempts)
{
    m_settings->m_timeoutMs = 0;
    const std::string resource = "projects/rest/queries/unreadable-forever";
    Play(resource, "[" + Times(UNREADABLE_OK, 40) + "]");
    TestRequest request(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse response(nullptr, request);
    const auto start = std::chrono::steady_clock::now();
    try
    {
        m_manager->ExecuteRetriable(request, response);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSkParseErrorValueInvalid", Key(e));
    }
    // Four waits of the back-off, each at least 85 per cent of 250, 500, 1000 and 2000 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3180));
    EXPECT_EQ(5u, Sent(resource).size());
}

// The socket listens but accept is never called. The kernel still completes the TCP connection
// from the backlog, so the client connects and then waits for a TLS reply that does not come.
TEST_F(RestScenario, AnOwnLimitBelowTheConnectTimeOutIsNotReportedAsIt)
{
    // The link is taken but the TLS handshake is never answered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_LE(0, listener);
    // The zeroed structure leaves the port at 0, which makes bind pick a free one. getsockname
    // then reads back the chosen port for the URL.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, ::listen(listener, 4));
    ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
    std::unique_ptr<VantuSettings> settings =
        StandIn::Get().MakeSettings("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    // The case means something only if the connect time-out is longer than the request's own 300
    // ms. Otherwise the connect limit could run out first.
    ASSERT_LT(300, settings->m_connectTimeoutMs);
    VClientManager silent(m_auth, *settings, nullptr);
    TestRequest request(HTTPRequestType::HTTP_POST, "projects/rest/queries/handshake");
    request.SetTimeout(300);
    VHTTPResponse response(nullptr, request);
    try
    {
        silent.ExecuteRetriable(request, response);
        ADD_FAILURE() << "no time-out";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VTransferTimedOut", Key(e));
        EXPECT_NE(std::string::npos, FirstParam(e).find("queries/handshake")) << FirstParam(e);
    }
    ::close(listener);
}

TEST_F(RestScenario, WhatIsSent)
{
    const std::string resource = "projects/rest/queries/sent";
    // The scenario answers every method on the path from one list, so the four requests below need
    // four answers.
    Play(resource, "[" + Times(OK_JSON, 4) + "]");

    TestRequest get(HTTPRequestType::HTTP_GET, resource);
    get.AddParameter("maxResults", "10");
    // The space, ampersand and equals sign must be encoded, or the value would split into further
    // parameters. The expected query has them as "+", "%26" and "%3d", with lower-case hex digits.
    get.AddParameter("pageToken", "a b&c=d");
    VHTTPResponse getResponse(nullptr, get);
    EXPECT_TRUE(m_manager->ExecuteRetriable(get, getResponse));

    // A POST without a body must still announce a Content-Length of 0.
    TestRequest post(HTTPRequestType::HTTP_POST, resource);
    VHTTPResponse postResponse(nullptr, post);
    EXPECT_TRUE(m_manager->ExecuteRetriable(post, postResponse));

    TestRequest put(HTTPRequestType::HTTP_PUT, resource);
    put.SetBody("{\"x\":1}");
    VHTTPResponse putResponse(nullptr, put);
    EXPECT_TRUE(m_manager->ExecuteRetriable(put, putResponse));

    TestRequest del(HTTPRequestType::HTTP_DELETE, resource);
    VHTTPResponse delResponse(nullptr, del);
    EXPECT_TRUE(m_manager->ExecuteRetriable(del, delResponse));

    const std::vector<JournalRequest> sent = Sent(resource);
    // Fatal on purpose, because the checks below index up to sent[3].
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ("GET", sent[0].m_method);
    EXPECT_EQ("maxResults=10&pageToken=a+b%26c%3dd", sent[0].m_query);
    EXPECT_EQ("POST", sent[1].m_method);
    EXPECT_EQ("0", sent[1].Header("Content-Length"));
    EXPECT_EQ("", sent[1].m_body);
    EXPECT_EQ("PUT", sent[2].m_method);
    EXPECT_EQ("{\"x\":1}", sent[2].m_body);
    EXPECT_EQ("DELETE", sent[3].m_method);
    for (const JournalRequest& request : sent)
    {
        EXPECT_EQ(Path(resource), request.m_path);
        EXPECT_EQ("application/json", request.Header("Content-Type"));
        EXPECT_EQ("Bearer " + m_auth->GetToken(), request.Header("Authorization"));
        EXPECT_EQ(VUtilities::GetUserAgentString(), request.Header("User-Agent"));
        EXPECT_NE(std::string::npos, request.Header("Accept-Encoding").find("gzip"));
        // One client, kept alive: every request on the first connection.
        EXPECT_EQ(sent[0].m_conn, request.m_conn);
    }
    // The requests run one after another, and each gives its client back before the next starts,
    // so the pool never needs a second one.
    EXPECT_EQ(1u, m_manager->GetIdleClientCount());
    EXPECT_EQ(1, m_auth->GetRefreshCount()) << "a valid credential is reused";
}

TEST_F(RestScenario, TransportFailures)
{
    // The answer comes later than the request's own time-out allows.
    const std::string slow = "projects/rest/queries/too-slow";
    // The delay is ten times the 300 ms the request allows, so the time-out is what ends the
    // transfer.
    Play(slow, "[{\"status\": 200, \"json\": {}, \"delay_ms\": 3000}]");
    // A request that may change something is not sent again after a failed transfer.
    TestRequest timed(HTTPRequestType::HTTP_POST, slow);
    timed.SetTimeout(300);
    VHTTPResponse timedResponse(nullptr, timed);
    try
    {
        m_manager->ExecuteRetriable(timed, timedResponse);
        ADD_FAILURE() << "no time-out";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VTransferTimedOut", Key(e));
        EXPECT_NE(std::string::npos, FirstParam(e).find(slow)) << FirstParam(e);
    }
    // The code reads 200 although the transfer timed out, so the response code alone does not tell
    // a caller that the exchange succeeded.
    EXPECT_EQ(200, timedResponse.GetResponseCode());
    EXPECT_EQ(0u, m_manager->GetIdleClientCount()) << "a client whose exchange threw is not kept";

    // The connection closes in the middle of the body.
    const std::string cut = "projects/rest/queries/cut-off";
    Play(cut, "[{\"status\": 200, \"json\": {\"rows\": \"0123456789012345678901234567890123456789\"}, "
              "\"cut_after\": 10}]");
    TestRequest cutRequest(HTTPRequestType::HTTP_POST, cut);
    VHTTPResponse cutResponse(nullptr, cutRequest);
    try
    {
        m_manager->ExecuteRetriable(cutRequest, cutResponse);
        ADD_FAILURE() << "no transfer error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VLinkFailed", Key(e));
        // A broken link also has to carry the communication-failure state, not just its message
        // key.
        EXPECT_EQ(Orvex::Support::DIAG_COMM_LINK_FAILURE, e.GetStateKey());
        EXPECT_NE(std::string::npos, FirstParam(e).find(cut)) << FirstParam(e);
    }
    EXPECT_EQ(1u, Sent(cut).size());

    // Nobody listens.
    std::unique_ptr<VantuSettings> refusedSettings = StandIn::Get().MakeSettings(StandIn::Get().GetRefusedUrl());
    VClientManager refused(m_auth, *refusedSettings, nullptr);
    TestRequest nowhere(HTTPRequestType::HTTP_POST, "projects/rest/queries/refused");
    VHTTPResponse nowhereResponse(nullptr, nowhere);
    try
    {
        refused.ExecuteRetriable(nowhere, nowhereResponse);
        ADD_FAILURE() << "no connect error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VLinkFailed", Key(e));
        EXPECT_NE(std::string::npos, FirstParam(e).find("queries/refused")) << FirstParam(e);
    }

    // No method: refused before anything is sent.
    const std::string none = "projects/rest/queries/no-method";
    TestRequest noMethod(HTTPRequestType::HTTP_REQUEST_NONE, none);
    VHTTPResponse noMethodResponse(nullptr, noMethod);
    try
    {
        m_manager->ExecuteRetriable(noMethod, noMethodResponse);
        ADD_FAILURE() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VUnknownRequestType", Key(e));
        EXPECT_EQ("0", FirstParam(e));
    }
    // An empty journal shows that the request was turned down before it reached the network.
    EXPECT_TRUE(Sent(none).empty());
}

TEST_F(RestScenario, Cancellation)
{
    // Cancelled before the call: nothing taken, nothing refreshed.
    TestRequest early(HTTPRequestType::HTTP_GET, "projects/rest/queries/cancel-early");
    VHTTPResponse earlyResponse(nullptr, early);
    early.Cancel();
    // A cancelled call returns true and does not throw, so callers must check IsInterrupted before
    // using the response.
    EXPECT_TRUE(m_manager->ExecuteRetriable(early, earlyResponse));
    EXPECT_TRUE(earlyResponse.IsInterrupted());
    EXPECT_EQ(0u, m_manager->GetIdleClientCount());
    EXPECT_EQ(0, m_auth->GetRefreshCount());

    // Cancelled from another thread while the answer is held at the stand-in (its request is in the
    // journal): takes effect right after the exchange.
    const std::string resource = "projects/rest/queries/cancel-slow";
    const std::string gate = "cancel-" + std::to_string(m_mark);
    // Without the cancel, the 503 would be tried again and the second answer taken. A single
    // journal entry therefore shows that the cancel stopped the retry.
    Play(resource, "[{\"status\": 503, \"json\": {}, \"hold\": \"" + gate + "\"}, " + OK_JSON + "]");
    m_auth->GetAuthCredentials(false);
    TestRequest request(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse response(nullptr, request);
    // The order matters: wait until the request is in the journal, cancel, and only then open the
    // gate. If the gate opened first, the 503 could arrive and a second attempt start before the
    // cancel. A failed wait is not fatal, so the gate is still opened and the main thread is not
    // left hanging on it.
    std::thread canceller([&]() {
        EXPECT_TRUE(RestTest::WaitFor([&] { return !Sent(resource).empty(); }));
        request.Cancel();
        StandIn::Get().Admin("/gate", "{\"name\": \"" + gate + "\", \"open\": true}");
    });
    bool result = false;
    // An exception must not skip the join below, since destroying a thread that is still joinable
    // ends the process.
    EXPECT_NO_THROW(result = m_manager->ExecuteRetriable(request, response));
    canceller.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(response.IsInterrupted());
    EXPECT_EQ(1u, Sent(resource).size()) << "no second attempt";
    EXPECT_EQ(1u, m_manager->GetIdleClientCount()) << "the client went back to the pool";
    // Asking an interrupted response for a retry decision is where the cancellation turns into an
    // exception.
    EXPECT_THROW(response.DecideRetryOrThrow(), Orvex::VantuApiExceptions::VTaskCancelledException);
}

TEST_F(RestScenario, TwoThreadsOnAnEmptyPoolMakeTwoClientsThatAreReused)
{
    const std::string resource = "projects/rest/queries/pool";
    // The first two answers take 600 ms, so the two exchanges overlap and the second thread finds
    // no idle client. The list covers 2 + 28 = 30 requests: two concurrent, four in sequence and 8
    // * 3 = 24 from the last group.
    Play(resource, "[" + Times("{\"status\": 200, \"json\": {}, \"delay_ms\": 600}", 2) + ", " + Times(OK_JSON, 28) +
        "]");
    m_manager->Authenticate();
    // Each run has its own request and response; the threads share only the manager.
    const auto run = [this, &resource]() {
        TestRequest request(HTTPRequestType::HTTP_GET, resource);
        VHTTPResponse response(nullptr, request);
        EXPECT_TRUE(m_manager->ExecuteRetriable(request, response));
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();
    EXPECT_EQ(2u, m_manager->GetIdleClientCount());
    for (int i = 0; i < 4; ++i)
    {
        run();
    }
    EXPECT_EQ(2u, m_manager->GetIdleClientCount());
    // Eight threads, three requests each: never more connections than clients in the pool.
    std::vector<std::thread> many;
    for (int t = 0; t < 8; ++t)
    {
        many.emplace_back([&run]() {
            for (int i = 0; i < 3; ++i)
            {
                run();
            }
        });
    }
    for (std::thread& thread : many)
    {
        thread.join();
    }
    const std::vector<JournalRequest> all = Sent(resource);
    ASSERT_EQ(30u, all.size());
    std::set<std::string> connections;
    for (const JournalRequest& request : all)
    {
        connections.insert(request.m_conn);
    }
    // Once all threads have joined, every client is idle again, so the idle count stands for all
    // clients made. At most eight threads run at a time, hence the limit of 8.
    EXPECT_LE(connections.size(), m_manager->GetIdleClientCount());
    EXPECT_LE(m_manager->GetIdleClientCount(), 8u);

    // The first six entries are the two concurrent requests followed by the four sequential ones,
    // because each group finishes before the next starts.
    const std::vector<JournalRequest> sent(all.begin(), all.begin() + 6);
    ASSERT_EQ(6u, sent.size());
    const std::set<std::string> concurrent = {sent[0].m_conn, sent[1].m_conn};
    EXPECT_EQ(2u, concurrent.size()) << "two connections for two concurrent exchanges";
    for (std::size_t i = 2; i < sent.size(); ++i)
    {
        EXPECT_EQ(1u, concurrent.count(sent[i].m_conn)) << "request " << i << " reuses a pooled connection";
    }
}

// Each 401 is held back for 1000 ms so that all four requests leave with the old token before any
// thread learns that it was refused. A shorter delay could let a late thread start with the new
// token and never see a 401.
TEST_F(RestScenario, ThreadsThatMeetA401ShareOneRefresh)
{
    // Four requests leave with the same token and all meet a 401: one refresh serves every retry.
    const std::string resource = "projects/rest/queries/shared-refresh";
    const std::string unauthorized = "{\"status\": 401, \"delay_ms\": 1000, \"json\": {\"error\": {\"code\": 401, "
        "\"message\": \"m\", \"errors\": [{\"reason\": \"authError\", \"message\": \"em\"}]}}}";
    // Written out instead of calling Play: it uses the "path" key in place of "path_prefix" and
    // leaves out the "auth" flag.
    StandIn::Get().AddScenario(std::string("{\"service\": \"corvanta\", \"path\": \"") + Path(resource) +
        "\", \"answers\": [" + Times(unauthorized, 4) + ", " + Times(OK_JSON, 4) + "]}");
    ASSERT_TRUE(m_manager->Authenticate());
    std::atomic<int> ready(0);
    const auto run = [this, &resource, &ready]() {
        TestRequest request(HTTPRequestType::HTTP_GET, resource);
        VHTTPResponse response(nullptr, request);
        ++ready;
        // Holds the threads until all four are ready, so that they start almost together. The 4
        // must match the number of threads started below, or they would spin forever.
        while (ready.load() < 4)
        {
            std::this_thread::yield();
        }
        EXPECT_TRUE(m_manager->ExecuteRetriable(request, response));
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(run);
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(2, m_auth->GetRefreshCount()) << "the connect's grant and one shared refresh";
    const std::vector<JournalRequest> sent = Sent(resource);
    ASSERT_EQ(8u, sent.size());
    // Entries 0 to 3 are the refused attempts and 4 to 7 the retries, which must all carry the one
    // token that is now current.
    for (std::size_t i = 4; i < sent.size(); ++i)
    {
        std::string bearer;
        for (const auto& header : sent[i].m_headers)
        {
            if (header.first == "Authorization")
            {
                bearer = header.second;
            }
        }
        EXPECT_EQ("Bearer " + m_auth->GetToken(), bearer) << "retry " << i;
    }
}

// Unlike ExecuteRetriable, which reuses a valid credential, each Authenticate call fetches a new
// one: two calls, two refreshes.
TEST_F(RestScenario, AuthenticateForcesAGrant)
{
    EXPECT_TRUE(m_manager->Authenticate());
    EXPECT_TRUE(m_manager->Authenticate());
    EXPECT_EQ(2, m_auth->GetRefreshCount());
}

// Keeps every line it is given.
class MemoryLogger : public Orvex::DSI::DSILogger
{
public:
    explicit MemoryLogger(Orvex::Support::LogLevel in_level) : Orvex::DSI::DSILogger(in_level, "") {}

    // Formats into a local buffer and takes the lock only to append, so threads that log at once
    // do not mix their lines. A message longer than 16383 characters is cut off.
    void LogLine(Orvex::Support::LogLevel, const char*, const char*, const char*, const char* in_format,
                 va_list& in_args) override
    {
        char buffer[16384];
        va_list copy;
        // vsnprintf uses up the list it is given, so it works on a copy and the caller's in_args
        // stays usable.
        va_copy(copy, in_args);
        std::vsnprintf(buffer, sizeof(buffer), in_format, copy);
        va_end(copy);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += buffer;
        m_text += "\n";
    }

    // Returns a copy made under the lock, so the caller can search it while other threads go on
    // logging.
    std::string Text()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

TEST_F(RestScenario, DebugOutputMasksTheCredentialAndShowsOnlyBodySizes)
{
    const std::string resource = "projects/rest/queries/debug-log";
    Play(resource, "[" + Times(OK_JSON, 2) + "]");
    struct Case
    {
        Orvex::Support::LogLevel m_level;
        bool m_debugOutput;
    };
    // The header trace must show up at debug level and be absent at info level, while the token
    // and the body text must be absent at both. Each pass uses one of the two queued answers.
    for (const Case& c : {Case{Orvex::Support::LOG_DEBUG, true}, Case{Orvex::Support::LOG_INFO, false}})
    {
        MemoryLogger logger(c.m_level);
        // Declared after the logger, so the manager is destroyed first and its log pointer stays
        // valid for its whole life.
        VClientManager manager(m_auth, *m_settings, &logger);
        TestRequest request(HTTPRequestType::HTTP_POST, resource);
        request.SetBody("{\"secretBody\":1}");
        VHTTPResponse response(nullptr, request);
        EXPECT_TRUE(manager.ExecuteRetriable(request, response));
        const std::string text = logger.Text();
        SCOPED_TRACE(text);
        EXPECT_EQ(c.m_debugOutput, std::string::npos != text.find("Info type: CURLINFO_HEADER_OUT"));
        EXPECT_EQ(c.m_debugOutput, std::string::npos != text.find("Authorization: **********"));
        EXPECT_EQ(std::string::npos, text.find(m_auth->GetToken())) << "the token never reaches the log";
        EXPECT_EQ(std::string::npos, text.find("secretBody")) << "bodies appear only as sizes";
    }
}

TEST_F(RestScenario, ThroughTheProxyWithBasicAuthentication)
{
    const std::string resource = "projects/rest/queries/proxied";
    Play(resource, "[" + OK_JSON + "]");
    // The proxy is set before a new manager is built from the settings; the fixture's own manager
    // is not used in this case.
    m_settings->m_proxy = StandIn::Get().MakeProxy();
    VClientManager manager(m_auth, *m_settings, nullptr);
    TestRequest request(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse response(nullptr, request);
    EXPECT_TRUE(manager.ExecuteRetriable(request, response));
    EXPECT_EQ(1u, Sent(resource).size());
    const std::vector<JournalRequest> tunnels = StandIn::Get().Requests(m_mark, "", "", "proxy");
    ASSERT_EQ(1u, tunnels.size());
    EXPECT_EQ("CONNECT", tunnels[0].m_method);
    EXPECT_EQ(200, tunnels[0].m_status);
    EXPECT_EQ("Basic dTp3", tunnels[0].Header("Proxy-Authorization")) << "u:w";

    // A wrong password: the proxy refuses the tunnel and the first attempt fails.
    m_settings->m_proxy = StandIn::Get().MakeProxy("wrong");
    VClientManager refused(m_auth, *m_settings, nullptr);
    // A GET, so the single extra tunnel below is owed to the refusal itself and not to the rule
    // that keeps a failed POST from being sent again.
    TestRequest again(HTTPRequestType::HTTP_GET, resource);
    VHTTPResponse againResponse(nullptr, again);
    try
    {
        refused.ExecuteRetriable(again, againResponse);
        ADD_FAILURE() << "the proxy let a wrong password through";
    }
    catch (const ErrorException& e)
    {
        // libcurl reports the refused tunnel as no more than a receive error: the error says that
        // the proxy refused the credentials, and names it.
        EXPECT_EQ("ProxyAuthRefused", Key(e));
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ(m_settings->m_proxy->GetHost() + ":" + std::to_string(m_settings->m_proxy->GetPort()),
            e.GetMessageParams()[0].GetAsUTF8());
    }
    // Still the one request from the first half: the second never got past the proxy to the
    // service.
    EXPECT_EQ(1u, Sent(resource).size());
    EXPECT_EQ(2u, StandIn::Get().Requests(m_mark, "", "", "proxy").size()) << "a refused tunnel is not tried again";
}

} // namespace
