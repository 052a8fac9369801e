// The local stand-in of the service for the REST transport tests: one per test process, started on
// first use in the universe the process runs in (the default one inside the stand-in's namespace
// helper, where ORVEX_STANDIN_NETNS is 1), with admin calls (straight HTTP to its admin listener),
// journal reads and a test credential minted by the stand-in.
//
// A new test shares the one stand-in like this:
//     class MyStandIn : public ::testing::Test {
//         void SetUp() override {
//             RestTest::StandIn& standIn = RestTest::StandIn::Get();
//             ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
//             standIn.ClearScenarios();      // no answers left over from another test
//             m_mark = standIn.Mark();       // read only the journal after this mark
//             m_settings = standIn.MakeSettings();
//         }
//     };
// and names its suite (MyStandIn) in STANDIN_SUITES of test_vantu in tests/CMakeLists.txt, so its
// cases run in the one process of test_vantu.StandIn instead of starting a stand-in each. A test
// that changes other stand-in state (token policy, registered grants, job polls) sets it back.
#pragma once

#include "Source/Core/VantuSettings.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace RestTest {

// Waits until the condition holds (a journal entry, a state); false after a minute.
inline bool WaitFor(const std::function<bool()>& in_condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!in_condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

using Orvex::Vantu::VJsonDocument;
using Orvex::Vantu::VJsonValue;

inline std::string RunCommand(const std::string& in_command, int& out_status)
{
    std::string output;
    FILE* const pipe = ::popen(in_command.c_str(), "r");
    if (nullptr == pipe)
    {
        out_status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while (0 != (count = std::fread(buffer, 1, sizeof(buffer), pipe)))
    {
        output.append(buffer, count);
    }
    out_status = ::pclose(pipe);
    return output;
}

inline std::string Quote(const std::string& in_text)
{
    std::string quoted("'");
    for (char c : in_text)
    {
        if ('\'' == c)
        {
            quoted += "'\\''";
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "'";
}

inline std::string Member(const VJsonValue& in_value, const char* in_name)
{
    if (in_value.IsObject() && in_value.HasMember(in_name) && in_value[in_name].IsString())
    {
        return in_value[in_name].GetString();
    }
    return std::string();
}

inline std::string Stringify(const VJsonValue& in_value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return buffer.GetString();
}

// One journal entry of a request, as the stand-in recorded it.
struct JournalRequest
{
    int m_seq = 0;
    std::string m_listener;
    std::string m_conn;
    std::string m_method;
    std::string m_service;
    std::string m_path;
    std::string m_query;
    std::string m_body;
    std::string m_token;
    int m_status = 0;
    std::vector<std::pair<std::string, std::string>> m_headers;

    std::string Header(const std::string& in_name) const
    {
        for (const auto& header : m_headers)
        {
            if (strcasecmp(header.first.c_str(), in_name.c_str()) == 0)
            {
                return header.second;
            }
        }
        return std::string();
    }
};

class StandIn
{
public:
    static StandIn& Get()
    {
        static StandIn s_instance;
        return s_instance;
    }

    bool IsRunning() const { return m_running; }
    const std::string& GetError() const { return m_error; }
    bool IsDefaultUniverse() const { return m_default; }
    const std::string& GetRestEndpoint() const { return m_rest; }
    const std::string& GetCa() const { return m_ca; }
    const std::string& GetRefusedUrl() const { return m_refused; }
    const std::string& GetConnection() const { return m_connection; }

    // The stand-in's HTTP proxy with Basic authentication.
    std::shared_ptr<Orvex::DriverSupport::Proxy> MakeProxy(const std::string& in_password = std::string()) const
    {
        const VJsonValue& proxy = m_info["proxy"];
        return std::make_shared<Orvex::DriverSupport::Proxy>(Member(proxy, "host"),
            static_cast<std::uint32_t>(proxy["port"].GetInt()), Member(proxy, "user"),
            in_password.empty() ? Member(proxy, "password") : in_password);
    }
    const VJsonDocument& GetInfo() const { return m_info; }

    // One admin call; a body makes it a POST. Throws when the stand-in refuses it.
    std::string Admin(const std::string& in_path, const std::string& in_body = std::string()) const
    {
        int status = 0;
        const std::string answer = AdminCall(in_path, in_body, status);
        if ((status < 200) || (status > 299))
        {
            throw std::runtime_error("admin " + in_path + " refused (" + std::to_string(status) + "): " + answer);
        }
        return answer;
    }

    void ClearScenarios() const { Admin("/scenarios/clear", "{}"); }

    void AddScenario(const std::string& in_json) const { Admin("/scenario", in_json); }

    // The sequence number of the newest journal entry.
    int Mark() const
    {
        VJsonDocument doc;
        const std::string text = Admin("/journal?since=" + std::to_string(m_lastSeen));
        doc.Parse(text.c_str());
        if (doc.IsObject() && doc.HasMember("entries") && doc["entries"].IsArray())
        {
            for (const auto& entry : doc["entries"].GetArray())
            {
                if (entry.HasMember("seq") && entry["seq"].IsInt())
                {
                    m_lastSeen = entry["seq"].GetInt();
                }
            }
        }
        return m_lastSeen;
    }

    // The request entries after the mark, optionally of one service and with a path prefix.
    std::vector<JournalRequest> Requests(int in_mark, const std::string& in_service = std::string(),
                                         const std::string& in_pathPrefix = std::string(),
                                         const std::string& in_kind = "request") const
    {
        std::vector<JournalRequest> requests;
        VJsonDocument doc;
        const std::string text = Admin("/journal?kind=" + in_kind + "&since=" + std::to_string(in_mark));
        doc.Parse(text.c_str());
        if (!doc.IsObject() || !doc.HasMember("entries") || !doc["entries"].IsArray())
        {
            return requests;
        }
        for (const auto& entry : doc["entries"].GetArray())
        {
            JournalRequest request;
            request.m_seq = entry.HasMember("seq") && entry["seq"].IsInt() ? entry["seq"].GetInt() : 0;
            request.m_listener = Member(entry, "listener");
            request.m_conn = entry.HasMember("conn") ? Stringify(entry["conn"]) : std::string();
            request.m_method = Member(entry, "method");
            request.m_service = Member(entry, "service");
            request.m_path = Member(entry, "path");
            if (request.m_path.empty())
            {
                request.m_path = Member(entry, "target");
            }
            request.m_query = Member(entry, "query");
            request.m_body = Member(entry, "body");
            request.m_token = Member(entry, "token");
            request.m_status = entry.HasMember("status") && entry["status"].IsInt() ? entry["status"].GetInt() : 0;
            if (entry.HasMember("headers") && entry["headers"].IsArray())
            {
                for (const auto& header : entry["headers"].GetArray())
                {
                    if (header.IsArray() && (2 == header.Size()) && header[0].IsString() && header[1].IsString())
                    {
                        request.m_headers.emplace_back(header[0].GetString(), header[1].GetString());
                    }
                }
            }
            if ((!in_service.empty() && (request.m_service != in_service)) ||
                (0 != request.m_path.compare(0, in_pathPrefix.size(), in_pathPrefix)))
            {
                continue;
            }
            requests.push_back(std::move(request));
        }
        return requests;
    }

    // Settings whose REST endpoint and CA file are the stand-in's.
    std::unique_ptr<Orvex::Vantu::VantuSettings> MakeSettings(const std::string& in_restEndpoint = std::string()) const
    {
        using Orvex::VantuApi::ServiceUris;
        std::unique_ptr<Orvex::Vantu::VantuSettings> settings(new Orvex::Vantu::VantuSettings());
        ServiceUris::Builder builder;
        std::vector<std::string> entries = m_privateUris;
        if (!in_restEndpoint.empty())
        {
            for (std::string& entry : entries)
            {
                if (0 == entry.compare(0, 9, "corvanta="))
                {
                    entry = "corvanta=" + in_restEndpoint;
                }
            }
            if (entries.empty())
            {
                entries.push_back("corvanta=" + in_restEndpoint);
            }
        }
        if (!entries.empty())
        {
            builder.ParseUris(entries);
        }
        settings->m_serviceUris = builder.Build();
        settings->m_sslSettings.m_trustedCerts = m_ca;
        settings->m_timeoutMs = 300000;
        return settings;
    }

    // Stops the stand-in and waits (5 s at most) until it has written its last file, then removes
    // its run folder: nothing of it is left writing there once the program ends. A stand-in that
    // did not say it stopped keeps its folder.
    ~StandIn()
    {
        if (!m_running)
        {
            return;
        }
        int status = 0;
        AdminCall("/stop", "{}", status);
        const std::string stopped = m_dir + "/stopped";
        for (int i = 0; i < 100; ++i)
        {
            if (0 == ::access(stopped.c_str(), F_OK))
            {
                std::error_code error;
                std::filesystem::remove_all(m_dir, error);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    static std::string Script() { return std::string(ORVEX_SOURCE_DIR) + "/tests/service/standin.py"; }

    // One HTTP/1.1 exchange with the admin listener on loopback (no helper process per call):
    // the answer's body, its status in out_status (0 when the exchange failed).
    std::string AdminCall(const std::string& in_path, const std::string& in_body, int& out_status) const
    {
        out_status = 0;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
        {
            return "no socket";
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(m_adminPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string request = (in_body.empty() ? "GET " : "POST ") + in_path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
            "Connection: close\r\nContent-Type: application/json\r\nContent-Length: " +
            std::to_string(in_body.size()) + "\r\n\r\n" + in_body;
        std::string reply;
        if (0 == ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)))
        {
            std::size_t sent = 0;
            while (sent < request.size())
            {
                const ssize_t count = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                if (count <= 0)
                {
                    break;
                }
                sent += static_cast<std::size_t>(count);
            }
            char buffer[65536];
            for (;;)
            {
                const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
                if (count <= 0)
                {
                    break;
                }
                reply.append(buffer, static_cast<std::size_t>(count));
            }
        }
        ::close(fd);
        const std::string::size_type end = reply.find("\r\n\r\n");
        if ((0 != reply.compare(0, 5, "HTTP/")) || (std::string::npos == end) || (std::string::npos == reply.find(' ')))
        {
            return "no answer from the admin listener: " + reply;
        }
        out_status = std::atoi(reply.c_str() + reply.find(' ') + 1);
        return reply.substr(end + 4);
    }

    StandIn() : m_running(false), m_default(false), m_adminPort(0), m_lastSeen(0)
    {
        const char* const netns = std::getenv("ORVEX_STANDIN_NETNS");
        m_default = (nullptr != netns) && (std::string(netns) == "1");
        const char* const tmp = std::getenv("ORVEX_TEST_TMP");
        std::string base = (nullptr != tmp) ? tmp : "/tmp";
        int status = 0;
        RunCommand("mkdir -p " + Quote(base), status);
        char pattern[4096];
        std::snprintf(pattern, sizeof(pattern), "%s/rest-standin-XXXXXX", base.c_str());
        if (nullptr == ::mkdtemp(pattern))
        {
            m_error = "cannot make a run folder under " + base;
            return;
        }
        m_dir = pattern;
        // A benchmark may raise the request cap.
        const char* const cap = std::getenv("ORVEX_STANDIN_MAX_REQUESTS");
        const std::string maxRequests = (nullptr != cap) ? std::string(" --max-requests ") + Quote(cap) : std::string();
        const std::string output = RunCommand("/usr/bin/python3 " + Quote(Script()) + " start --dir " +
            Quote(m_dir) + " --universe " + (m_default ? "default" : "other") + " --time-limit 900" + maxRequests +
            " 2>&1", status);
        const std::string::size_type brace = output.find('{');
        if ((0 != status) || (std::string::npos == brace))
        {
            m_error = "the stand-in did not start: " + output;
            return;
        }
        m_info.Parse(output.c_str() + brace);
        if (!m_info.IsObject())
        {
            m_error = "unreadable start line: " + output;
            return;
        }
        m_ca = Member(m_info, "ca");
        const std::string admin = Member(m_info, "admin");
        const std::string::size_type colon = admin.rfind(':');
        m_adminPort = (std::string::npos == colon) ? 0 : std::atoi(admin.c_str() + colon + 1);
        m_connection = Member(m_info, "connection");
        if (m_info.HasMember("endpoints"))
        {
            m_rest = Member(m_info["endpoints"], "corvanta");
        }
        if (m_info.HasMember("refused"))
        {
            m_refused = Member(m_info["refused"], "url");
        }
        const std::string key = "PrivateServiceConnectUris=";
        const std::string::size_type start = m_connection.find(key);
        if (std::string::npos != start)
        {
            const std::string::size_type end = m_connection.find(';', start);
            const std::string list = m_connection.substr(start + key.size(),
                (std::string::npos == end) ? std::string::npos : end - start - key.size());
            std::string::size_type from = 0;
            for (;;)
            {
                const std::string::size_type comma = list.find(',', from);
                m_privateUris.push_back(list.substr(from, (std::string::npos == comma) ? comma : comma - from));
                if (std::string::npos == comma)
                {
                    break;
                }
                from = comma + 1;
            }
        }
        m_running = true;
    }

    bool m_running;
    bool m_default;
    std::string m_error;
    std::string m_dir;
    std::string m_ca;
    std::string m_rest;
    std::string m_refused;
    std::string m_connection;
    std::vector<std::string> m_privateUris;
    VJsonDocument m_info;
    int m_adminPort;
    mutable int m_lastSeen;
};

// A credential minted by the stand-in's admin route: every refresh asks for a new token.
class StandInAuth : public Orvex::Vantu::Authentication::IAuth
{
public:
    StandInAuth() : m_type(Orvex::Vantu::Authentication::SERVICE_ACCOUNT_JWT), m_refreshes(0) {}

    Orvex::Vantu::CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override
    {
        if (in_forceRefresh || !m_credentials || m_credentials->IsExpired())
        {
            VJsonDocument doc;
            const std::string answer = StandIn::Get().Admin("/token", "{\"kind\": \"sa\"}");
            doc.Parse(answer.c_str());
            const std::string token = Member(doc, "access_token");
            if (token.empty())
            {
                throw std::runtime_error("no token: " + answer);
            }
            m_credentials.reset(new Orvex::Vantu::CorvantaApi::V3::VHttpCredentials(
                Orvex::Vantu::CorvantaApi::V3::HTTP_CREDENTIALS_BEARER, token, 3600));
            ++m_refreshes;
        }
        return *m_credentials;
    }

    const Orvex::Vantu::Authentication::VAuthType& GetAuthType() const override { return m_type; }
    const std::string& GetBaseUrl() const override { return m_baseUrl; }
    std::string_view GetUniverseDomain() const override { return m_domain; }
    void SetAutoRefresh(bool) override {}

    int GetRefreshCount() const { return m_refreshes.load(); }
    std::string GetToken() const { return m_credentials ? m_credentials->GetValueText() : std::string(); }

private:
    Orvex::Vantu::Authentication::VAuthType m_type;
    std::string m_baseUrl;
    std::string m_domain;
    std::unique_ptr<Orvex::Vantu::CorvantaApi::V3::VHttpCredentials> m_credentials;
    std::atomic<int> m_refreshes;
};

// A GET or POST of one resource path below the service path.
class TestRequest : public Orvex::Vantu::CorvantaApi::V3::VHTTPRequest
{
public:
    TestRequest(Orvex::DriverSupport::HTTPRequestType in_type, const std::string& in_resource,
                const std::string& in_baseUrl = std::string()) :
        VHTTPRequest(nullptr, in_type, Orvex::DriverSupport::HTTPContentType::HTTP_CONTENT_JSON, in_baseUrl,
            in_resource)
    {
    }
};

} // namespace RestTest
