#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "SettingsTestSupport.h"
#include "Support/StepHook.h"
#include "Support/StepUtilities.h"

using namespace Orvex::Support;
using SettingsTest::ScopedEnv;

namespace {

// A step controller on the loopback address: takes one connection, records each NUL-terminated
// message and answers it with a fixed byte (or, with a negative answer, closes the connection).
class StepController
{
public:
    explicit StepController(int in_answer, int in_port = 0) : m_answer(in_answer)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(in_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bound = 0 == bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) && 0 == listen(m_listener, 1);
        socklen_t length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (m_bound)
        {
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~StepController()
    {
        shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
        {
            m_thread.join();
        }
        close(m_listener);
    }

    bool IsBound() const { return m_bound; }
    int GetPort() const { return m_port; }

    // Waits until the client has gone, then gives every message received.
    std::vector<std::string> Messages()
    {
        shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
        {
            m_thread.join();
        }
        return m_messages;
    }

private:
    void Serve()
    {
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
        {
            return;
        }
        std::string message;
        char byte;
        while (1 == recv(connection, &byte, 1, 0))
        {
            if ('\0' != byte)
            {
                message += byte;
                continue;
            }
            m_messages.push_back(message);
            message.clear();
            if (m_answer < 0)
            {
                break;
            }
            const char answer = static_cast<char>(m_answer);
            send(connection, &answer, 1, MSG_NOSIGNAL);
        }
        close(connection);
    }

    int m_answer;
    int m_listener;
    bool m_bound;
    int m_port;
    std::thread m_thread;
    std::vector<std::string> m_messages;
};

std::string Setting(const std::string& in_client, int in_port)
{
    return in_client + ":localhost:" + std::to_string(in_port);
}

} // namespace

TEST(StepHookTest, WithoutAUsableStepSettingThereIsNoHandle)
{
    const std::string tooLong(999, 'x');
    for (const char* value : { static_cast<const char*>(nullptr), "", ":somehost", tooLong.c_str(), "loader:localhost:99999" })
    {
        ScopedEnv step("STEP", value);
        EXPECT_EQ(nullptr, step_create(nullptr)) << (value ? value : "<unset>");
    }
    step_at(nullptr, "ignored");
    step_destroy(nullptr);
}

TEST(StepHookTest, StepsReachTheControllerWithTheClientPrefix)
{
    StepController controller(0);
    ASSERT_TRUE(controller.IsBound());
    ScopedEnv step("STEP", Setting("loader", controller.GetPort()).c_str());
    orvex_step_handle* handle = step_create(nullptr);
    ASSERT_NE(nullptr, handle);
    step_at(handle, "GetConnectionLock_SQLExecute");
    step_at(handle, "FreeConnectionLock_SQLExecute");
    step_destroy(handle);
    EXPECT_EQ((std::vector<std::string>{ "@loader:GetConnectionLock_SQLExecute", "@loader:FreeConnectionLock_SQLExecute" }),
        controller.Messages());

    // A name given to step_create replaces the setting's.
    StepController second(0);
    ScopedEnv other("STEP", Setting("loader", second.GetPort()).c_str());
    handle = step_create("worker");
    ASSERT_NE(nullptr, handle);
    step_at(handle, "SetCancelable_SQLFetch");
    step_destroy(handle);
    EXPECT_EQ((std::vector<std::string>{ "@worker:SetCancelable_SQLFetch" }), second.Messages());
}

TEST(StepHookTest, AnAnswerOtherThanZeroOrALostControllerSilencesTheHandle)
{
    for (int answer : { 1, -1 })
    {
        StepController controller(answer);
        ScopedEnv step("STEP", Setting("loader", controller.GetPort()).c_str());
        orvex_step_handle* handle = step_create(nullptr);
        ASSERT_NE(nullptr, handle);
        step_at(handle, "first");
        step_at(handle, "second");
        step_destroy(handle);
        EXPECT_EQ((std::vector<std::string>{ "@loader:first" }), controller.Messages()) << answer;
    }
}

TEST(StepHookTest, ANameOnlySettingUsesTheDefaultPortOnLoopback)
{
    StepController controller(0, 5305);
    if (!controller.IsBound())
    {
        GTEST_SKIP() << "port 5305 is in use";
    }
    ScopedEnv step("STEP", "loader");
    orvex_step_handle* handle = step_create(nullptr);
    ASSERT_NE(nullptr, handle);
    step_at(handle, "default");
    step_destroy(handle);
    EXPECT_EQ((std::vector<std::string>{ "@loader:default" }), controller.Messages());
}

TEST(StepHookTest, TheDriverReportsStepsOnlyInAHostThatProvidesTheKey)
{
    // The hook is never switched off again, so this holds only until a host provided the key.
    if (!StepUtilities::IsStepEnabled())
    {
        StepUtilities::GetStepKey();
        EXPECT_FALSE(StepUtilities::IsStepEnabled());
        StepUtilities::SendStepMessage("nothing happens");
    }

    void* host = dlopen(ORVEX_SUPPORT_TEST_LIB_DIR "/liborvexstephost.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(nullptr, host) << dlerror();
    StepUtilities::GetStepKey();
    ASSERT_TRUE(StepUtilities::IsStepEnabled());
    typedef pthread_key_t* (*GetKey)();
    pthread_key_t* key = reinterpret_cast<GetKey>(dlsym(host, "Orvex_GetStepKey"))();

    // A thread without a handle reports nothing.
    StepUtilities::SendStepMessage("no handle");

    StepController controller(0);
    ScopedEnv step("STEP", Setting("loader", controller.GetPort()).c_str());
    std::thread worker([key] {
        orvex_step_handle* handle = step_create(nullptr);
        pthread_setspecific(*key, handle);
        StepUtilities::SendStepMessage("GetConnectionLock_SQLExecute");
        pthread_setspecific(*key, nullptr);
        step_destroy(handle);
    });
    worker.join();
    EXPECT_EQ((std::vector<std::string>{ "@loader:GetConnectionLock_SQLExecute" }), controller.Messages());
}
