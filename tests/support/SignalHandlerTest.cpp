/*
 * Tests a process-wide registry that ties actions to signals through one static handler. The
 * fixture resets the registry, SIGUSR1, SIGUSR2 and the counters around each test, because signal
 * dispositions belong to the whole process. Tests register counting actions, raise signals, and
 * compare how many ran and how many were deleted. Together they pin down who owns an action: the
 * registry takes it on registration, even when it refuses it, and deletes it once no signal needs
 * it.
 */
#include "Support/ISignalAction.h"
#include "Support/SignalHandlerImpl.h"
#include "Support/SignalHandlerSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

using namespace Orvex::Support;

namespace
{
    // Atomic because ExecuteAction changes it from inside a signal handler.
    std::atomic<int> g_executions{0};
    std::atomic<int> g_deleted{0};

    class CountingAction : public ISignalAction
    {
    public:
        explicit CountingAction(bool in_keep = true) : m_keep(in_keep)
        {
        }

        ~CountingAction() override
        {
            ++g_deleted;
        }

        void ExecuteAction(int) override
        {
            ++g_executions;
        }

        // False makes the action a one-shot: the signal loses its handler after the first run.
        bool ShouldKeepAction(int) override
        {
            return m_keep;
        }

    private:
        const bool m_keep;
    };

    // Stands for a handler installed by someone else; only its address matters, and no test raises
    // a signal into it.
    void OtherHandler(int)
    {
    }

    SignalHandlerImpl::SignalHandler CurrentHandler(int in_signal)
    {
        struct sigaction current;
        // A null new action makes sigaction only report the current one.
        sigaction(in_signal, nullptr, &current);
        return current.sa_handler;
    }

    /// Each test starts with the default disposition of both signals and a fresh registry, and
    /// leaves the process so.
    class SignalHandlerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            Reset();
            SignalHandlerSingleton::InitializeInstance();
            m_registry = SignalHandlerSingleton::GetInstance();
            ASSERT_NE(nullptr, m_registry);
        }

        void TearDown() override
        {
            Reset();
        }

        static void Reset()
        {
            // Comes first because destroying the registry deletes its actions and so raises
            // g_deleted, which is zeroed below.
            SignalHandlerSingleton::DestroyInstance();
            signal(SIGUSR1, SIG_DFL);
            signal(SIGUSR2, SIG_DFL);
            g_executions = 0;
            g_deleted = 0;
        }

        // Borrowed from the singleton and invalid after DestroyInstance, so a test must not use it
        // past that call.
        SignalHandlerSingleton* m_registry = nullptr;
    };
}

TEST_F(SignalHandlerTest, RegisterRunAndRestore)
{
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), false);
    EXPECT_EQ(&SignalHandlerSingleton::StaticHandler, CurrentHandler(SIGUSR1));

    // In a single thread raise returns only after the handler has run, so the counter can be read
    // at once.
    raise(SIGUSR1);
    raise(SIGUSR1);
    EXPECT_EQ(2, g_executions.load());

    m_registry->UnSetSignalAction(SIGUSR1);
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    // The object stays until the registry goes.
    EXPECT_EQ(0, g_deleted.load());
    // Unsetting a signal that never had an action is accepted.
    m_registry->UnSetSignalAction(SIGUSR2);
    SignalHandlerSingleton::DestroyInstance();
    EXPECT_EQ(1, g_deleted.load());
    EXPECT_EQ(nullptr, SignalHandlerSingleton::GetInstance());
}

TEST_F(SignalHandlerTest, ExistingDispositionIsKeptWithoutReplace)
{
    // A foreign handler and SIG_IGN both count as an existing choice; only SIG_DFL leaves a signal
    // free.
    for (SignalHandlerImpl::SignalHandler existing : {&OtherHandler, SIG_IGN})
    {
        signal(SIGUSR1, existing);
        EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
        // Actions refused in earlier passes stay counted, so each pass compares with its own
        // start.
        const int deletedBefore = g_deleted.load();
        m_registry->SetSignalAction(SIGUSR1, new CountingAction(), false);
        EXPECT_EQ(existing, CurrentHandler(SIGUSR1));
        // The refused action is not leaked.
        EXPECT_EQ(deletedBefore + 1, g_deleted.load());
    }

    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), true);
    EXPECT_EQ(&SignalHandlerSingleton::StaticHandler, CurrentHandler(SIGUSR1));
}

TEST_F(SignalHandlerTest, SharedActionLivesWhileRegistered)
{
    CountingAction* shared = new CountingAction();
    m_registry->SetSignalAction(SIGUSR1, shared, false);
    m_registry->SetSignalAction(SIGUSR2, shared, false);
    raise(SIGUSR1);
    raise(SIGUSR2);
    EXPECT_EQ(2, g_executions.load());

    // A refused registration of an object that serves another signal does not delete it.
    m_registry->SetSignalAction(SIGUSR1, shared, false);
    EXPECT_EQ(0, g_deleted.load());

    // SIGUSR2 still uses the shared object here, so it survives; it is deleted once the second
    // replacement removes its last use.
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), true);
    EXPECT_EQ(0, g_deleted.load());
    m_registry->SetSignalAction(SIGUSR2, new CountingAction(), true);
    EXPECT_EQ(1, g_deleted.load());
}

TEST_F(SignalHandlerTest, NullActionIgnoresTheSignal)
{
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), false);
    // A null action with replace installs SIG_IGN and deletes the previous action right away,
    // whereas UnSetSignalAction keeps it until later.
    m_registry->SetSignalAction(SIGUSR1, nullptr, true);
    EXPECT_EQ(SIG_IGN, CurrentHandler(SIGUSR1));
    EXPECT_EQ(1, g_deleted.load());
    raise(SIGUSR1);
    EXPECT_EQ(0, g_executions.load());

    m_registry->SetSignalAction(SIGUSR2, nullptr, false);
    EXPECT_EQ(SIG_IGN, CurrentHandler(SIGUSR2));
}

TEST_F(SignalHandlerTest, ActionThatIsNotKeptRunsOnce)
{
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(false), false);
    raise(SIGUSR1);
    EXPECT_EQ(1, g_executions.load());
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));

    // The handler frees nothing; the next registry call releases the dropped action.
    EXPECT_EQ(0, g_deleted.load());
    // Any call into the registry will do, even one for the other signal. Deleting inside the
    // handler would not be async-signal-safe.
    m_registry->UnSetSignalAction(SIGUSR2);
    EXPECT_EQ(1, g_deleted.load());

    // No replace is needed, as the one-shot action left the signal at its default.
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), false);
    raise(SIGUSR1);
    EXPECT_EQ(2, g_executions.load());
}

TEST_F(SignalHandlerTest, DestructionRestoresDefaults)
{
    m_registry->SetSignalAction(SIGUSR1, new CountingAction(), false);
    m_registry->SetSignalAction(SIGUSR2, new CountingAction(false), false);
    // Leaves a dropped action that still awaits deletion, so the destruction must free both it and
    // the registered one.
    raise(SIGUSR2);
    SignalHandlerSingleton::DestroyInstance();
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
    EXPECT_EQ(2, g_deleted.load());
}

TEST_F(SignalHandlerTest, UnchangeableSignalIsRefused)
{
    // SIGKILL cannot be caught and 0 is no signal, so the system refuses both; the actions must be
    // deleted even though replace was asked for.
    m_registry->SetSignalAction(SIGKILL, new CountingAction(), true);
    m_registry->SetSignalAction(0, new CountingAction(), true);
    EXPECT_EQ(2, g_deleted.load());
}
