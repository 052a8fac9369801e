#pragma once
// Helpers of the HTTP, TLS and proxy tests: error keys and parameters as narrow text, the loopback
// fixture (TLS listeners and a CONNECT proxy in Python) and a libcurl transfer that installs the
// library's TLS-context callback the way the REST transport does.

#include "../CoreTestSupport.h"

#include "DriverSupport/HTTP/DSRecordReadAhead.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"
#include "DriverSupport/HTTP/DSSSLSettings.h"
#include "DriverSupport/Proxy/Proxy.h"

#include "DSI/DSIConnSettingMaps.h"
#include "DSI/DSILogger.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace DsNetTest {

inline std::string Key(const Orvex::Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

inline std::vector<std::string> Params(const Orvex::Support::ErrorException& in_error)
{
    std::vector<std::string> params;
    for (const auto& param : in_error.GetMessageParams())
    {
        params.push_back(param.GetAsUTF8());
    }
    return params;
}

// The Python fixture, started once per test program and stopped when the program ends (closing
// its stdin ends it; it also stops by itself after a time limit).
class LoopbackFixture
{
public:
    static LoopbackFixture& Get()
    {
        static LoopbackFixture s_fixture;
        return s_fixture;
    }

    bool IsUp() const { return m_up; }
    int Port(const char* in_name) const
    {
        return (m_info.HasMember(in_name) && m_info[in_name].IsInt()) ? m_info[in_name].GetInt() : 0;
    }
    std::string Text(const char* in_name) const
    {
        return (m_info.HasMember(in_name) && m_info[in_name].IsString()) ? m_info[in_name].GetString() : "";
    }
    std::string Url(const char* in_listener) const
    {
        return "https://localhost:" + std::to_string(Port(in_listener)) + "/";
    }

    // The proxy's journal lines written since the last call.
    std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> lines;
        std::ifstream in(Text("journal"));
        std::string line;
        std::size_t index = 0;
        while (std::getline(in, line))
        {
            if (index++ >= m_journalSeen)
            {
                lines.push_back(line);
            }
        }
        m_journalSeen = index;
        return lines;
    }

    ~LoopbackFixture()
    {
        if (m_stdin >= 0)
        {
            close(m_stdin);
        }
        if (m_pid > 0)
        {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

private:
    LoopbackFixture()
    {
        const char* tmp = std::getenv("ORVEX_TEST_TMP");
        const std::string work = std::string(tmp ? tmp : "/tmp") + "/dsnet-fixture-" + std::to_string(getpid());
        const std::string script = std::string(ORVEX_SOURCE_DIR) + "/tests/driversupport/net/tls_proxy_fixture.py";
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {"/usr/bin/python3", script, work, "600"};
        std::vector<char*> argv;
        for (auto& arg : args)
        {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_stdin = in[1];
        if (rc != 0)
        {
            m_pid = -1;
            close(out[0]);
            return;
        }
        FILE* stream = fdopen(out[0], "r");
        char buffer[4096] = {0};
        const bool read = stream && std::fgets(buffer, sizeof(buffer), stream);
        if (stream)
        {
            std::fclose(stream);
        }
        if (read)
        {
            m_info.Parse(buffer);
            m_up = !m_info.HasParseError() && m_info.IsObject();
        }
    }

    pid_t m_pid = -1;
    int m_stdin = -1;
    bool m_up = false;
    std::size_t m_journalSeen = 0;
    rapidjson::Document m_info;
};

// Keeps "LEVEL message" lines.
class MemoryLogger : public DsCoreTest::MemoryLogger
{
public:
    explicit MemoryLogger(Orvex::Support::LogLevel in_level = Orvex::Support::LOG_TRACE) :
        DsCoreTest::MemoryLogger(in_level, false)
    {
    }
};

using DsCoreTest::W;
inline constexpr auto& SettingsOf = DsCoreTest::Settings;

// Sets (or, with null, unsets) an environment variable for the life of the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* in_name, const char* in_value) : m_name(in_name)
    {
        const char* old = std::getenv(in_name);
        m_had = (old != nullptr);
        if (old)
        {
            m_old = old;
        }
        if (in_value)
        {
            setenv(in_name, in_value, 1);
        }
        else
        {
            unsetenv(in_name);
        }
    }
    ~ScopedEnv()
    {
        if (m_had)
        {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        }
        else
        {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

inline std::size_t Collect(char* in_data, std::size_t in_size, std::size_t in_count, void* io_body)
{
    static_cast<std::string*>(io_body)->append(in_data, in_size * in_count);
    return in_size * in_count;
}

// The OpenSSL connection of a transfer, while it has one; null otherwise.
inline SSL* OpenSslOf(CURL* in_curl)
{
    curl_tlssessioninfo* session = nullptr;
    return ((CURLE_OK == curl_easy_getinfo(in_curl, CURLINFO_TLS_SSL_PTR, &session)) && session &&
            (CURLSSLBACKEND_OPENSSL == session->backend))
        ? static_cast<SSL*>(session->internals)
        : nullptr;
}

// One GET with the TLS-context and socket callbacks installed and the HTTP library's own peer and
// host checks as given (both on by default); the proxy, when given, is configured from its host,
// port, scheme and credentials. Records whether the read filter read the answer from the socket.
struct Transfer
{
    CURLcode m_code = CURLE_OK;
    std::string m_body;
    char m_errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL* m_curl = nullptr;
    bool m_fromSocket = true;

    static std::size_t Write(char* in_data, std::size_t in_size, std::size_t in_count, void* io_transfer)
    {
        Transfer& transfer = *static_cast<Transfer*>(io_transfer);
        SSL* const ssl = OpenSslOf(transfer.m_curl);
        transfer.m_fromSocket =
            transfer.m_fromSocket && ssl && Orvex::DriverSupport::DSRecordReadAhead::ReadsFromSocket(ssl);
        return Collect(in_data, in_size, in_count, &transfer.m_body);
    }

    Transfer(const std::string& in_url, Orvex::DriverSupport::DSSSLSettings& io_settings,
             const Orvex::DriverSupport::Proxy* in_proxy = nullptr, bool in_checkPeer = true, bool in_checkHost = true)
    {
        CURL* curl = curl_easy_init();
        m_curl = curl;
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &Orvex::DriverSupport::SslSocket_Callback);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &io_settings);
        curl_easy_setopt(curl, CURLOPT_URL, in_url.c_str());
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, in_checkPeer ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, in_checkHost ? 2L : 0L);
        curl_easy_setopt(curl, CURLOPT_CAINFO, io_settings.m_trustedCerts.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &Orvex::DriverSupport::SslCtx_Callback);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &io_settings);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
        const std::string proxyUrl = in_proxy ? in_proxy->PrettyPrint(false) : std::string();
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyUrl.c_str());
        if (in_proxy && Orvex::DriverSupport::Proxy::UIDPWD == in_proxy->GetAuthType())
        {
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, in_proxy->GetUid().c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, in_proxy->GetPwd().c_str());
        }
        m_code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
};

} // namespace DsNetTest
