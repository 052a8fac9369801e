// A task registered for an asynchronous start that the thread pool then refuses.
#include "Task/DoTask.h"
#include "Task/ODBCTaskContainer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

// A task is registered with a container and then abandoned unreleased, and the test checks that
// leaving the scope deletes the task and empties the container. The task reports itself finished
// only after FinishWithoutRunning, so a cleanup that merely waited for it would never return. The
// work therefore runs on a second thread, watched with a time limit.
class Refused : public Orvex::ODBC::IODBCTask
{
public:
    explicit Refused(bool& out_deleted) : m_deleted(out_deleted) {}
    ~Refused() override { m_deleted = true; }
    void Run() override {}
    std::uint16_t GetODBCFunctionID() const override { return SQL_API_SQLEXECDIRECT; }
    bool IsFinished() const override { return m_finished; }
    std::int16_t GetReturnCode() const override { return m_result; }
    void FinishWithoutRunning(std::int16_t in_returnCode) override
    {
        m_result = in_returnCode;
        m_finished = true;
    }

private:
    bool& m_deleted;
    bool m_finished = false;
    std::int16_t m_result = SQL_STILL_EXECUTING;
};

class Container : public Orvex::ODBC::ODBCTaskContainer
{
public:
    Orvex::Support::ILogger* GetLog() const override { return nullptr; }
};

TEST(AsyncStart, ATaskThePoolRefusedIsWithdrawnWithoutWaitingForIt)
{
    Container container;
    bool deleted = false;
    std::future<void> withdrawn = std::async(std::launch::async, [&] {
        Orvex::Support::CriticalSectionLock lock(container.m_criticalSection);
        ASSERT_TRUE(container.TakeMark());
        // Locals are destroyed in reverse order: the registration first, then the mark, and the
        // lock last.
        Orvex::ODBC::DoTaskDetail::SynchronousMark mark(container);
        Refused* task = new Refused(deleted);
        container.SetTask(task);
        // The pool's refusal leaves the registration unreleased.
        Orvex::ODBC::DoTaskDetail::Registration registration(container, *task);
    });
    if (std::future_status::ready != withdrawn.wait_for(std::chrono::seconds(60)))
    {
        std::fprintf(stderr, "withdrawing a task the pool refused waited for it forever\n");
        std::fflush(stderr);
        // Returning would hang, because the destructor of a future from std::async waits for its
        // thread.
        std::_Exit(1);
    }
    withdrawn.get();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, container.m_task.load());
}

} // namespace
