// The REST transport: requests per second and the per-call latency (p50, p99) of the retry loop at
// 1, 8 and 32 threads against an in-process HTTP/1.1 keep-alive server on loopback, set against a
// bare API-client exchange on the same server, once with one client per thread and once with the
// clients passed round the threads in the pool's order (taken from the front, put back at the
// back). Against the second, the difference is the loop's own cost (back-offs, credential and pool
// locks, response reset and post-processing); the first is faster on loopback only because each
// thread keeps talking to the same server thread. Also the parse of a 10 MB result page through the
// response's post-processing.
#include <benchmark/benchmark.h>

#include "Source/Core/VantuSettings.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/ServiceUris.h"

// The stand-in helper of the tests; ORVEX_SOURCE_DIR comes from the build.
#include "../tests/vantu/RestTestSupport.h"
#include "BenchSize.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::DriverSupport::HTTPContentType;
using Orvex::DriverSupport::HTTPRequestType;

namespace {

const std::string BODY = "{\"kind\":\"corvanta#queryResponse\",\"jobComplete\":true,\"totalRows\":\"1\"}";

// Answers every request with the same small JSON document, keeping connections alive.
class LoopbackServer
{
public:
    // Binds, listens and reads back the port before the accepting thread starts, so Url() is valid
    // once the constructor returns and a client can connect at once: the kernel queues connections
    // on a listening socket even before accept is called.
    LoopbackServer() : m_stop(false)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below then overwrites the address
        // with the chosen one.
        address.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 128);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, in the body: by then all the members are constructed, including the mutex
        // and vectors declared after m_acceptor, which Accept uses.
        m_acceptor = std::thread([this]() { Accept(); });
    }

    // The order matters. Shutting the listener down wakes the blocked accept, and the acceptor is
    // joined before the lock is taken because Accept needs that lock to record a connection. After
    // that join no worker can be added, so the two loops see the full lists. Shutting a connection
    // down makes its recv return, which ends Serve and lets the join finish. Holding the lock
    // while joining cannot deadlock, since Serve never takes it.
    ~LoopbackServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int fd : m_connections)
        {
            ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& worker : m_workers)
        {
            worker.join();
        }
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    void Accept()
    {
        while (!m_stop)
        {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
            {
                return;
            }
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            // Taken after accept returns, so the lock is not held while waiting for a client.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(fd);
            // The descriptor is captured by value because fd goes out of scope at the end of this
            // pass, while the worker lives on.
            m_workers.emplace_back([fd]() { Serve(fd); });
        }
    }

    // Runs on one thread per connection and uses no member, so it needs no lock. It returns when
    // the peer closes, when recv fails or when the destructor shuts the socket down.
    static void Serve(int in_fd)
    {
        // Built once per connection. Content-Length must match the body exactly: on a connection
        // that stays open it is how the client knows where the answer ends.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
            std::to_string(BODY.size()) + "\r\n\r\n" + BODY;
        // Keeps what has arrived but not yet been answered, so a header block split over two recv
        // calls is still found once its rest comes in.
        std::string pending;
        char buffer[8192];
        for (;;)
        {
            const ssize_t count = ::recv(in_fd, buffer, sizeof(buffer), 0);
            if (count <= 0)
            {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(count));
            std::string::size_type end;
            // A blank line counts as the end of a request, which holds for requests without a
            // body, such as the GETs sent here. Two header blocks arriving in one recv give two
            // passes and two answers. The 4 added below is the length of the terminator itself;
            // bytes after it stay for the next pass.
            while (std::string::npos != (end = pending.find("\r\n\r\n")))
            {
                pending.erase(0, end + 4);
                // MSG_NOSIGNAL turns a write to a closed connection into an error return;
                // otherwise SIGPIPE would end the whole benchmark process.
                if (::send(in_fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0)
                {
                    ::close(in_fd);
                    return;
                }
            }
        }
        ::close(in_fd);
    }

    int m_listener;
    // In host byte order, after ntohs; written once in the constructor, before any other thread
    // exists.
    unsigned short m_port;
    // Atomic because the destructor sets it while the acceptor thread reads it.
    std::atomic<bool> m_stop;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::vector<std::thread> m_workers;
};

// Hands out the same credentials object on each call and ignores the refresh flags, so
// authentication adds no network traffic to the measured loop.
class FixedAuth : public Authentication::IAuth
{
public:
    FixedAuth() : m_type(Authentication::SERVICE_ACCOUNT_JWT), m_credentials(HTTP_CREDENTIALS_BEARER, "bench", 3600)
    {
    }
    VHttpCredentials& GetAuthCredentials(bool) override { return m_credentials; }
    const Authentication::VAuthType& GetAuthType() const override { return m_type; }
    const std::string& GetBaseUrl() const override { return m_url; }
    // The view points into m_url, so it must not outlive this object.
    std::string_view GetUniverseDomain() const override { return m_url; }
    void SetAutoRefresh(bool) override {}

private:
    Authentication::VAuthType m_type;
    VHttpCredentials m_credentials;
    std::string m_url;
};

// Members are destroyed in reverse order, so the manager goes first, while the credentials, the
// settings and the server it works with still exist.
struct Fixture
{
    Fixture() : m_auth(std::make_shared<FixedAuth>())
    {
        m_settings.m_serviceUris = Orvex::VantuApi::ServiceUris::Builder().Build();
        m_settings.m_timeoutMs = 300000;
        // Built after the URIs and the timeout are filled in, since it is constructed from these
        // settings.
        m_manager.reset(new VClientManager(m_auth, m_settings, nullptr));
    }
    LoopbackServer m_server;
    VantuSettings m_settings;
    std::shared_ptr<FixedAuth> m_auth;
    std::unique_ptr<VClientManager> m_manager;
};

// The fixture is built on the first call, and the language makes that first call thread-safe. The
// loopback benchmarks make it when they fetch the URL, before RunThreads starts its clock, so
// starting the server is not measured.
Fixture& Shared()
{
    static Fixture s_fixture;
    return s_fixture;
}

double Percentile(std::vector<double>& io_values, double in_fraction)
{
    if (io_values.empty())
    {
        return 0;
    }
    std::sort(io_values.begin(), io_values.end());
    // The min keeps a fraction of 1.0 in range: with 10 values it would give index 10, one past
    // the end.
    const std::size_t index = std::min(io_values.size() - 1, static_cast<std::size_t>(in_fraction * io_values.size()));
    return io_values[index];
}

// Each of N threads sends calls for a fixed time (1.5 s, 20 ms in a smoke run); counters: requests/s, p50 and p99 in microseconds.
template <typename Call>
void RunThreads(benchmark::State& state, Call in_call)
{
    const int threads = static_cast<int>(state.range(0));
    const auto duration = std::chrono::milliseconds(BenchSize(1500, 20));
    for (auto _ : state)
    {
        // One list per thread, sized before the threads start: each worker appends to its own list
        // without a lock, and the outer vector never reallocates under them.
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(threads));
        std::vector<std::thread> workers;
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < threads; ++t)
        {
            // t is copied because the loop goes on changing it. The rest is captured by reference,
            // which holds only because the workers are joined before these locals go out of scope.
            workers.emplace_back([&, t]() {
                // Made before the first timed call, so its construction is in the run's total time
                // but in no latency. Only the bare exchange uses it; the other callables ignore
                // it.
                std::unique_ptr<VApiClient> client(new VApiClient(Shared().m_settings, nullptr));
                // The deadline is checked between calls only, so a call begun just before it runs
                // to its end and is counted.
                while (std::chrono::steady_clock::now() - start < duration)
                {
                    const auto before = std::chrono::steady_clock::now();
                    in_call(*client);
                    latencies[static_cast<std::size_t>(t)].push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
                }
            });
        }
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        // Measured after the joins instead of taken from the nominal duration, because the last
        // calls overrun: if they end at 1.52 s, the rate is divided by 1.52, not 1.5.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (const auto& list : latencies)
        {
            all.insert(all.end(), list.begin(), list.end());
        }
        // Assigned, not summed, so the counters describe the latest iteration; the benchmarks that
        // use RunThreads are registered with one.
        state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_us"] = Percentile(all, 0.50);
        state.counters["p99_us"] = Percentile(all, 0.99);
    }
}

void BM_RetryLoop(benchmark::State& state)
{
    const std::string base = Shared().m_server.Url();
    RunThreads(state, [&base](VApiClient&) {
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, base,
            "projects/p/queries/j");
        VHTTPResponse response(nullptr, request);
        if (!Shared().m_manager->ExecuteRetriable(request, response))
        {
            std::abort();
        }
    });
}
// One iteration is a whole timed run at that thread count. Real time is used because the work
// happens on the workers, while the benchmark's own thread mostly waits in join.
BENCHMARK(BM_RetryLoop)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareExchange(benchmark::State& state)
{
    const std::string base = Shared().m_server.Url();
    RunThreads(state, [&base](VApiClient& in_client) {
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, base,
            "projects/p/queries/j");
        // No manager takes part here, so the call attaches the credentials itself.
        request.SetAuthCredentials(VHttpCredentials(HTTP_CREDENTIALS_BEARER, "bench", 3600));
        VHTTPResponse response(nullptr, request);
        in_client.Reset();
        if (!in_client.Execute(request, response))
        {
            std::abort();
        }
    });
}
BENCHMARK(BM_BareExchange)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The bare exchange with the clients passed round the threads as the manager's pool does.
void BM_BareExchangeRotated(benchmark::State& state)
{
    static std::mutex s_lock;
    // Static, so clients made in the run with 1 thread are used again at 8 and 32. A new one is
    // made only when the list is empty, so there are never more clients than calls that were under
    // way at once.
    static std::list<std::unique_ptr<VApiClient>> s_idle;
    const std::string base = Shared().m_server.Url();
    RunThreads(state, [&base](VApiClient&) {
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, base,
            "projects/p/queries/j");
        request.SetAuthCredentials(VHttpCredentials(HTTP_CREDENTIALS_BEARER, "bench", 3600));
        VHTTPResponse response(nullptr, request);
        std::unique_ptr<VApiClient> client;
        {
            // Held only while taking a client out, so that exchanges run in parallel; a second
            // short lock below puts the client back.
            std::lock_guard<std::mutex> lock(s_lock);
            if (!s_idle.empty())
            {
                client = std::move(s_idle.front());
                s_idle.pop_front();
            }
        }
        if (!client)
        {
            client.reset(new VApiClient(Shared().m_settings, nullptr));
        }
        client->Reset();
        if (!client->Execute(request, response))
        {
            std::abort();
        }
        std::lock_guard<std::mutex> lock(s_lock);
        s_idle.push_back(std::move(client));
    });
}
BENCHMARK(BM_BareExchangeRotated)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same loop against the local stand-in (Python, TLS): its own speed bounds these figures.
struct StandInFixture
{
    StandInFixture() : m_auth(std::make_shared<RestTest::StandInAuth>())
    {
        RestTest::StandIn& standIn = RestTest::StandIn::Get();
        if (!standIn.IsRunning())
        {
            return;
        }
        standIn.AddScenario("{\"service\": \"corvanta\", \"path_prefix\": \"/corvanta/v2/projects/bench/\", "
                            "\"answers\": [{\"status\": 200, \"json\": {\"kind\": \"ok\"}, \"repeat\": 15000}]}");
        m_settings = standIn.MakeSettings();
        m_manager.reset(new VClientManager(m_auth, *m_settings, nullptr));
        m_manager->Authenticate();
    }
    std::shared_ptr<RestTest::StandInAuth> m_auth;
    // Declared before m_manager so that it is destroyed after it.
    std::unique_ptr<VantuSettings> m_settings;
    std::unique_ptr<VClientManager> m_manager;
};

void BM_RetryLoopStandIn(benchmark::State& state)
{
    // Built once for the three thread counts, which therefore share one scenario and one manager.
    // Being static, it can be used in the lambda without a capture.
    static StandInFixture s_fixture;
    if (!s_fixture.m_manager)
    {
        state.SkipWithError(RestTest::StandIn::Get().GetError().c_str());
        return;
    }
    RunThreads(state, [](VApiClient&) {
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_GET, HTTPContentType::HTTP_CONTENT_JSON, "",
            "projects/bench/queries/j");
        VHTTPResponse response(nullptr, request);
        if (!s_fixture.m_manager->ExecuteRetriable(request, response))
        {
            std::abort();
        }
    });
}
BENCHMARK(BM_RetryLoopStandIn)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A result page of about 10 MB: rows of five string cells.
std::string MakePage()
{
    std::string page = "{\"kind\":\"corvanta#getQueryResultsResponse\",\"totalRows\":\"100000\",\"rows\":[";
    std::size_t row = 0;
    // The size is tested before a row is added, so the page ends just past 10,485,760 bytes, by at
    // most one row and the closing text.
    while (page.size() < 10u * 1024 * 1024)
    {
        if (0 != row)
        {
            page += ',';
        }
        // Row 3, for example, gets the cells "3" and "name-21"; the numbers keep the rows from
        // being identical.
        page += "{\"f\":[{\"v\":\"" + std::to_string(row) + "\"},{\"v\":\"name-" + std::to_string(row * 7) +
            "\"},{\"v\":\"2026-12-17 09:00:00\"},{\"v\":\"3.14159\"},{\"v\":null}]}";
        ++row;
    }
    page += "],\"jobComplete\":true}";
    return page;
}

// The page is generated once, outside the timing. Each iteration needs a fresh response with its
// own copy of the body, so that copy is part of the measured time along with the parse.
void BM_ParsePage10MB(benchmark::State& state)
{
    const std::string page = MakePage();
    for (auto _ : state)
    {
        VHTTPResponse response(nullptr, "http://h/", "corvanta/v2/p");
        response.GetPayload().m_body = page;
        // Body and status are both set before PostProcess, which works on the response as it then
        // stands.
        response.SetResponseCode(200);
        response.PostProcess();
        benchmark::DoNotOptimize(response.GetDocument().IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ParsePage10MB)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace because it defines main. The BENCHMARK lines have registered their
// functions by then, during static initialisation.
BENCHMARK_MAIN();
