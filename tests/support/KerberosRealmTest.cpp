// The Kerberos classes over the system's GSS-API library, against a realm of the test's own on
// loopback: a KDC with its database, principals and key tables in a scratch folder.
#include "FileTestSupport.h"

#include "Support/GSSAPIWrapper.h"
#include "Support/ICredentials.h"
#include "Support/ISecurityContext.h"
#include "Support/OrvexCredentialFactory.h"
#include "Support/OrvexSecurity.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>

using namespace Orvex::Support;
using PlatformTest::Capture;
using PlatformTest::Raised;
using PlatformTest::W;

#ifdef ORVEX_TEST_SANITIZED
// The GSS-API library loses a name it makes while it inquires into an expired credential (the call
// fails and hands back no name); the loss is the library's own. Its frames have no frame pointers, so
// the report names only the library.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libgssapi_krb5.so\n";
}
#endif

namespace {

const char* const SERVICE = "HTTP/localhost@EXAMPLE.TEST";
const char* const USER = "user@EXAMPLE.TEST";

int FreeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (s < 0 || 0 != bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ||
        0 != getsockname(s, reinterpret_cast<sockaddr*>(&address), &length))
    {
        ADD_FAILURE() << "no free loopback port";
    }
    close(s);
    return ntohs(address.sin_port);
}

// A realm EXAMPLE.TEST with the principals USER and SERVICE; the process's Kerberos settings,
// ticket cache and key table all point into the folder. The KDC runs until destruction.
class Realm
{
public:
    Realm()
    {
        const std::string port = std::to_string(FreeLoopbackPort());
        PlatformTest::WriteAll(m_dir / "krb5.conf",
            "[libdefaults]\n default_realm = EXAMPLE.TEST\n dns_lookup_kdc = false\n dns_lookup_realm = false\n"
            " rdns = false\n udp_preference_limit = 1\n forwardable = true\n"
            "[realms]\n EXAMPLE.TEST = {\n  kdc = 127.0.0.1:" + port + "\n }\n");
        PlatformTest::WriteAll(m_dir / "kdc.conf",
            "[kdcdefaults]\n kdc_listen = 127.0.0.1:" + port + "\n kdc_tcp_listen = 127.0.0.1:" + port + "\n"
            "[realms]\n EXAMPLE.TEST = {\n  database_name = " + (m_dir / "principal") + "\n  key_stash_file = " +
            (m_dir / "stash") + "\n  acl_file = " + (m_dir / "kadm5.acl") + "\n  kdc_listen = 127.0.0.1:" + port +
            "\n  kdc_tcp_listen = 127.0.0.1:" + port + "\n  max_renewable_life = 0\n }\n"
            "[logging]\n kdc = FILE:" + (m_dir / "kdc.log") + "\n");
        setenv("KRB5_CONFIG", (m_dir / "krb5.conf").c_str(), 1);
        setenv("KRB5_KDC_PROFILE", (m_dir / "kdc.conf").c_str(), 1);
        setenv("KRB5CCNAME", ("FILE:" + (m_dir / "cc")).c_str(), 1);
        setenv("KRB5_KTNAME", ("FILE:" + (m_dir / "service.keytab")).c_str(), 1);
        unsetenv("KRB5_CLIENT_KTNAME");
        Run("/usr/sbin/kdb5_util -r EXAMPLE.TEST create -s -P test-master-" + port);
        Run("/usr/sbin/kadmin.local -r EXAMPLE.TEST -q 'addprinc -randkey " + std::string(USER) + "'");
        Run("/usr/sbin/kadmin.local -r EXAMPLE.TEST -q 'addprinc -randkey " + std::string(SERVICE) + "'");
        Run("/usr/sbin/kadmin.local -r EXAMPLE.TEST -q 'ktadd -k " + (m_dir / "service.keytab") + " " + SERVICE + "'");
        Run("/usr/sbin/kadmin.local -r EXAMPLE.TEST -q 'ktadd -k " + (m_dir / "user.keytab") + " " + USER + "'");
        StartKdc();
    }

    ~Realm()
    {
        if (m_kdc > 0)
        {
            Stop();
        }
        for (const char* name : {"KRB5_CONFIG", "KRB5_KDC_PROFILE", "KRB5CCNAME", "KRB5_KTNAME"})
        {
            unsetenv(name);
        }
    }

    // A ticket-granting ticket for USER in the cache, forwardable; in_lifetime as kinit takes it.
    void Kinit(const std::string& in_lifetime = "1h")
    {
        Run("/usr/bin/kinit -f -l " + in_lifetime + " -k -t " + (m_dir / "user.keytab") + " " + USER);
    }

    void Stop()
    {
        ASSERT_EQ(0, kill(m_kdc, SIGTERM));
        int status = 0;
        EXPECT_EQ(m_kdc, waitpid(m_kdc, &status, 0));
        m_kdc = -1;
    }

    const PlatformTest::TempDir& Dir() const { return m_dir; }

private:
    // The KDC in the foreground, a child of this process. It writes its PID file once its sockets
    // listen: the start waits for that file to be closed.
    void StartKdc()
    {
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_LE(0, watch);
        ASSERT_LE(0, inotify_add_watch(watch, m_dir.Path().c_str(), IN_CLOSE_WRITE));
        const std::string pidFile = m_dir / "kdc.pid";
        const std::string log = m_dir / "kdc.out";
        m_kdc = fork();
        ASSERT_LE(0, m_kdc);
        if (0 == m_kdc)
        {
            freopen(log.c_str(), "a", stdout);
            freopen(log.c_str(), "a", stderr);
            execl("/usr/sbin/krb5kdc", "krb5kdc", "-n", "-r", "EXAMPLE.TEST", "-P", pidFile.c_str(),
                static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!PlatformTest::Exists(pidFile) || PlatformTest::ReadAll(pidFile).empty())
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            int status = 0;
            if (left <= 0 || m_kdc == waitpid(m_kdc, &status, WNOHANG))
            {
                m_kdc = -1;
                close(watch);
                FAIL() << "the KDC did not start:\n" << PlatformTest::ReadAll(log) << PlatformTest::ReadAll(m_dir / "kdc.log");
            }
            pollfd event = {watch, POLLIN, 0};
            if (poll(&event, 1, static_cast<int>(std::min<long long>(left, 200))) > 0)
            {
                char buffer[4096];
                (void)!read(watch, buffer, sizeof(buffer));
            }
        }
        close(watch);
    }

    void Run(const std::string& in_command)
    {
        const std::string command = in_command + " >>" + (m_dir / "commands.log") + " 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()))
            << command << "\n" << PlatformTest::ReadAll(m_dir / "commands.log");
    }

    PlatformTest::TempDir m_dir;
    int m_kdc = -1;
};

AutoArrayPtr<unsigned char> Token(const AutoArrayPtr<unsigned char>& in_token)
{
    AutoArrayPtr<unsigned char> copy(in_token.GetLength());
    std::copy(in_token.Get(), in_token.Get() + in_token.GetLength(), copy.Get());
    return copy;
}

}

// Initiator and acceptor in one process: every combination of the two request flags completes,
// and the acceptor knows the initiator by its principal.
TEST(KerberosRealmTest, ExchangesCompleteForEveryRequestFlagCombination)
{
    Realm realm;
    realm.Kinit();
    OrvexSecurity security;
    struct Case
    {
        bool mutual;
        bool delegation;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "mutual " << c.mutual << " delegation " << c.delegation);
        AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
        AutoPtr<ICredentials> local = factory->GetLocalCredentials();
        EXPECT_EQ(USER, local->GetName().GetAsUTF8());
        AutoPtr<ISecurityContext> context = local->GetSecurityContext(W(SERVICE));
        context->SetRequestMutualAuthentication(c.mutual);
        context->SetRequestDelegation(c.delegation);
        EXPECT_EQ(c.mutual, context->GetRequestMutualAuthentication());
        EXPECT_EQ(c.delegation, context->GetRequestDelegation());

        AutoArrayPtr<unsigned char> request = context->GetToken();
        ASSERT_FALSE(request.IsNull());
        // Once the context exists its flags are fixed, even to the value they have.
        EXPECT_EQ("SecurityContextInProgress", Capture([&] { context->SetRequestDelegation(c.delegation); }).m_key);
        EXPECT_EQ("SecurityContextInProgress",
            Capture([&] { context->SetRequestMutualAuthentication(c.mutual); }).m_key);

        AutoArrayPtr<unsigned char> answer;
        AutoPtr<ICredentials> peer = factory->GetAuthenticatedCredentials(std::move(request), answer);
        ASSERT_TRUE(peer);
        EXPECT_EQ(USER, peer->GetName().GetAsUTF8());
        // Mutual authentication is the one case that answers the initiator.
        EXPECT_EQ(c.mutual, !answer.IsNull());
        if (c.mutual)
        {
            EXPECT_TRUE(context->UpdateToken(std::move(answer)).IsNull());
        }
    }
    EXPECT_TRUE(security.GetBinding().IsLoaded());
}

TEST(KerberosRealmTest, LocalCredentialsAreAcquiredOncePerPrincipalWhateverTheLetterCase)
{
    Realm realm;
    realm.Kinit();
    OrvexSecurity security;
    AutoPtr<ICredentials> local = security.CreateCredentialFactory(nullptr)->GetLocalCredentials();
    const gss_cred_id_t named = local->GetCredentialHandle(W(USER));
    EXPECT_EQ(named, local->GetCredentialHandle(W("USER@example.test")));
    // The default principal is the one already cached: its handle becomes the default.
    EXPECT_EQ(named, local->GetCredentialHandle());
    EXPECT_EQ(named, local->GetCredentialHandle(orvex_wstring()));
    EXPECT_EQ(USER, local->GetName().GetAsUTF8());
}

TEST(KerberosRealmTest, AuthenticatedCredentialsRefuseAllButTheirName)
{
    Realm realm;
    realm.Kinit();
    OrvexSecurity security;
    AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
    AutoPtr<ICredentials> local = factory->GetLocalCredentials();
    AutoPtr<ISecurityContext> context = local->GetSecurityContext(W(USER), W(SERVICE));
    AutoArrayPtr<unsigned char> answer;
    AutoPtr<ICredentials> peer = factory->GetAuthenticatedCredentials(context->GetToken(), answer);
    ASSERT_TRUE(peer);
    struct Nothing : ICredentials::PrivilegedAction
    {
        void* Run() override { return nullptr; }
    } action;
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"GetSecurityContext", [&] { peer->GetSecurityContext(W(SERVICE)); }},
        {"GetSecurityContext", [&] { peer->GetSecurityContext(W(USER), W(SERVICE)); }},
        {"ExecuteAs", [&] { peer->ExecuteAs(action); }},
        {"GetCredentialHandle", [&] { peer->GetCredentialHandle(); }},
        {"GetCredentialHandle", [&] { peer->GetCredentialHandle(W(USER)); }},
    };
    for (const auto& r : refused)
    {
        const Raised raised = Capture(r.second);
        EXPECT_EQ("InvalidOperation", raised.m_key);
        ASSERT_EQ(3u, raised.m_parameters.size());
        EXPECT_EQ(std::string("OrvexAuthenticatedCredentials::") + r.first, raised.m_parameters[0]);
    }
    EXPECT_EQ(USER, peer->GetName().GetAsUTF8());
}

// The failures with the library's own texts: no ticket, an expired ticket, a token the acceptor
// cannot read.
TEST(KerberosRealmTest, MissingOrExpiredTicketsAndBadTokensAreRefusedWithTheLibraryTexts)
{
    Realm realm;
    OrvexSecurity security;
    AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
    {
        const Raised raised = Capture([&] { factory->GetLocalCredentials()->GetName(); });
        EXPECT_EQ("FailedToAcquireCredentials", raised.m_key);
        ASSERT_EQ(1u, raised.m_parameters.size());
        EXPECT_EQ(0u, raised.m_parameters[0].find("Routine Error: \n")) << raised.m_parameters[0];
        EXPECT_NE(std::string::npos, raised.m_parameters[0].find("\nMechanism Info: \n"));
        EXPECT_NE(std::string::npos, raised.m_parameters[0].find("\nMajor: 458752 Minor: "));
    }
    {
        AutoArrayPtr<unsigned char> garbage(4);
        std::fill(garbage.Get(), garbage.Get() + 4, 0x42);
        AutoArrayPtr<unsigned char> answer(2);
        const Raised raised = Capture([&] { factory->GetAuthenticatedCredentials(Token(garbage), answer); });
        EXPECT_EQ("IntegratedSecurityAuthFailed", raised.m_key);
        // A failed step leaves the caller's token as it was.
        EXPECT_EQ(2u, answer.GetLength());
    }
    const auto issued = std::chrono::system_clock::now();
    realm.Kinit("1s");
    // The ticket's end is one second after its issue, to the second: wait until it has passed.
    std::this_thread::sleep_until(issued + std::chrono::seconds(2));
    const Raised raised = Capture([&] { factory->GetLocalCredentials()->GetSecurityContext(W(SERVICE))->GetToken(); });
    // The library still hands out the expired credentials; asking for their principal fails.
    EXPECT_EQ("FailedToGetUsername", raised.m_key);
    ASSERT_EQ(1u, raised.m_parameters.size());
    EXPECT_EQ(0u, raised.m_parameters[0].find("Routine Error: \nThe referenced credential has expired\n"))
        << raised.m_parameters[0];
    EXPECT_NE(std::string::npos, raised.m_parameters[0].find("\nMajor: 720896 Minor: "));
}

// Steps the realm refuses, each with the library's own text, and objects that are then destroyed
// cleanly: a service the KDC does not know, an acceptor whose key table lacks the service's key,
// an answer that is no token, and a request accepted a second time.
TEST(KerberosRealmTest, RefusedStepsCarryTheLibraryTexts)
{
    Realm realm;
    realm.Kinit();
    OrvexSecurity security;
    AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
    AutoPtr<ICredentials> local = factory->GetLocalCredentials();
    AutoArrayPtr<unsigned char> garbage(64);
    std::fill(garbage.Get(), garbage.Get() + garbage.GetLength(), 0x60);
    AutoArrayPtr<unsigned char> accepted;
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {"an unknown service",
            [&] { local->GetSecurityContext(W("HTTP/nowhere@EXAMPLE.TEST"))->GetToken(); },
            "Server HTTP/nowhere@EXAMPLE.TEST not found in Kerberos database"},
        {"a key table without the service's key",
            [&] {
                setenv("KRB5_KTNAME", ("FILE:" + (realm.Dir() / "user.keytab")).c_str(), 1);
                AutoArrayPtr<unsigned char> answer;
                security.CreateCredentialFactory(nullptr)->GetAuthenticatedCredentials(
                    local->GetSecurityContext(W(SERVICE))->GetToken(), answer);
            },
            "not found in keytab"},
        {"an answer that is no token",
            [&] {
                AutoPtr<ISecurityContext> context = local->GetSecurityContext(W(SERVICE));
                context->SetRequestMutualAuthentication(true);
                context->GetToken();
                context->UpdateToken(Token(garbage));
            },
            "Invalid token was supplied"},
        {"a request accepted twice",
            [&] {
                AutoArrayPtr<unsigned char> request = local->GetSecurityContext(W(SERVICE))->GetToken();
                accepted = Token(request);
                AutoArrayPtr<unsigned char> answer;
                ASSERT_TRUE(factory->GetAuthenticatedCredentials(std::move(request), answer));
                security.CreateCredentialFactory(nullptr)->GetAuthenticatedCredentials(Token(accepted), answer);
            },
            "Request is a replay"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Raised raised = Capture(c.call);
        setenv("KRB5_KTNAME", ("FILE:" + (realm.Dir() / "service.keytab")).c_str(), 1);
        EXPECT_EQ("IntegratedSecurityAuthFailed", raised.m_key);
        ASSERT_EQ(1u, raised.m_parameters.size());
        EXPECT_NE(std::string::npos, raised.m_parameters[0].find(c.text)) << raised.m_parameters[0];
        EXPECT_NE(std::string::npos, raised.m_parameters[0].find("\nMajor: ")) << raised.m_parameters[0];
    }
}

// The library reads a name only up to a NUL: a target or principal that holds one is refused as a
// bad name, not cut to the principal before it.
TEST(KerberosRealmTest, NamesHoldingANulAreRefusedNotCut)
{
    Realm realm;
    realm.Kinit();
    OrvexSecurity security;
    AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
    AutoPtr<ICredentials> local = factory->GetLocalCredentials();
    const std::string service = std::string(SERVICE) + '\0' + ".elsewhere.example";
    const std::string user = std::string(USER) + '\0' + "other";
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* key;
    };
    const Case cases[] = {
        {"a target", [&] {
             AutoArrayPtr<unsigned char> answer;
             factory->GetAuthenticatedCredentials(local->GetSecurityContext(W(service))->GetToken(), answer);
         }, "IntegratedSecurityAuthFailed"},
        {"a principal", [&] { local->GetCredentialHandle(W(user)); }, "FailedToAcquireCredentials"},
        {"a principal of a context", [&] { local->GetSecurityContext(W(user), W(SERVICE)); },
            "FailedToAcquireCredentials"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Raised raised = Capture(c.call);
        EXPECT_EQ(c.key, raised.m_key);
        ASSERT_EQ(1u, raised.m_parameters.size());
        EXPECT_EQ("Routine Error: \nAn invalid name was supplied\nMajor: 131072 Minor: 0", raised.m_parameters[0]);
    }
    // The principal before the NUL is still served under its own name.
    EXPECT_EQ(USER, local->GetName().GetAsUTF8());
}
