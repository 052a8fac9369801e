// The credential gate of a connection: one renewal at a time, a cancelled caller leaves a renewal that
// another caller waits for, the last caller to leave aborts it, and a forced renewal replaces only the
// token the caller saw. The authenticator's renewals wait for the test's word or their abort.
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::DriverSupport::HTTPContentType;
using Orvex::DriverSupport::HTTPRequestType;

namespace {

// Renewals make token-1, token-2, ... once released; one that is aborted first raises.
class HeldAuth : public Authentication::IAuth
{
public:
    HeldAuth() : m_type(Authentication::SERVICE_ACCOUNT_JWT), m_credential(HTTP_CREDENTIALS_BEARER, "token-0", 3600) {}

    VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override
    {
        if (!in_forceRefresh && !m_due)
        {
            return m_credential;
        }
        VHTTPRequest request(nullptr, HTTPRequestType::HTTP_POST, HTTPContentType::HTTP_CONTENT_FORM_URLENCODED,
                             "https://token.test/", "token");
        VCredentialGate::BindAbort(request);
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_started;
        m_changed.notify_all();
        while (!m_released && !request.IsCancelled())
        {
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        if (!m_released)
        {
            ++m_aborted;
            m_changed.notify_all();
            throw std::runtime_error("aborted");
        }
        if (!m_failure.empty())
        {
            throw std::runtime_error(m_failure);
        }
        m_due = false;
        m_credential = VHttpCredentials(HTTP_CREDENTIALS_BEARER, "token-" + std::to_string(++m_renewals), 3600);
        return m_credential;
    }

    bool IsRefreshDue() const override { return m_due; }
    const Authentication::VAuthType& GetAuthType() const override { return m_type; }
    const std::string& GetBaseUrl() const override { return m_url; }
    std::string_view GetUniverseDomain() const override { return m_url; }
    void SetAutoRefresh(bool) override {}

    void Release(const std::string& in_failure = std::string())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = in_failure;
        m_released = true;
        m_changed.notify_all();
    }

    // Waits until the count has reached in_count.
    void AwaitStarted(int in_count) { Await(m_started, in_count); }
    void AwaitAborted(int in_count) { Await(m_aborted, in_count); }

    int Renewals() const { return m_renewals; }
    int Aborted() const { return m_aborted; }

    std::atomic<bool> m_due{true};

private:
    void Await(const int& in_counter, int in_count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&]() { return in_counter >= in_count; });
    }

    Authentication::VAuthType m_type;
    std::string m_url;
    VHttpCredentials m_credential;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::string m_failure;
    int m_started = 0;
    int m_aborted = 0;
    std::atomic<int> m_renewals{0};
};

// A caller of the gate on a thread of its own, cancelled by the test; Asked() tells that it waits.
struct Caller
{
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_asked{0};
    bool m_result = false;
    VHttpCredentials m_credential;
    std::thread m_thread;

    void Start(VCredentialGate& io_gate, bool in_force = false, std::string in_seen = std::string())
    {
        m_thread = std::thread([this, &io_gate, in_force, in_seen]() {
            m_result = io_gate.Fetch(in_force, in_seen, [this]() {
                ++m_asked;
                return m_cancel.load();
            }, m_credential);
        });
    }

    // Waits until the caller has asked whether it is cancelled once more than before.
    void AwaitWaiting()
    {
        const int before = m_asked.load();
        while (m_asked.load() <= before)
        {
            std::this_thread::yield();
        }
    }
};

const std::function<bool()> NEVER = []() { return false; };

TEST(CredentialGate, ACancelledCallerLeavesTheRenewalToTheOneStillWaiting)
{
    // Which caller cancels: the one whose call made the renewal, or the one that waits for it.
    for (int cancelled = 0; cancelled < 2; ++cancelled)
    {
        SCOPED_TRACE(cancelled);
        const std::shared_ptr<HeldAuth> auth = std::make_shared<HeldAuth>();
        VCredentialGate gate(auth);
        Caller callers[2];
        callers[0].Start(gate);
        auth->AwaitStarted(1);
        callers[1].Start(gate);
        callers[1].AwaitWaiting();
        callers[cancelled].m_cancel = true;
        callers[cancelled].m_thread.join();
        EXPECT_FALSE(callers[cancelled].m_result);
        auth->Release();
        Caller& other = callers[1 - cancelled];
        other.m_thread.join();
        EXPECT_TRUE(other.m_result);
        EXPECT_EQ("token-1", other.m_credential.GetValueText());
        EXPECT_EQ(1, auth->Renewals());
        EXPECT_EQ(0, auth->Aborted());
    }
}

TEST(CredentialGate, TheLastCallerToLeaveAbortsTheRenewalAndTheNextRenewsAgain)
{
    const std::shared_ptr<HeldAuth> auth = std::make_shared<HeldAuth>();
    VCredentialGate gate(auth);
    Caller caller;
    caller.Start(gate);
    auth->AwaitStarted(1);
    caller.m_cancel = true;
    caller.m_thread.join();
    EXPECT_FALSE(caller.m_result);
    auth->AwaitAborted(1);
    auth->Release();
    VHttpCredentials credential;
    ASSERT_TRUE(gate.Fetch(false, std::string(), NEVER, credential));
    EXPECT_EQ("token-1", credential.GetValueText());
}

TEST(CredentialGate, TheGatesEndWaitsForTheEndOfAnAbortedRenewal)
{
    const std::shared_ptr<HeldAuth> auth = std::make_shared<HeldAuth>();
    {
        VCredentialGate gate(auth);
        Caller caller;
        caller.Start(gate);
        auth->AwaitStarted(1);
        caller.m_cancel = true;
        caller.m_thread.join();
    }
    EXPECT_EQ(1, auth->Aborted());
    EXPECT_EQ(0, auth->Renewals());
}

TEST(CredentialGate, AForcedRenewalReplacesOnlyTheTokenTheCallerSaw)
{
    struct Case
    {
        const char* m_label;
        bool m_force;
        const char* m_seen;
        const char* m_token;
    };
    const Case cases[] = {
        {"not forced", false, "token-0", "token-0"},
        {"forced, another token seen", true, "token-9", "token-0"},
        {"forced, the current token seen", true, "token-0", "token-1"},
        {"forced, no token seen", true, "", "token-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        const std::shared_ptr<HeldAuth> auth = std::make_shared<HeldAuth>();
        auth->m_due = false;
        auth->Release();
        VCredentialGate gate(auth);
        VHttpCredentials credential;
        ASSERT_TRUE(gate.Fetch(c.m_force, c.m_seen, NEVER, credential));
        EXPECT_EQ(c.m_token, credential.GetValueText());
    }
}

TEST(CredentialGate, TheCallerThatMadeAFailedRenewalGetsItsError)
{
    for (bool cancellable : {true, false})
    {
        SCOPED_TRACE(cancellable);
        const std::shared_ptr<HeldAuth> auth = std::make_shared<HeldAuth>();
        auth->Release("refused");
        VCredentialGate gate(auth);
        VHttpCredentials credential;
        try
        {
            gate.Fetch(false, std::string(), cancellable ? NEVER : std::function<bool()>(), credential);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ("refused", e.what());
        }
    }
}

} // namespace
